#pragma once

#include <QProxyStyle>

// A style over another that draws the frames of text, number and date fields, editable
// pop-ups and framed text views and lists between the field's text colour and its ground (60 %
// of the way to the text), so that every field shows against its window, in light and dark
// palettes alike; in the focus colour while the field has the keyboard focus. Everything else
// is the base style's.
class ReadableFieldFrames : public QProxyStyle
{
    Q_OBJECT
public:
    // `base` is owned; none: the application's default style.
    explicit ReadableFieldFrames(QStyle* base = nullptr);

    static QColor fieldOutline(const QPalette& palette);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

protected:
    // The frame of a focused field: the palette's highlight unless a look has its own.
    virtual QColor fieldFocusColour(const QPalette& palette) const;

private:
    void drawFieldFrame(const QStyleOption& option, QPainter* painter) const;
};
