/*
 * Replaces or overpaints the base style's field frames with a one-pixel rounded outline whose
 * colour comes from the option's palette. Simple frames are drawn instead of the base's, while
 * spin and combo boxes are first painted whole by the base and then outlined; both routes end in
 * drawFieldFrame(), which picks the colour by focus.
 */
#include "ReadableFieldFrames.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleOption>

ReadableFieldFrames::ReadableFieldFrames(QStyle* base) : QProxyStyle(base) {}

QColor ReadableFieldFrames::fieldOutline(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor ground = palette.color(QPalette::Base);
    const auto mix = [](double a, double b) {
        return 0.6 * a + 0.4 * b;
    };
    // Black text on a white ground gives 0.6 * 0 + 0.4 * 1 = 0.4 per channel, a mid grey; alpha is
    // not passed, so the result is opaque.
    return QColor::fromRgbF(float(mix(text.redF(), ground.redF())),
                            float(mix(text.greenF(), ground.greenF())),
                            float(mix(text.blueF(), ground.blueF())));
}

QColor ReadableFieldFrames::fieldFocusColour(const QPalette& palette) const
{
    return palette.color(QPalette::Highlight);
}

void ReadableFieldFrames::drawFieldFrame(const QStyleOption& option, QPainter* painter) const
{
    const bool focused = option.state & State_HasFocus;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(
        QPen(focused ? fieldFocusColour(option.palette) : fieldOutline(option.palette), 1));
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the stroke inside the
    // rect: a width of 100 is drawn from 0.5 to 99.5.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

void ReadableFieldFrames::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_FrameLineEdit:
        drawFieldFrame(*option, painter);
        return;
    // Other widgets' frames, or a null widget, fail the cast and go to the base style.
    case PE_Frame:
        // The framed text views and lists.
        if (qobject_cast<const QAbstractScrollArea*>(widget)) {
            drawFieldFrame(*option, painter);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ReadableFieldFrames::drawComplexControl(ComplexControl control,
                                             const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const
{
    // Must come first: painted afterwards, the base's control could cover the outline.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Number and date fields and editable pop-ups: the field's frame over the base style's.
    if (control == CC_SpinBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
            box && box->frame)
            drawFieldFrame(*option, painter);
    } else if (control == CC_ComboBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            box && box->editable && box->frame)
            drawFieldFrame(*option, painter);
    }
}
