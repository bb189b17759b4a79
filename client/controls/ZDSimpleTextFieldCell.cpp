/*
 * Lays out and paints a single line of text. measuredTextSize gives its size in the cell's font,
 * textBox turns that size and the frame into a background box and a text rectangle, and drawText
 * paints the two. Since textBox receives the size as an argument, the geometry itself does not
 * depend on font metrics.
 */
#include "ZDSimpleTextFieldCell.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

ZDSimpleTextFieldCell::ZDSimpleTextFieldCell() : m_font(QApplication::font()) {}

QSizeF ZDSimpleTextFieldCell::measuredTextSize() const
{
    const QFontMetricsF metrics(m_font);
    return QSizeF(metrics.horizontalAdvance(m_text), metrics.height());
}

ZDSimpleTextFieldCell::TextBox ZDSimpleTextFieldCell::textBox(const QRectF& frame,
                                                              const QSizeF& textSize) const
{
    const double w = std::min(frame.width(), textSize.width());
    const double h = std::min(frame.height(), textSize.height());
    TextBox result;
    double b = w;
    if (m_bezeled || m_bordered) {
        result.hasBackground = true;
        if (m_bezelStyle == BezelStyle::Rounded) {
            result.capsule = true;
            // The capsule is one text height wider than the text, and at least 24: text of 30 by
            // 16 in a frame 100 wide gives 46. Text that fills the frame's width gets no extra.
            if (frame.width() > w)
                b = std::max(24.0, w + h);
        }
    }
    double x = frame.x();
    switch (m_alignment) {
    case Alignment::Left:
        break;
    case Alignment::Center:
        x = frame.x() + (frame.width() - b) / 2;
        break;
    case Alignment::Right:
    case Alignment::Justified:
    case Alignment::Natural:
        x = frame.x() + frame.width() - b;
        break;
    }
    const double y = frame.y() + (frame.height() - h) / 2;
    result.box = QRectF(x, y, b, h);
    // Centred in the box: with w 30 and b 46 the text starts 8 from the box's left edge.
    result.text = QRectF(x + (b - w) / 2, y, w, h);
    return result;
}

void ZDSimpleTextFieldCell::drawText(QPainter& painter, const QRectF& frame) const
{
    const TextBox layout = textBox(frame, measuredTextSize());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (layout.hasBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_backgroundColor);
        const double radius = layout.capsule ? layout.box.height() / 2 : 0;
        painter.drawRoundedRect(layout.box, radius, radius);
    }
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    // Intersecting keeps a clip the caller has already set; text wider than its rectangle loses
    // its right end.
    painter.setClipRect(layout.text, Qt::IntersectClip);
    painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    painter.restore();
}

void ZDSimpleTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    drawText(painter, frame);
}
