/*
 * Shows labels side by side and keeps one index, m_selected, as the selection, with -1 for none.
 * Mouse and arrow keys both go through setSelectedSegment, which checks the range, repaints and
 * emits the change. Painting and hit testing share segmentRect, so a click lands on the segment
 * seen there.
 */
#include "BlackSegmentedConrol.h"

#include "DarkColors.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

BlackSegmentedConrol::BlackSegmentedConrol(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void BlackSegmentedConrol::setSegments(const QStringList& labels)
{
    m_labels = labels;
    // An index still in range keeps its place even if its label changed. One past the end is
    // dropped without emitting selectedSegmentChanged.
    if (m_selected >= segmentCount())
        m_selected = -1;
    updateGeometry();
    update();
}

void BlackSegmentedConrol::setSelectedSegment(int segment)
{
    if (segment < -1 || segment >= segmentCount() || segment == m_selected)
        return;
    m_selected = segment;
    update();
    emit selectedSegmentChanged(segment);
}

QRectF BlackSegmentedConrol::groundRect(const QRectF& drawn)
{
    return QRectF(drawn.x() + 1, drawn.y() + 1, drawn.width() - 2, drawn.height() - 3);
}

QRectF BlackSegmentedConrol::segmentRect(int segment) const
{
    const QRectF ground = groundRect(QRectF(rect()));
    // The floor of 1 avoids dividing by zero when there are no segments.
    const double width = ground.width() / std::max(1, segmentCount());
    return QRectF(ground.x() + segment * width, ground.y(), width, ground.height());
}

QSize BlackSegmentedConrol::sizeHint() const
{
    int width = 0;
    for (const QString& label : m_labels)
        width = std::max(width, fontMetrics().horizontalAdvance(label) + 20);
    // The extra 2 is what groundRect takes off the width, so the widest label keeps its full 20 of
    // padding.
    return QSize(std::max(1, segmentCount()) * width + 2, fontMetrics().height() + 11);
}

void BlackSegmentedConrol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF drawn(rect());
    QPainterPath ground;
    ground.addRoundedRect(groundRect(drawn), 3, 3);
    painter.save();
    painter.fillPath(ground, palette().color(QPalette::Window));
    painter.setClipPath(ground);
    QLinearGradient gradient(drawn.topLeft(), drawn.bottomLeft());
    gradient.setColorAt(0, DarkColors::grey(0, 0));
    gradient.setColorAt(1, DarkColors::grey(0, 0.4));
    painter.fillRect(drawn, gradient);
    painter.restore();

    // The segments on top: the selected one lit, light separators, white labels.
    painter.save();
    // The clip rounds the outer corners of a selected first or last segment.
    painter.setClipPath(ground);
    if (m_selected >= 0)
        painter.fillRect(segmentRect(m_selected), DarkColors::grey(1, 0.2));
    painter.restore();
    painter.setPen(QPen(DarkColors::grey(1, 0.3), 1));
    for (int i = 1; i < segmentCount(); ++i) {
        // The half pixel centres the 1-wide line on a pixel column: a segment starting at 34.33
        // gets its line at 34.5.
        const double x = std::round(segmentRect(i).x()) + 0.5;
        painter.drawLine(QPointF(x, groundRect(drawn).top() + 2),
                         QPointF(x, groundRect(drawn).bottom() - 2));
    }
    painter.strokePath(ground, QPen(DarkColors::grey(1, 0.5), 1));
    painter.setPen(isEnabled() ? QColor(Qt::white) : DarkColors::lightGray());
    for (int i = 0; i < segmentCount(); ++i)
        painter.drawText(segmentRect(i), Qt::AlignCenter | Qt::TextSingleLine, m_labels[i]);
}

void BlackSegmentedConrol::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < segmentCount(); ++i) {
        // A point on a shared edge counts as inside both neighbours, so the left one is taken.
        if (segmentRect(i).contains(event->position())) {
            setSelectedSegment(i);
            return;
        }
    }
}

void BlackSegmentedConrol::keyPressEvent(QKeyEvent* event)
{
    // With no selection, Left goes to the base class, while Right selects segment 0, because -1 +
    // 1 = 0.
    if (event->key() == Qt::Key_Left && m_selected > 0)
        setSelectedSegment(m_selected - 1);
    else if (event->key() == Qt::Key_Right && m_selected + 1 < segmentCount())
        setSelectedSegment(m_selected + 1);
    else
        QWidget::keyPressEvent(event);
}
