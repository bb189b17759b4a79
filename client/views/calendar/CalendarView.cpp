/*
 * Files boxes by day, stacks them in rows, paints them and turns the mouse into clicks, drags and
 * hover calls to the delegate. Layout is put off: a change marks the frames stale, and a queued
 * call or the next paint, whichever comes first, renews them. A press stores m_editedObject; once
 * the pointer has moved far enough, m_movingObject (the copy under the pointer) and m_ghostObject
 * (the place it would land) are made together, and endMove clears all three. A change of the shown
 * days, hiding the widget or losing the dragged item ends a drag early through breakOffMove.
 */
#include "CalendarView.h"

#include "AccessibleCalendarView.h"
#include "CalendarGridLayout.h"
#include "CalendarViewDelegate.h"
#include "CalendarViewMode.h"
#include "DayBackground.h"
#include "GhostCalendarObject.h"
#include "LightPanePalette.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// Room kept visible on each side of the pointer when a drag scrolls the grid.
constexpr int kAutoscrollMargin = 20;

} // namespace

CalendarView::CalendarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarView"));
    // Before the name, which assistive tools are told of: they find the boxes as children.
    AccessibleCalendarView::install();
    setAccessibleName(tr("Calendar"));
    // A light grid: the boxes' titles are black, or white on a dark box.
    QPalette colours = LightPanePalette::make(Qt::white);
    colours.setColor(QPalette::All, QPalette::Text, Qt::black);
    setPalette(colours);
    // Without this, Qt sends moves only while a button is down, and hovering would go unnoticed.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint; the day columns fill it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_beginDate = m_environment.today();
    resize(120, height());
    // updateLayout reads m_follower, so the follower has to exist before the call below.
    m_follower = new SuperviewFollower(*this, [this] { updateLayout(); });
    updateLayout();
}

CalendarView::~CalendarView() = default;

void CalendarView::setEnvironment(const CalendarEnvironment& environment)
{
    m_environment = environment;
    update();
}

// The drag is broken off first because its column indexes count from the old begin date.
// setDayCount and setViewMode keep the same order.
void CalendarView::setBeginDate(QDate beginDate)
{
    breakOffMove();
    m_beginDate = beginDate;
    updateLayout();
}

void CalendarView::setDayCount(int dayCount)
{
    breakOffMove();
    m_dayCount = dayCount;
    updateLayout();
}

void CalendarView::setViewMode(int viewMode)
{
    breakOffMove();
    m_viewMode = viewMode;
    updateLayout();
}

const CalendarObject* CalendarView::ghostObject() const
{
    return m_ghostObject.get();
}

void CalendarView::updateLayout()
{
    const QSizeF viewport =
        m_follower->superview() ? QSizeF(m_follower->superview()->size()) : QSizeF(size());
    const CalendarGridLayout::Geometry geometry =
        CalendarGridLayout::viewGeometry(m_viewMode, m_dayCount, viewport, m_pixelPerDay);
    m_pixelPerDay = geometry.pixelPerDay;
    // Falls back to the viewport's height; the layout asked for next makes the widget taller again
    // when a day has more rows than fit.
    resize(geometry.size.toSize());
    setNeedsObjectLayout();
}

// m_needsObjectLayout means the frames are stale, m_layoutPosted that a queued call is on its way.
// A paint may clear the first while the second stays set; a later change then marks the frames
// stale again and uses the call already queued.
void CalendarView::setNeedsObjectLayout()
{
    // Ten thousand boxes filed in a row ask once.
    if (m_needsObjectLayout && m_layoutPosted)
        return;
    m_needsObjectLayout = true;
    update();
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the layout, so that a change made from then on can queue a new call.
            m_layoutPosted = false;
            layoutObjectsIfNeeded();
        },
        Qt::QueuedConnection);
}

void CalendarView::layoutObjectsIfNeeded()
{
    if (m_needsObjectLayout)
        layoutObjects(false);
}

void CalendarView::layoutObjects(bool resizeLater)
{
    m_needsObjectLayout = false;
    if (QAccessible::isActive()) {
        QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    double tallest = 0;
    // layoutObjectsForDate looks days up with operator[], which inserts a missing key; the days
    // passed here are all present, so the loop's container gains none.
    for (auto it = m_objectByDate.cbegin(); it != m_objectByDate.cend(); ++it)
        tallest = std::max(tallest, layoutObjectsForDate(it.key()));
    const int wanted = int(std::ceil(tallest));
    // This method only makes the grid taller; updateLayout is where it gets lower.
    if (wanted <= height())
        return;
    // A widget does not resize itself while it paints: that waits for the event loop.
    if (resizeLater)
        QMetaObject::invokeMethod(
            this, [this, wanted] { resize(width(), std::max(height(), wanted)); },
            Qt::QueuedConnection);
    else
        resize(width(), wanted);
}

// Gives each visible box of the day its frame and a fresh tag, and returns the height they need.
// Hidden boxes take no row: with the second of three hidden, the third stands at one row height,
// not two.
double CalendarView::layoutObjectsForDate(QDate day)
{
    // A box without a day stands left of the grid, where nothing draws it.
    const int index = day.isValid() && m_beginDate.isValid() ? int(m_beginDate.daysTo(day)) : -1;
    double y = 0;
    int rows = 0;
    for (const ObjectPointer& object : std::as_const(m_objectByDate[day])) {
        // A box that stays hidden keeps its old frame, so the zero tag is what tells trackPointer
        // to pass over it.
        object->setTrackingTag(0);
        if (!object->visible())
            continue;
        object->setFrame(QRectF(index * m_pixelPerDay, y, m_pixelPerDay, m_rowHeight));
        object->setTrackingTag(m_nextTrackingTag++);
        y += m_rowHeight;
        ++rows;
    }
    return CalendarGridLayout::columnHeight(index, m_dayCount, rows, m_rowHeight);
}

// Sets the box's filed day and its list together; unfileObject depends on the two agreeing. The
// box goes last on its day.
void CalendarView::fileObject(const ObjectPointer& object, QDate day)
{
    object->m_filedDay = day;
    m_objectByDate[day].append(object);
}

void CalendarView::unfileObject(CalendarObject& object)
{
    // Looks under the filed day, not the day of date(), which may have changed since the box was
    // filed.
    auto it = m_objectByDate.find(object.m_filedDay);
    if (it != m_objectByDate.end())
        it->removeIf([&](const ObjectPointer& filed) { return filed.get() == &object; });
    object.m_filedDay = QDate();
    object.setTrackingTag(0);
}

void CalendarView::addCalendarObject(ObjectPointer object)
{
    if (!object)
        return;
    // A rebuild during a drag: the new box of the dragged item takes over the drag.
    if (m_editedObject && !m_editedObject->m_filedDay.isValid() &&
        object->representsSameAs(*m_editedObject)) {
        // While a drag runs, the moving copy stands for the item, so the new box stays hidden;
        // after a mere press it is shown.
        object->setVisible(m_movingObject == nullptr);
        m_editedObject = object;
    }
    fileObject(object, m_environment.dayOf(object->date()));
    setNeedsObjectLayout();
}

void CalendarView::removeCalendarObject(const ObjectPointer& object)
{
    if (!object)
        return;
    unfileObject(*object);
    setNeedsObjectLayout();
}

// Leaves a pressed or dragged box in m_editedObject with no filed day. That is the mark by which
// addCalendarObject lets a rebuilt box take over the drag.
void CalendarView::removeAllCalendarObject()
{
    for (const QList<ObjectPointer>& list : std::as_const(m_objectByDate)) {
        for (const ObjectPointer& object : list) {
            // Others may still hold the box, so it must not go on claiming a day or a tag after
            // the lists are gone.
            object->setTrackingTag(0);
            object->m_filedDay = QDate();
        }
    }
    m_objectByDate.clear();
    m_hoveredObject.reset();
    setNeedsObjectLayout();
}

// Belongs after the boxes of a rebuild have been added: if none took over, the edited box still
// has no filed day and its drag ends. Called before them, it would end every drag.
void CalendarView::endMoveOfRemovedObject()
{
    if (m_editedObject && !m_editedObject->m_filedDay.isValid())
        breakOffMove();
}

// Lists the boxes day by day from the begin date, and by row within a day. An invalid begin date
// gives an empty list.
QList<CalendarView::ObjectPointer> CalendarView::shownObjects() const
{
    QList<ObjectPointer> shown;
    for (int index = 0; index < m_dayCount && m_beginDate.isValid(); ++index) {
        const auto it = m_objectByDate.constFind(m_beginDate.addDays(index));
        if (it == m_objectByDate.cend())
            continue;
        for (const ObjectPointer& object : *it) {
            if (object->visible())
                shown.append(object);
        }
    }
    return shown;
}

void CalendarView::clickObject(CalendarObject* object)
{
    if (m_delegate)
        m_delegate->calendarViewDidClickObject(*this, object);
}

CalendarView::ObjectPointer CalendarView::objectAt(const QPointF& point) const
{
    for (const QList<ObjectPointer>& list : m_objectByDate) {
        for (const ObjectPointer& object : list) {
            if (object->frame().contains(point))
                return object;
        }
    }
    return nullptr;
}

void CalendarView::paintEvent(QPaintEvent* event)
{
    // The queued layout may not have run yet, and painting with stale frames would put boxes in
    // the wrong place.
    if (m_needsObjectLayout)
        layoutObjects(true);
    QPainter painter(this);
    drawDayForRect(painter, QRectF(event->rect()));
}

void CalendarView::drawDayForRect(QPainter& painter, const QRectF& dirty)
{
    for (const CalendarGridLayout::Column& column :
         CalendarGridLayout::columnsToDraw(m_viewMode, dirty, m_pixelPerDay, width(), m_dayCount))
        drawDay(painter, column.index, column.width, dirty);
    // Drawn after all the columns, so that the dragged copy and the ghost lie above the other
    // boxes.
    if (m_movingObject) {
        setTextColours(painter);
        m_movingObject->drawInRect(painter, m_movingObject->frame());
        m_ghostObject->drawInRect(painter, m_ghostObject->frame());
    }
}

void CalendarView::drawDay(QPainter& painter, int index, double width, const QRectF& dirty)
{
    const QRectF column(index * width, 0, width, height());
    const QDate day = m_beginDate.addDays(index);
    painter.fillRect(
        column, DayBackground::colorOf(DayBackground::shadeOf(day, m_viewMode, m_environment)));
    // A half-transparent grey line, one point wide, marks the left edge of the day.
    painter.fillRect(QRectF(column.x(), column.y(), 1, column.height()),
                     QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3, 0.5f));
    const auto it = m_objectByDate.constFind(day);
    if (it == m_objectByDate.cend())
        return;
    setTextColours(painter);
    for (const ObjectPointer& object : *it) {
        if (object->visible() && object->frame().intersects(dirty))
            object->drawInRect(painter, object->frame());
    }
}

void CalendarView::setTextColours(QPainter& painter) const
{
    painter.setPen(palette().color(QPalette::Text));
    painter.setBrush(palette().color(QPalette::BrightText));
}

int CalendarView::dayIndexAt(double x) const
{
    return CalendarGridLayout::dayIndexAt(x, width(), m_pixelPerDay);
}

// Reports the click first and only then asks whether the box may be dragged; a refusal leaves a
// plain click. Nothing moves yet: the press is just remembered for mouseMoveEvent.
void CalendarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    // The shared pointer keeps the box alive if the delegate rebuilds the grid during the click.
    const ObjectPointer object = objectAt(point);
    clickObject(object.get());
    if (!object)
        return;
    // With no delegate to ask, any box may be dragged.
    if (m_delegate && !m_delegate->calendarViewWantsToMoveObject(*this, *object))
        return;
    m_editedObject = object;
    object->setVisible(true);
    m_pressPoint = point;
    // Where in the box it was gripped, so that it does not jump to the pointer: pressed at x 130
    // in a box starting at 120, the grip is 10, and a pointer at 250 puts the left edge at 240.
    m_mouseAnchorPoint = point - object->frame().topLeft();
}

// Qt sends an ordinary press before the double click, so the first click has been reported by now.
// A double click on empty grid counts as another click on nothing.
void CalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const ObjectPointer object = objectAt(event->position());
    if (!m_delegate)
        return;
    if (object)
        m_delegate->calendarViewDidDoubleClickObject(*this, *object);
    else
        m_delegate->calendarViewDidClickObject(*this, nullptr);
}

void CalendarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // With no button held or no box gripped, the movement is hovering.
    if (!(event->buttons() & Qt::LeftButton) || !m_editedObject) {
        trackPointer(point);
        return;
    }
    if (!m_movingObject) {
        // A press that trembles is still a click.
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        beginMove();
    }
    dragTo(point);
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_editedObject)
        return;
    if (!m_movingObject) {
        // A click moves nothing.
        m_editedObject.reset();
        return;
    }
    drop(event->position());
}

void CalendarView::beginMove()
{
    const ObjectPointer edited = m_editedObject;
    if (m_delegate)
        m_delegate->calendarViewStartMovingObject(*this, *edited);
    if (m_editedObject != edited)
        return;
    // The copy follows the pointer while the hidden original stays filed, so a drop or a break-off
    // can simply show it again.
    m_movingObject = edited->copy();
    m_movingObject->setVisible(true);
    edited->setVisible(false);
    m_ghostObject = std::make_shared<GhostCalendarObject>();
    m_ghostObject->setFrame(edited->frame());
    // Closes the gap the hidden box leaves, on its own day only; the other days have not changed.
    if (edited->m_filedDay.isValid())
        layoutObjectsForDate(edited->m_filedDay);
    update();
}

QRectF CalendarView::movingArea() const
{
    return m_movingObject ? m_movingObject->frame().united(m_ghostObject->frame()) : QRectF();
}

void CalendarView::dragTo(const QPointF& point)
{
    // Holds the box sideways within the grid; its height follows the pointer freely. dayIndexAt
    // holds x by itself and so gets the raw value.
    const double x = std::clamp(point.x(), 0.0, std::max(0.0, width() - 1.0));
    const int index = dayIndexAt(point.x());
    const QList<ObjectPointer> onTarget = m_objectByDate.value(m_beginDate.addDays(index));
    const bool holdsEdited = onTarget.contains(m_editedObject);
    // Taken before the frames change, so that the place being left is repainted along with the new
    // one.
    const QRectF before = movingArea();
    m_ghostObject->setFrame(CalendarGridLayout::cellFrame(
        index, CalendarGridLayout::ghostRow(int(onTarget.size()), holdsEdited), m_pixelPerDay,
        m_rowHeight));
    QRectF frame = m_movingObject->frame();
    frame.moveTopLeft(QPointF(x - m_mouseAnchorPoint.x(), point.y() - m_mouseAnchorPoint.y()));
    m_movingObject->setFrame(frame);
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Only the nearest scroll area follows the pointer.
        if (auto* area = qobject_cast<QScrollArea*>(ancestor)) {
            area->ensureVisible(int(point.x()), int(point.y()), kAutoscrollMargin,
                                kAutoscrollMargin);
            break;
        }
    }
    update(before.united(movingArea()).toAlignedRect());
}

// Files the box under the target day at once but leaves its date alone; the new date goes to the
// delegate. A drop on the box's own day reports the date it already had.
void CalendarView::drop(const QPointF& point)
{
    // endMove clears m_editedObject, so the box is held here for the report.
    const ObjectPointer box = m_editedObject;
    const QDate target = m_beginDate.addDays(dayIndexAt(point.x()));
    const QDateTime date = CalendarGridLayout::dropDate(box->date(), target, m_environment);
    // A box filed again during the drag is moved to its new day; one whose item left the grid
    // is only reported.
    if (box->m_filedDay.isValid() && box->m_filedDay != target) {
        unfileObject(*box);
        fileObject(box, target);
    }
    // The drag state is gone before the delegate hears of the drop, so a rebuild it starts finds
    // no drag to take over.
    endMove();
    if (m_delegate)
        m_delegate->calendarViewMoveObjectToDate(*this, *box, date);
}

// A press that never became a drag is forgotten silently. A running drag is reported with the
// box's unchanged date, so that the delegate, told of the start, also learns of the end.
void CalendarView::breakOffMove()
{
    if (!m_movingObject) {
        m_editedObject.reset();
        return;
    }
    const ObjectPointer box = endMove();
    if (m_delegate)
        m_delegate->calendarViewMoveObjectToDate(*this, *box, box->date());
}

CalendarView::ObjectPointer CalendarView::endMove()
{
    // Must be read before the resets below, which leave movingArea empty.
    const QRectF area = movingArea();
    ObjectPointer box = std::move(m_editedObject);
    m_editedObject.reset();
    m_movingObject.reset();
    m_ghostObject.reset();
    // Shown before the layout, or the box would get neither a row nor a tag.
    if (box)
        box->setVisible(true);
    layoutObjects(false);
    update(area.toAlignedRect());
    update();
    return box;
}

// Compares the box under the pointer with the last one and calls the delegate only when they
// differ, with the exit before the entry.
void CalendarView::trackPointer(const QPointF& point)
{
    ObjectPointer under;
    for (const QList<ObjectPointer>& list : std::as_const(m_objectByDate)) {
        for (const ObjectPointer& object : list) {
            if (object->trackingTag() != 0 && object->frame().contains(point)) {
                under = object;
                break;
            }
        }
        if (under)
            break;
    }
    // The weak pointer gives null once the box is gone, so no exit is reported for a box that no
    // longer exists.
    const ObjectPointer hovered = m_hoveredObject.lock();
    if (hovered == under)
        return;
    // Stored before the calls, so that the state is already current if the delegate comes back
    // into the view.
    m_hoveredObject = under;
    if (!m_delegate)
        return;
    if (hovered)
        m_delegate->calendarViewDidExiteddObject(*this, *hovered);
    if (under)
        m_delegate->calendarViewDidEnteredObject(*this, *under);
}

void CalendarView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    const ObjectPointer hovered = m_hoveredObject.lock();
    // Forgotten even without a delegate, so that coming back onto the same box counts as a new
    // entry.
    m_hoveredObject.reset();
    if (hovered && m_delegate)
        m_delegate->calendarViewDidExiteddObject(*this, *hovered);
}

void CalendarView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden widget cannot count on getting the release that would end the drag.
    breakOffMove();
}
