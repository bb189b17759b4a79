#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A text drawn vertically centred in its frame, with an optional capsule or rectangle behind
// it. A value class: views configure one and draw it row by row.
class ZDSimpleTextFieldCell
{
public:
    enum class Alignment
    {
        Left,
        Center,
        Right,
        Justified,
        Natural, // drawn against the right edge, like Right and Justified
    };
    enum class BezelStyle
    {
        Square,
        Rounded,
    };

    // Where the background and the text of a text of size `textSize` go in `frame`.
    struct TextBox
    {
        QRectF box;
        bool hasBackground = false;
        bool capsule = false;
        QRectF text;
    };

    ZDSimpleTextFieldCell();
    virtual ~ZDSimpleTextFieldCell() = default;

    const QString& stringValue() const { return m_text; }
    // A null string is stored as the empty one.
    void setStringValue(const QString& text) { m_text = text.isNull() ? QStringLiteral("") : text; }
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }
    bool isBezeled() const { return m_bezeled; }
    void setBezeled(bool bezeled) { m_bezeled = bezeled; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    BezelStyle bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(BezelStyle style) { m_bezelStyle = style; }
    // Always: no operation turns it off.
    bool verticallyCentered() const { return true; }

    // The size of the text in the cell's font.
    QSizeF measuredTextSize() const;
    TextBox textBox(const QRectF& frame, const QSizeF& textSize) const;
    // Draws the interior only: background box and text, never a platform bezel.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame) const;

protected:
    void drawText(QPainter& painter, const QRectF& frame) const;

private:
    QString m_text = QStringLiteral("");
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_backgroundColor = Qt::transparent;
    Alignment m_alignment = Alignment::Natural;
    bool m_bezeled = false;
    bool m_bordered = false;
    BezelStyle m_bezelStyle = BezelStyle::Square;
};
