/*
 * Draws one task in the calendar as a capsule. The box goes by the task's ID and looks the task up
 * through the shared context at each use, so a task that has left simply gives null. The last date
 * seen is remembered, which lets such a box still answer for its date. Drawing takes the fill from
 * the task's lock and priority and the outline from the box's selection.
 */
#include "TaskCalendarObject.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ZeltoTask.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TaskCalendarObject::TaskCalendarObject(quint64 taskID, std::shared_ptr<const Context> context)
    : m_taskID(taskID), m_context(std::move(context))
{
    m_lastDate = date();
}

ZeltoTask* TaskCalendarObject::representedObject() const
{
    return m_context && m_context->taskForID ? m_context->taskForID(m_taskID) : nullptr;
}

// Refreshes the remembered date from the task while it can be found; the stored value counts only
// once the lookup gives null.
QDateTime TaskCalendarObject::date() const
{
    if (const ZeltoTask* task = representedObject())
        m_lastDate = task->date();
    return m_lastDate;
}

std::shared_ptr<CalendarObject> TaskCalendarObject::copy() const
{
    auto box = std::make_shared<TaskCalendarObject>(m_taskID, m_context);
    box->setFrame(frame());
    // Carries over the base class's own date; the override would answer with the task's, which the
    // copy finds by its ID anyway.
    box->setDate(CalendarObject::date());
    return box;
}

bool TaskCalendarObject::representsSameAs(const CalendarObject& other) const
{
    const auto* box = dynamic_cast<const TaskCalendarObject*>(&other);
    return box && box->m_taskID == m_taskID;
}

const QFont& TaskCalendarObject::textAttribute()
{
    static const QFont font = [] {
        QFont made = QGuiApplication::font();
        made.setPixelSize(9);
        return made;
    }();
    return font;
}

bool TaskCalendarObject::isLocked(const ZeltoTask& task)
{
    return DictionaryValues::readBool(task.attributes(), kZeltoTaskEditedAttribute);
}

// The lock outranks the priority. An unlocked task is white when its priority is 0 or no colour
// function is given.
QColor TaskCalendarObject::fillColor(const ZeltoTask& task,
                                     const std::function<QColor(float priority)>& priorityColor)
{
    if (isLocked(task))
        return QColor::fromRgbF(1, 0, 0);
    if (task.priority() == 0 || !priorityColor)
        return QColor(Qt::white);
    return priorityColor(task.priority());
}

void TaskCalendarObject::drawInRect(QPainter& painter, const QRectF& rect) const
{
    const ZeltoTask* task = representedObject();
    if (!task)
        return;
    // A rect 16 high gives a capsule 12 high with corner radius 6, so each end is a half circle.
    const QRectF box = rect.adjusted(0, 2, 0, -2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fillColor(*task, m_context ? m_context->priorityColor : nullptr));
    painter.setClipPath(capsule);

    QLinearGradient gloss(box.topLeft(), box.bottomLeft());
    gloss.setColorAt(0.04, QColor::fromRgbF(1, 1, 1, 0.5f));
    gloss.setColorAt(0.096, QColor::fromRgbF(1, 1, 1, 0.21f));
    gloss.setColorAt(0.91, QColor::fromRgbF(0, 0, 0, 0.1f));
    gloss.setColorAt(0.95, QColor::fromRgbF(0, 0, 0, 0.27f));
    painter.fillRect(box, gloss);

    // Stroked inside the clip: only the inner half of the line shows.
    painter.strokePath(capsule, selected() ? QPen(Qt::red, 2) : QPen(Qt::black, 1));

    const QFont& font = textAttribute();
    static const QFontMetricsF metrics(font);
    // A box 100 wide leaves 92 for the title: one measuring 60 is centred at its own width, one
    // measuring 130 is elided to fit 92.
    const double available = box.width() - 8;
    const double measured = metrics.horizontalAdvance(task->title());
    const double width = std::min(measured, available);
    const QString title = measured > available
                              ? metrics.elidedText(task->title(), Qt::ElideRight, available)
                              : task->title();
    const QRectF titleRect(box.center().x() - width / 2, box.center().y() - metrics.height() / 2,
                           width, metrics.height());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.restore();
}
