#pragma once

#include <QDate>
#include <QDateTime>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

// A box of the calendar grid. The grid shares ownership of its boxes, so that a box pressed
// for a drag outlives a rebuild of the grid.
class CalendarObject : public std::enable_shared_from_this<CalendarObject>
{
public:
    CalendarObject() = default;
    virtual ~CalendarObject() = default;

    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The moment the box belongs to; a subclass may answer another.
    virtual QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    // Non-zero while the grid tracks the pointer over the box.
    qint64 trackingTag() const { return m_trackingTag; }
    void setTrackingTag(qint64 tag) { m_trackingTag = tag; }
    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }

    // Draws nothing here. The grid hands its text colours in the painter: the pen's for text on
    // light fills, the brush's for text on dark ones.
    virtual void drawInRect(QPainter& painter, const QRectF& rect) const;

    // A new box of the same kind with the same frame and date: visible, not selected, untracked.
    virtual std::shared_ptr<CalendarObject> copy() const;

    // The day the grid has the box filed under; invalid while it is not filed.
    QDate filedDay() const { return m_filedDay; }

    // Whether the other box stands for the same thing (a rebuilt box of the same item).
    virtual bool representsSameAs(const CalendarObject& other) const { return &other == this; }

    // What assistive tools read for the box: its name, and its date and state.
    virtual QString accessibleName() const { return {}; }
    virtual QString accessibleDescription() const { return {}; }

private:
    friend class CalendarView;

    bool m_visible = true;
    bool m_selected = false;
    QDateTime m_date;
    qint64 m_trackingTag = 0;
    QRectF m_frame;
    // The day the grid filed the box under; its list never changes while it is filed.
    QDate m_filedDay;
};
