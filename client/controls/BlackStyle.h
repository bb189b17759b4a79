#pragma once

#include <QProxyStyle>

class QLineEdit;
class QStyleOptionSlider;

// The client's dark look for the standard widgets: push buttons, pop-up buttons (non-editable
// combo boxes), check boxes, radio buttons and scroll bars draw as the dark cells, over a dark
// palette; everything else comes from Fusion. A scroll bar whose "zeltoTableScroller" property
// is true (dark tables set it) draws the table scroller: its own track, the platform's knob.
class BlackStyle : public QProxyStyle
{
    Q_OBJECT
public:
    BlackStyle();

    static QPalette darkPalette();
    static const char* tableScrollerProperty();
    // The ring around a control that has the keyboard focus.
    static QColor focusColour();
    // The frame of a field (text, number, date, list): between the field's text and its ground,
    // so that the field shows against the window in dark and light panes alike.
    static QColor fieldOutline(const QPalette& palette);

    QPalette standardPalette() const override { return darkPalette(); }
    void polish(QPalette& palette) override;
    // A text field shows its placeholder in italics, so that it never passes for a typed value.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    static void drawFocusRing(const QStyleOption& option, QPainter* painter, const QRectF& rect,
                              double radius);
    static void drawFieldFrame(const QStyleOption& option, QPainter* painter);
    static void showPlaceholderLook(QLineEdit& field);
    void drawScrollBar(const QStyleOptionSlider& option, QPainter* painter,
                       const QWidget* widget) const;
};
