#pragma once

#include "CalendarEnvironment.h"
#include "CalendarObject.h"
#include "SuperviewFollower.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>

class CalendarViewDelegate;
class GhostCalendarObject;

// The calendar's grid: one column per day from the begin date on, coloured by weekday, with
// the boxes of each day stacked from the top in rows of equal height. A box pressed and dragged
// to another day shows a ghost where it would land and is reported with its new date. The grid
// is the widget of a scroll area and follows the size of the area's viewport. Main thread.
class CalendarView : public QWidget
{
    Q_OBJECT
public:
    using ObjectPointer = std::shared_ptr<CalendarObject>;

    explicit CalendarView(QWidget* parent = nullptr);
    ~CalendarView() override;

    const CalendarEnvironment& environment() const { return m_environment; }
    void setEnvironment(const CalendarEnvironment& environment);

    // Each of these lays the grid out again; a drag running then ends where it began.
    void setBeginDate(QDate beginDate);
    void setDayCount(int dayCount);
    void setViewMode(int viewMode);
    QDate beginDate() const { return m_beginDate; }
    int dayCount() const { return m_dayCount; }
    int viewMode() const { return m_viewMode; }
    double pixelPerDay() const { return m_pixelPerDay; }
    void setPixelPerDay(double pixelPerDay) { m_pixelPerDay = pixelPerDay; }
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double rowHeight) { m_rowHeight = rowHeight; }
    // Observed, not owned.
    CalendarViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CalendarViewDelegate* delegate) { m_delegate = delegate; }

    // Files the box at the end of its day's list.
    void addCalendarObject(ObjectPointer object);
    void removeCalendarObject(const ObjectPointer& object);
    // A drag running meanwhile goes on: a box added for the same item as the dragged one
    // takes its place.
    void removeAllCalendarObject();
    // After a rebuild: a drag whose item has no box any more (another member deleted it)
    // ends where it began.
    void endMoveOfRemovedObject();
    // The first box whose frame holds the point, or none.
    ObjectPointer objectAt(const QPointF& point) const;
    QList<ObjectPointer> objectsForDay(QDate day) const { return m_objectByDate.value(day); }
    // The boxes the grid shows, day by day from the first, each day's from the top.
    QList<ObjectPointer> shownObjects() const;
    // What a single click on the box does, without the drag that a press may begin: the
    // delegate hears of the click (the task's information shows).
    void clickObject(CalendarObject* object);

    bool isMovingObject() const { return m_movingObject != nullptr; }
    const CalendarObject* movingObject() const { return m_movingObject.get(); }
    const CalendarObject* ghostObject() const;
    // Lays the boxes out at once when they wait for it (drawing does it anyway).
    void layoutObjectsIfNeeded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateLayout();
    void setNeedsObjectLayout();
    void layoutObjects(bool resizeLater);
    double layoutObjectsForDate(QDate day);
    void drawDayForRect(QPainter& painter, const QRectF& dirty);
    void drawDay(QPainter& painter, int index, double width, const QRectF& dirty);
    // The boxes' title colours, handed to them in the painter (CalendarObject::drawInRect).
    void setTextColours(QPainter& painter) const;

    int dayIndexAt(double x) const;
    void beginMove();
    void dragTo(const QPointF& point);
    void drop(const QPointF& point);
    void breakOffMove();
    // Ends the drag and hands back the box that was dragged.
    ObjectPointer endMove();
    QRectF movingArea() const;
    void trackPointer(const QPointF& point);
    void fileObject(const ObjectPointer& object, QDate day);
    void unfileObject(CalendarObject& object);

    CalendarEnvironment m_environment;
    QHash<QDate, QList<ObjectPointer>> m_objectByDate;
    ObjectPointer m_movingObject;
    ObjectPointer m_editedObject;
    std::shared_ptr<GhostCalendarObject> m_ghostObject;
    std::weak_ptr<CalendarObject> m_hoveredObject;
    QPointF m_mouseAnchorPoint;
    QPointF m_pressPoint;
    bool m_needsObjectLayout = false;
    bool m_layoutPosted = false;
    int m_dayCount = 1;
    int m_viewMode = 0;
    double m_pixelPerDay = 120;
    double m_rowHeight = 20;
    QDate m_beginDate;
    CalendarViewDelegate* m_delegate = nullptr;
    SuperviewFollower* m_follower;
    qint64 m_nextTrackingTag = 1;
};
