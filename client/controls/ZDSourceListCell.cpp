/*
 * Divides a row into icon, badge and text rectangles and paints them in that order. The icon is
 * placed from the left margin and the badge from the right one; textFrameWithFrame takes what
 * remains, so it depends on both. The badge is itself a text cell, which measures and draws its
 * own label.
 */
#include "ZDSourceListCell.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

ZDSourceListCell::ZDSourceListCell()
{
    QFont badgeFont = QApplication::font();
    // The small system size beside the regular one: 11 against 13.
    badgeFont.setPointSizeF(badgeFont.pointSizeF() * 11 / 13);
    badgeFont.setBold(true);
    m_badgeCell.setFont(badgeFont);
    m_badgeCell.setBezeled(true);
    // Rounded has an effect only together with the bezel set above: textBox then puts a capsule
    // behind the label.
    m_badgeCell.setBezelStyle(BezelStyle::Rounded);
    m_badgeCell.setAlignment(Alignment::Center);
    m_badgeCell.setBackgroundColor(
        QColor::fromRgbF(double(0.08f), double(0.08f), double(0.08f), double(0.65f)));
    m_badgeCell.setTextColor(Qt::white);
}

// Distance from the frame's y origin to a box centred between the margins. The origin is the top
// edge when flipped and the bottom edge otherwise, so that side's margin is added. With frame
// height 30, top margin 4, bottom margin 2 and a box of 16, the result is 4 + (24 - 16) / 2 = 8
// flipped and 6 unflipped.
double ZDSourceListCell::verticalOffset(const QRectF& frame, double height, bool flipped) const
{
    const double room = frame.height() - m_margins.top - m_margins.bottom;
    return double(float((flipped ? m_margins.top : m_margins.bottom) + (room - height) / 2));
}

QRectF ZDSourceListCell::iconFrameWithFrame(const QRectF& frame, bool flipped) const
{
    const double room = frame.height() - m_margins.top - m_margins.bottom;
    const double h = std::min(m_iconSize.height(), room);
    return QRectF(frame.x() + m_margins.left, frame.y() + verticalOffset(frame, h, flipped),
                  m_iconSize.width(), h);
}

QRectF ZDSourceListCell::badgeFrameForTextSize(const QRectF& frame, const QSizeF& measured,
                                               bool flipped) const
{
    // The minimum is applied last and so wins over a smaller maximum. With the default sizes a
    // label of 10 by 14 gives w 24 and h 16, a badge 40 wide; the added h leaves room for the
    // capsule's ends.
    const double w =
        std::max(std::min(m_badgeMaxSize.width(), measured.width()), m_badgeMinSize.width());
    double h =
        std::max(std::min(m_badgeMaxSize.height(), measured.height()), m_badgeMinSize.height());
    h = std::min(h, frame.height() - m_margins.top - m_margins.bottom);
    const double width = w + h;
    const double x = frame.x() + frame.width() - m_margins.right - width;
    return QRectF(x, frame.y() + verticalOffset(frame, h, flipped), width, h);
}

QRectF ZDSourceListCell::badgeFrameWithFrame(const QRectF& frame, bool flipped) const
{
    return badgeFrameForTextSize(frame, m_badgeCell.measuredTextSize(), flipped);
}

QRectF ZDSourceListCell::textFrameWithFrame(const QRectF& frame, bool flipped) const
{
    // Hiding the icon also drops contentLeft, whereas contentRight is kept even without a badge.
    const double left = m_drawsIcon
                            ? iconFrameWithFrame(frame, flipped).right() + m_margins.contentLeft
                            : frame.x() + m_margins.left;
    const double right = m_drawsBadge
                             ? badgeFrameWithFrame(frame, flipped).x() - m_margins.contentRight
                             : frame.x() + frame.width() - m_margins.right - m_margins.contentRight;
    const double y = frame.y() + (flipped ? m_margins.top : m_margins.bottom);
    return QRectF(left, y, right - left, frame.height() - m_margins.top - m_margins.bottom);
}

void ZDSourceListCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    // A missing image leaves its space empty: textFrameWithFrame looks only at m_drawsIcon, so the
    // texts of different rows stay aligned.
    if (m_drawsIcon && !m_iconCell.image.isNull()) {
        const QRectF box = iconFrameWithFrame(frame);
        QSizeF size = m_iconCell.image.size();
        // An image of 48 by 32 in a box of 24 by 24 becomes 24 by 16 and is then placed 4 below
        // the box's top.
        if (size.width() > box.width() || size.height() > box.height())
            size.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.x() + (box.width() - size.width()) / 2,
                            box.y() + (box.height() - size.height()) / 2, size.width(),
                            size.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_iconCell.image);
        painter.restore();
    }
    if (m_drawsBadge)
        m_badgeCell.drawWithFrame(painter, badgeFrameWithFrame(frame));
    drawText(painter, textFrameWithFrame(frame));
}
