#pragma once

#include "CalendarObject.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>

#include <functional>
#include <memory>

class ZeltoTask;

// The box of one task: a capsule in the task's priority colour with its title. The box names
// its task by identifier and finds it through its context at each use, so that a task removed
// from the document meanwhile is never read.
class TaskCalendarObject : public CalendarObject
{
public:
    // A title as last measured and cut for a width.
    struct TitleCache
    {
        QString title;
        double available = -1;
        double width = 0;
        QStaticText shown;
    };

    struct Context
    {
        // None once the task has left the document.
        std::function<ZeltoTask*(quint64 taskID)> taskForID;
        // The fill of a box whose priority is not 0.
        std::function<QColor(float priority)> priorityColor;
        // By task: a rebuild of the boxes keeps what their titles cost to lay out.
        mutable QHash<quint64, TitleCache> titles;
    };

    TaskCalendarObject(quint64 taskID, std::shared_ptr<const Context> context);

    quint64 taskID() const { return m_taskID; }
    // The task, or none once it has left the document.
    ZeltoTask* representedObject() const;
    // The task's due date; the last one seen once the task is gone.
    QDateTime date() const override;

    void drawInRect(QPainter& painter, const QRectF& rect) const override;
    std::shared_ptr<CalendarObject> copy() const override;
    bool representsSameAs(const CalendarObject& other) const override;
    // The title; the due date and time, done or not, and the lock of another member's edit.
    QString accessibleName() const override;
    QString accessibleDescription() const override;

    // The title's font, made once for the whole program.
    static const QFont& textAttribute();
    static bool isLocked(const ZeltoTask& task);
    // Red for a locked task, white for priority 0, else the priority colour.
    static QColor fillColor(const ZeltoTask& task,
                            const std::function<QColor(float priority)>& priorityColor);
    // The fill as the box draws it: a colour of middle lightness, where neither dark nor light
    // titles read well, is lightened until `title` reads on it.
    static QColor legibleFill(const QColor& fill, const QColor& title);

private:
    void drawTitle(QPainter& painter, const QRectF& box, const QString& title,
                   const QColor& fill) const;
    static QPixmap capsuleImage(QSizeF size, const QColor& fill, bool selected, qreal ratio);

    quint64 m_taskID;
    std::shared_ptr<const Context> m_context;
    mutable QDateTime m_lastDate;
};
