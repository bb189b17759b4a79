/*
 * Draws a progress bar from a full and an empty image, with optional ticks, value markers and
 * labels. Setters store their value and ask for a repaint; painting takes copies of both images,
 * gets positions and label texts from ProgressBarLayout and draws them. Unless isFlipped(), layout
 * coordinates have y growing upwards from the widget's bottom edge, so shapes go through
 * toWidget() just before they are drawn. The mutex guards the two images, not the other fields.
 */
#include "ZDProgressView.h"

#include "ControlFonts.h"
#include "ControlBitmaps.h"
#include "ProgressBarLayout.h"

#include <QFontMetricsF>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

ZDProgressView::ZDProgressView(QWidget* parent)
    : QWidget(parent), m_markersFont(ControlFonts::system(11, true)),
      m_markersColor(QColor::fromRgbF(0.482f, 0.710f, 0.933f))
{
    setImages(QStringLiteral("BACK_PROGRESS_FULL_BLUE"),
              QStringLiteral("BACK_PROGRESS_EMPTY_WHITE"));
}

// Used for the ticks and the triangles; the labels have their own colour in m_markersColor.
QColor ZDProgressView::markerColor()
{
    return Qt::white;
}

void ZDProgressView::setDoubleValue(double value)
{
    // An unchanged value costs no repaint. The value is stored as given, even outside the minimum
    // and maximum.
    if (value == m_value)
        return;
    m_value = value;
    changed();
}

void ZDProgressView::setMinValue(double value)
{
    if (value == m_minValue)
        return;
    m_minValue = value;
    changed();
}

void ZDProgressView::setMaxValue(double value)
{
    if (value == m_maxValue)
        return;
    m_maxValue = value;
    changed();
}

// Adds without limiting the result to the range; a negative delta moves the bar back.
void ZDProgressView::incrementBy(double delta)
{
    if (delta == 0)
        return;
    m_value += delta;
    changed();
}

void ZDProgressView::setTicksCount(int ticks)
{
    if (ticks == m_ticks)
        return;
    m_ticks = ticks;
    changed();
}

void ZDProgressView::setMarkersCount(int markers)
{
    if (markers == m_markers)
        return;
    m_markers = markers;
    changed();
}

void ZDProgressView::setUnitString(const QString& unit)
{
    m_unitString = unit;
    changed();
}

void ZDProgressView::setDisplayValueMarker(bool display)
{
    if (display == m_displayCurrentValueMarker)
        return;
    m_displayCurrentValueMarker = display;
    changed();
}

void ZDProgressView::setMarkersAtTop(bool atTop)
{
    if (atTop == m_markerAtTop)
        return;
    m_markerAtTop = atTop;
    changed();
}

void ZDProgressView::setHasStripes(bool stripes)
{
    // After disableStripes() a request for stripes is dropped here.
    if (!m_stripesAllowed || stripes == m_hasStripes)
        return;
    m_hasStripes = stripes;
    setImages(stripes ? QStringLiteral("BACK_PROGRESS_FULL_BLUE_STRIPES")
                      : QStringLiteral("BACK_PROGRESS_FULL_BLUE"),
              QStringLiteral("BACK_PROGRESS_EMPTY_WHITE"));
    changed();
}

void ZDProgressView::setDisplayPercentage(bool display)
{
    m_displayPercentage = display;
}

void ZDProgressView::setMarkerTitlePosition(int position)
{
    if (position == m_markerTitlePosition)
        return;
    m_markerTitlePosition = position;
    changed();
}

void ZDProgressView::setMarkersTextAttributes(const QFont& font, const QColor& colour)
{
    m_markersFont = font;
    m_markersColor = colour;
    changed();
}

QSize ZDProgressView::sizeHint() const
{
    // The height adds the inset, the empty image, 14 and one text line, rounded up: with an inset
    // of 2, an image 16 high and a font 13.2 high, 45.2 becomes 46.
    const double barInset = m_markerTitlePosition == ProgressBarLayout::CentredBeyondBase ? 8 : 2;
    const double labels = 14 + QFontMetricsF(m_markersFont).height();
    return QSize(200, int(std::ceil(barInset + emptyImage().height() + labels)));
}

void ZDProgressView::setImages(const QString& fullName, const QString& emptyName)
{
    // Both images are replaced under one lock, so no reader can get at them between the two
    // assignments.
    QMutexLocker lock(&m_imagesMutex);
    m_fullImage = ControlBitmaps::named(fullName);
    m_emptyImage = ControlBitmaps::named(emptyName);
}

void ZDProgressView::setCapWidths(double left, double right)
{
    m_leftCapWidth = left;
    m_rightCapWidth = right;
    changed();
}

void ZDProgressView::disableStripes()
{
    m_stripesAllowed = false;
    m_hasStripes = false;
}

// The returned QImage shares its pixels with the member but stays valid after the lock is
// released, even if setImages() then replaces the member.
QImage ZDProgressView::fullImage() const
{
    QMutexLocker lock(&m_imagesMutex);
    return m_fullImage;
}

QImage ZDProgressView::emptyImage() const
{
    QMutexLocker lock(&m_imagesMutex);
    return m_emptyImage;
}

// Qt merges pending updates, so several setters called in a row normally lead to a single paint.
void ZDProgressView::changed()
{
    update();
}

void ZDProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBar(painter);
}

QRectF ZDProgressView::toWidget(const QRectF& rect) const
{
    if (isFlipped())
        return rect;
    // The mirrored top comes from the old bottom edge: in a widget 60 high, a rectangle at y 0
    // with height 4 lands at y 56.
    return QRectF(rect.x(), height() - rect.bottom(), rect.width(), rect.height());
}

QPolygonF ZDProgressView::toWidget(const QPolygonF& polygon) const
{
    if (isFlipped())
        return polygon;
    QPolygonF mapped;
    for (const QPointF& point : polygon)
        mapped.append(QPointF(point.x(), height() - point.y()));
    return mapped;
}

// Measures with the same font that drawLabel() paints with, so the placing and the overlap test
// match the drawn text.
QSizeF ZDProgressView::labelSize(const QString& text) const
{
    return QFontMetricsF(m_markersFont).size(Qt::TextSingleLine, text);
}

void ZDProgressView::drawLabel(QPainter& painter, const QRectF& rect, const QString& text) const
{
    painter.setFont(m_markersFont);
    painter.setPen(m_markersColor);
    painter.drawText(toWidget(rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void ZDProgressView::drawBar(QPainter& painter) const
{
    const QImage full = fullImage();
    const QImage empty = emptyImage();
    // Nothing is painted unless both images are there, and an empty range offers no proportion to
    // fill.
    if (full.isNull() || empty.isNull() || m_maxValue == m_minValue)
        return;
    using Layout = ProgressBarLayout;
    const QRectF bounds(0, 0, width(), height());
    const QRectF bar = Layout::barRect(bounds, empty.height(), m_markerTitlePosition);
    const double fill = Layout::fillWidth(m_value, m_minValue, m_maxValue, bar.width());

    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto pieces = Layout::pieces(bar, empty.size(), m_leftCapWidth, m_rightCapWidth, fill);
    // Each piece carries its own target, its part of the source image and the choice between the
    // two images.
    for (const Layout::ImagePiece& piece : pieces)
        painter.drawImage(toWidget(piece.target), piece.full ? full : empty, piece.source);

    const QColor colour = markerColor();
    const auto ticks = Layout::tickPositions(bar.left(), bar.width(), m_ticks);
    if (!ticks.isEmpty()) {
        // The ticks are 4 high from the layout's zero edge, and this line of height 1 joins their
        // ends along the bar.
        painter.fillRect(toWidget(QRectF(bar.left(), 4, bar.width(), 1)), colour);
        for (double x : ticks)
            painter.fillRect(toWidget(QRectF(x, 0, 1, 4)), colour);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // The layout edge with the larger y, which is the bar's upper edge on screen when the widget
    // is not flipped; label bases lie 12 further out.
    const double outerEdge = bar.bottom();
    const double baseY = outerEdge + 12;
    QPolygonF currentTriangle;
    QRectF currentLabel;
    if (m_displayCurrentValueMarker) {
        const double x = Layout::currentMarkerX(bar, fill, m_rightCapWidth);
        const QString text =
            Layout::currentValueLabel(m_value, m_maxValue, m_unitString, m_displayPercentage);
        // The current value's label comes first because the marker labels below are tested against
        // its rectangle; its triangle is only computed here and drawn at the end.
        currentLabel = Layout::labelRect(m_markerTitlePosition, x, baseY, labelSize(text), bounds);
        drawLabel(painter, currentLabel, text);
        currentTriangle = Layout::markerTriangle(x, outerEdge);
    }
    painter.setPen(Qt::NoPen);
    const auto markers =
        Layout::markers(bar.left(), bar.width(), m_markers, m_minValue, m_maxValue);
    for (const Layout::Marker& marker : markers) {
        painter.setBrush(colour);
        // drawLabel() leaves its text pen on the painter, so the outline must be switched off
        // again for each triangle.
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(toWidget(Layout::markerTriangle(marker.x, outerEdge)));
        const QString text = Layout::labelText(marker.value, m_unitString);
        const QRectF label =
            Layout::labelRect(m_markerTitlePosition, marker.x, baseY, labelSize(text), bounds);
        // A marker label that would overlap the current value's label gives way; the marker's
        // triangle is already drawn and stays.
        if (m_displayCurrentValueMarker && label.intersects(currentLabel))
            continue;
        drawLabel(painter, label, text);
    }
    // Drawn last, so the current value's triangle lies above the markers' triangles and labels.
    if (m_displayCurrentValueMarker) {
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(toWidget(currentTriangle));
    }
}
