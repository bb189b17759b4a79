/*
 * Draws one task's box on the calendar and answers for its date and accessible texts. The task
 * itself is not kept: each use looks it up again by identifier through the shared context and does
 * without it when the lookup gives null. Painting settles the fill first, then takes the capsule
 * from Qt's application-wide pixmap cache and lays the title over it. Laid-out titles live in the
 * context, so a box and its copies share them.
 */
#include "TaskCalendarObject.h"

#include "ContrastRatio.h"
#include "DictionaryValues.h"
#include "Localization.h"
#include "ProtocolConstants.h"
#include "ZeltoTask.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStaticText>

#include <cmath>

namespace {

// Counted in entries of one context's title table. Past it the whole table is emptied, and titles
// are measured again as their boxes are drawn.
constexpr qsizetype kMaximumCachedTitles = 50000;

} // namespace

TaskCalendarObject::TaskCalendarObject(quint64 taskID, std::shared_ptr<const Context> context)
    : m_taskID(taskID), m_context(std::move(context))
{
    // Called for its side effect too: it stores the date while the task can still be found, so a
    // box whose task leaves before the next call has one to give.
    m_lastDate = date();
}

ZeltoTask* TaskCalendarObject::representedObject() const
{
    // The function is tested as well as the context, because calling an empty std::function
    // throws.
    return m_context && m_context->taskForID ? m_context->taskForID(m_taskID) : nullptr;
}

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
    // The qualified call passes by the override above, so the copy receives the base class's own
    // date and not the one read from the task.
    box->setDate(CalendarObject::date());
    return box;
}

bool TaskCalendarObject::representsSameAs(const CalendarObject& other) const
{
    // The cast gives null for a box of another kind, which is then never the same. Frame, date and
    // context play no part in the comparison.
    const auto* box = dynamic_cast<const TaskCalendarObject*>(&other);
    return box && box->m_taskID == m_taskID;
}

QString TaskCalendarObject::accessibleName() const
{
    const ZeltoTask* task = representedObject();
    return task ? task->title() : QString();
}

QString TaskCalendarObject::accessibleDescription() const
{
    const ZeltoTask* task = representedObject();
    if (!task)
        return {};
    const QLocale locale;
    QStringList parts{task->noDueTime() ? locale.toString(task->date().date(), QLocale::LongFormat)
                                        : locale.toString(task->date(), QLocale::LongFormat)};
    parts.append(Localization::localizedString(task->done() ? QStringLiteral("Done")
                                                            : QStringLiteral("Not done")));
    if (isLocked(*task))
        parts.append(
            Localization::localizedString(QStringLiteral("Being edited by another member")));
    return parts.join(QStringLiteral(", "));
}

const QFont& TaskCalendarObject::textAttribute()
{
    // Built at the first call and not at program start, since the application font can only be
    // asked for sensibly once the application object exists. Later changes of that font are not
    // picked up.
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

QColor TaskCalendarObject::fillColor(const ZeltoTask& task,
                                     const std::function<QColor(float priority)>& priorityColor)
{
    // The lock is tested before the priority, so a locked task is red whatever its priority.
    if (isLocked(task))
        return QColor::fromRgbF(1, 0, 0);
    if (task.priority() == 0 || !priorityColor)
        return QColor(Qt::white);
    return priorityColor(task.priority());
}

QColor TaskCalendarObject::legibleFill(const QColor& fill, const QColor& title)
{
    // With room for the gloss, which darkens the middle of the box a little.
    constexpr double kWanted = 5.0;
    // Each step lays white over the original fill, not over the previous result: step 4 is 20%
    // white, step 20 entirely white, which bounds the loop. A fill on which white already reads is
    // left as it is, because drawTitle can choose the light text there.
    QColor lighter = fill;
    for (int step = 1; step <= 20 && ContrastRatio::between(title, lighter) < kWanted &&
                       ContrastRatio::between(Qt::white, lighter) < kWanted;
         ++step)
        lighter = ContrastRatio::composited(QColor::fromRgbF(1, 1, 1, float(step) / 20), fill);
    return lighter;
}

void TaskCalendarObject::drawInRect(QPainter& painter, const QRectF& rect) const
{
    const ZeltoTask* task = representedObject();
    if (!task)
        return;
    // Leaves 2 points free above and below, so a rectangle 4 points high or less draws nothing.
    const QRectF box = rect.adjusted(0, 2, 0, -2);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QColor fill = legibleFill(
        fillColor(*task, m_context ? m_context->priorityColor : nullptr), painter.pen().color());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    painter.drawPixmap(box.topLeft(), capsuleImage(box.size(), fill, selected(), ratio));
    // drawTitle changes the pen and the font. The pen brings in the grid's dark text colour, so
    // without the restore the next box drawn with this painter would take this title's colour for
    // it.
    painter.save();
    drawTitle(painter, box, task->title(), fill);
    painter.restore();
}

// The key holds everything the picture depends on, and a new influence on the drawing must join it
// or a stale capsule is returned. Lengths enter in 64ths: a width of 19.5 becomes 1248, and sizes
// that round to the same 64th share one image.
QPixmap TaskCalendarObject::capsuleImage(QSizeF size, const QColor& fill, bool selected,
                                         qreal ratio)
{
    // A month of boxes shares a handful of colours and sizes: each capsule is drawn once.
    const QString key = QStringLiteral("zelto-capsule-%1-%2-%3-%4-%5")
                            .arg(fill.rgba())
                            .arg(qRound64(size.width() * 64))
                            .arg(qRound64(size.height() * 64))
                            .arg(selected ? 1 : 0)
                            .arg(qRound64(ratio * 64));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // Rounded up to whole device pixels so that no fraction is cut off: 100.5 by 18 at ratio 1.5
    // gives 151 by 27.
    QPixmap image(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    image.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the corners outside the capsule are never
    // painted, so they must be cleared here.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size);
    const double radius = box.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(box, radius, radius);
    painter.fillPath(capsule, fill);

    // Stops are fractions of the height: in a box 50 points high the bright top fades by 4.8 and
    // the shade towards the bottom edge starts from 45.5. Beyond the first and last stop the end
    // colours carry on.
    QLinearGradient gloss(box.topLeft(), box.bottomLeft());
    gloss.setColorAt(0.04, QColor::fromRgbF(1, 1, 1, 0.5f));
    gloss.setColorAt(0.096, QColor::fromRgbF(1, 1, 1, 0.21f));
    gloss.setColorAt(0.91, QColor::fromRgbF(0, 0, 0, 0.1f));
    gloss.setColorAt(0.95, QColor::fromRgbF(0, 0, 0, 0.27f));
    painter.setClipPath(capsule);
    painter.fillRect(box, gloss);
    // Stroked inside the clip: only the inner half of the line shows.
    painter.strokePath(capsule, selected ? QPen(Qt::red, 2) : QPen(Qt::black, 1));
    painter.end();
    QPixmapCache::insert(key, image);
    return image;
}

void TaskCalendarObject::drawTitle(QPainter& painter, const QRectF& box, const QString& title,
                                   const QColor& fill) const
{
    // Keeps 4 points free on either side, so a box 8 points wide or less shows no title.
    const double available = box.width() - 8;
    if (available <= 0)
        return;
    static const QFontMetricsF metrics(textAttribute());
    // Measuring and eliding are the costly part of a box: they are redone only when the title
    // or the width changes.
    static TitleCache unshared;
    // Must come before the reference below is taken, as clearing the table would leave that
    // reference dangling.
    if (m_context && m_context->titles.size() > kMaximumCachedTitles)
        m_context->titles.clear();
    // A first lookup inserts an entry whose available width is -1. Real widths are above 0 here,
    // so a negative one marks a title not yet measured.
    TitleCache& cache = m_context ? m_context->titles[m_taskID] : unshared;
    if (cache.available < 0 || title != cache.title || available != cache.available) {
        const double measured = metrics.horizontalAdvance(title);
        const QString shown =
            measured > available ? metrics.elidedText(title, Qt::ElideRight, available) : title;
        // The format is set to plain before the layout is prepared; otherwise Qt would guess, and
        // a title such as "<b>x</b>" could be shown as bold text instead of literally.
        cache = TitleCache{title, available, std::min(measured, available), QStaticText(shown)};
        cache.shown.setTextFormat(Qt::PlainText);
        cache.shown.prepare(QTransform(), textAttribute());
    }
    const QSizeF size = cache.shown.size();
    // Of the grid's two text colours, the one that reads on the box's fill.
    const QColor onLight = painter.pen().color();
    const QColor onDark =
        painter.brush().style() == Qt::NoBrush ? QColor(Qt::white) : painter.brush().color();
    // On equal contrast the pen's colour wins.
    painter.setPen(ContrastRatio::between(onLight, fill) >= ContrastRatio::between(onDark, fill)
                       ? onLight
                       : onDark);
    painter.setFont(textAttribute());
    painter.drawStaticText(
        QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
        cache.shown);
}
