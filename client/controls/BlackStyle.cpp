#include "BlackStyle.h"

#include "BlackButtonCell.h"
#include "BlackCheckBoxButtonCell.h"
#include "BlackPopUpButtonCell.h"
#include "BlackScroller.h"
#include "BlackTableViewScroller.h"
#include "ControlFonts.h"
#include "DarkColors.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace {

QFont fontOf(const QWidget* widget, const QPainter* painter)
{
    // The widget's font comes first, because the painter may carry a different one.
    // sizeFromContents has no painter and passes null, which leads to the default font when the
    // widget is missing too.
    if (widget)
        return widget->font();
    return painter ? painter->font() : ControlFonts::controlDefault();
}

bool pressed(const QStyleOption& option)
{
    // State_On makes a checked toggle button keep the pressed look after the mouse is released.
    return option.state & (QStyle::State_Sunken | QStyle::State_On);
}

// The cells draw their texts in the widget's own palette, so that a pane of other colours
// (and a disabled control) shows its own. The capsules of push buttons and pop-ups are dark
// in every pane: their titles take BrightText, the text that reads on dark.
QColor paletteColour(const QStyleOption& option, QPalette::ColorRole role)
{
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    return option.palette.color(group, role);
}

BlackPopUpButtonCell::ControlSize controlSize(const QWidget* widget)
{
    // Mini is tested first, so it wins when both attributes are set.
    if (widget && widget->testAttribute(Qt::WA_MacMiniSize))
        return BlackPopUpButtonCell::Mini;
    if (widget && widget->testAttribute(Qt::WA_MacSmallSize))
        return BlackPopUpButtonCell::Small;
    return BlackPopUpButtonCell::Regular;
}

BlackCheckBoxButtonCell::State checkState(const QStyleOptionButton& option, const QWidget* widget,
                                          const QPainter* painter, bool radio)
{
    BlackCheckBoxButtonCell::State state;
    state.title = option.text;
    state.font = fontOf(widget, painter);
    state.radio = radio;
    state.enabled = option.state & QStyle::State_Enabled;
    state.highlighted = option.state & QStyle::State_Sunken;
    if (option.state & QStyle::State_NoChange)
        state.state = BlackCheckBoxButtonCell::Mixed;
    else
        state.state = (option.state & QStyle::State_On) ? BlackCheckBoxButtonCell::On
                                                        : BlackCheckBoxButtonCell::Off;
    state.inTableView = widget && qobject_cast<const QAbstractItemView*>(widget);
    state.textColour = paletteColour(option, QPalette::WindowText);
    return state;
}

} // namespace

// QProxyStyle takes ownership of the Fusion style created here.
BlackStyle::BlackStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

const char* BlackStyle::tableScrollerProperty()
{
    return "zeltoTableScroller";
}

QPalette BlackStyle::darkPalette()
{
    QPalette palette;
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, DarkColors::windowBackground());
    set(QPalette::WindowText, Qt::white);
    set(QPalette::Base, DarkColors::grey(0.12));
    set(QPalette::AlternateBase, DarkColors::darkGray());
    set(QPalette::Text, Qt::white);
    set(QPalette::Button, DarkColors::grey(0.2));
    set(QPalette::ButtonText, Qt::white);
    set(QPalette::BrightText, Qt::white);
    // Dark enough that white reads on it, also where a view lightens it a little.
    set(QPalette::Highlight, QColor(30, 95, 190));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::ToolTipBase, DarkColors::grey(0.25));
    set(QPalette::ToolTipText, Qt::white);
    set(QPalette::PlaceholderText, DarkColors::grey(0.6));
    set(QPalette::Light, DarkColors::grey(0.35));
    set(QPalette::Midlight, DarkColors::grey(0.28));
    set(QPalette::Mid, DarkColors::grey(0.2));
    set(QPalette::Dark, DarkColors::grey(0.1));
    set(QPalette::Shadow, Qt::black);
    set(QPalette::Link, focusColour());
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(QPalette::Disabled, role, DarkColors::lightGray());
    return palette;
}

void BlackStyle::polish(QPalette& palette)
{
    // The incoming palette is discarded, not merged, so these colours apply whatever the platform
    // supplied.
    palette = darkPalette();
}

void BlackStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        connect(field, &QLineEdit::textChanged, this, [field] { showPlaceholderLook(*field); });
        showPlaceholderLook(*field);
    }
}

void BlackStyle::unpolish(QWidget* widget)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        disconnect(field, &QLineEdit::textChanged, this, nullptr);
        QFont font = field->font();
        font.setItalic(false);
        field->setFont(font);
    }
    QProxyStyle::unpolish(widget);
}

void BlackStyle::showPlaceholderLook(QLineEdit& field)
{
    const bool placeholder = field.text().isEmpty() && !field.placeholderText().isEmpty();
    if (field.font().italic() == placeholder)
        return;
    QFont font = field.font();
    font.setItalic(placeholder);
    field.setFont(font);
}

QColor BlackStyle::fieldOutline(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const auto mix = [](double a, double b) {
        return 0.6 * a + 0.4 * b;
    };
    return QColor::fromRgbF(float(mix(text.redF(), base.redF())),
                            float(mix(text.greenF(), base.greenF())),
                            float(mix(text.blueF(), base.blueF())));
}

void BlackStyle::drawFieldFrame(const QStyleOption& option, QPainter* painter)
{
    const bool focused = option.state & State_HasFocus;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(focused ? focusColour() : fieldOutline(option.palette), 1));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

void BlackStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_FrameLineEdit:
        drawFieldFrame(*option, painter);
        return;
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

void BlackStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    switch (element) {
    case CE_PushButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && !(button->features & QStyleOptionButton::Flat)) {
            BlackButtonCell::State state;
            state.title = button->text;
            state.font = fontOf(widget, painter);
            state.isDefault = button->features & QStyleOptionButton::DefaultButton;
            state.enabled = button->state & State_Enabled;
            state.highlighted = pressed(*button);
            state.titleColour = paletteColour(*button, QPalette::BrightText);
            BlackButtonCell::drawWithFrame(*painter, QRectF(button->rect), state);
            const QRectF bezel = BlackButtonCell::bezelRect(QRectF(button->rect));
            drawFocusRing(*button, painter, bezel, bezel.height() / 2);
            return;
        }
        break;
    case CE_CheckBox:
    case CE_RadioButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const auto state = checkState(*button, widget, painter, element == CE_RadioButton);
            BlackCheckBoxButtonCell::drawInteriorWithFrame(*painter, QRectF(button->rect), state);
            const QRectF box = BlackCheckBoxButtonCell::boxRect(QRectF(button->rect), state);
            drawFocusRing(*button, painter, box.adjusted(-1, -1, 1, 1),
                          state.radio ? box.height() / 2 + 1 : 2);
            return;
        }
        break;
    case CE_ComboBoxLabel:
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            box && !box->editable)
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void BlackStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ComboBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            box && !box->editable) {
            BlackPopUpButtonCell::State state;
            state.title = box->currentText;
            state.font = fontOf(widget, painter);
            state.controlSize = controlSize(widget);
            state.enabled = box->state & State_Enabled;
            state.highlighted = box->state & State_Sunken;
            state.titleColour = paletteColour(*box, QPalette::BrightText);
            BlackPopUpButtonCell::drawWithFrame(*painter, QRectF(box->rect), state);
            const QRectF bezel = BlackPopUpButtonCell::bezelRect(QRectF(box->rect));
            drawFocusRing(*box, painter, bezel, bezel.height() / 4);
            return;
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            drawScrollBar(*bar, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Number and date fields and editable pop-ups: the field's frame over Fusion's own.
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

void BlackStyle::drawScrollBar(const QStyleOptionSlider& option, QPainter* painter,
                               const QWidget* widget) const
{
    const QRectF bounds(option.rect);
    painter->save();
    // A widget without the property yields an invalid QVariant, which reads as false, so ordinary
    // scroll bars take the second route.
    if (widget && widget->property(tableScrollerProperty()).toBool()) {
        BlackTableViewScroller::drawTrack(*painter, bounds);
        // An empty range leaves nothing to scroll, so the track stays without a knob.
        if (option.maximum > option.minimum) {
            // A copy, as the option is const; naming just the slider keeps Fusion from painting
            // its groove and arrows over the dark track.
            QStyleOptionSlider knob = option;
            knob.subControls = SC_ScrollBarSlider;
            // Fusion draws its knob in the button colour: lighter, so it shows on the track.
            knob.palette.setColor(QPalette::Button, DarkColors::grey(0.5));
            // Goes to the base style directly: this class's own drawComplexControl would come back
            // into this branch without end.
            baseStyle()->drawComplexControl(CC_ScrollBar, &knob, painter, widget);
        }
        painter->restore();
        return;
    }
    const auto part = [&](SubControl sub) {
        return QRectF(subControlRect(CC_ScrollBar, &option, sub, widget));
    };
    ScrollerParts parts;
    parts.bounds = bounds;
    parts.knobSlot = part(SC_ScrollBarGroove);
    // Left as a null rectangle when there is nothing to scroll, which BlackScroller::draw takes as
    // no knob.
    if (option.maximum > option.minimum)
        parts.knob = part(SC_ScrollBarSlider);
    parts.decrementArrow = part(SC_ScrollBarSubLine);
    parts.incrementArrow = part(SC_ScrollBarAddLine);
    BlackScroller::draw(*painter, parts);
    painter->restore();
}

void BlackStyle::drawFocusRing(const QStyleOption& option, QPainter* painter, const QRectF& rect,
                               double radius)
{
    // Only for the keyboard: a pointer click shows no ring.
    if (!(option.state & State_HasFocus) || !(option.state & State_KeyboardFocusChange))
        return;
    QPainterPath ring;
    ring.addRoundedRect(rect, radius, radius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(ring, QPen(focusColour(), 1.5));
    painter->restore();
}

QColor BlackStyle::focusColour()
{
    return QColor::fromRgbF(0.482f, 0.710f, 0.933f);
}

QRect BlackStyle::subElementRect(SubElement element, const QStyleOption* option,
                                 const QWidget* widget) const
{
    // The dark check boxes draw their own box and title: the whole control takes the click.
    if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

QSize BlackStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    switch (type) {
    case CT_PushButton: {
        // The capsule is 12 points less high than the frame and its title stands at the top.
        const QFont font = BlackButtonCell::titleFont({QString(), fontOf(widget, nullptr)});
        const QFontMetricsF metrics(font);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // The mnemonic sign takes no room.
        const double text =
            button ? metrics.horizontalAdvance(QString(button->text).remove(QLatin1Char('&')))
                   : size.width();
        // Text 35.2 wide gives 36 + 30 = 66 and is raised to 70; 50.3 gives 81. A font height of
        // 14.5 gives 15 + 16 = 31, raised to 32.
        return QSize(std::max(int(std::ceil(text)) + 30, 70),
                     std::max(32, int(std::ceil(metrics.height())) + 16));
    }
    case CT_ComboBox: {
        // Indexed by ControlSize, so the order must follow Regular, Small, Mini. OtherSize would
        // read past the end, but controlSize never returns it. Each height is 4 above the one
        // titleRect reserves for that size.
        const int heights[] = {26, 22, 18};
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        return QSize(base.width() + 12, heights[controlSize(widget)]);
    }
    case CT_CheckBox:
    case CT_RadioButton: {
        // Without a widget there is no font to size the mark by, so the base style's size is used.
        if (!widget)
            break;
        BlackCheckBoxButtonCell::State state;
        state.font = widget->font();
        state.radio = type == CT_RadioButton;
        const float s = BlackCheckBoxButtonCell::markSize(state);
        const QFontMetricsF metrics(widget->font());
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const double text =
            button ? metrics.horizontalAdvance(QString(button->text).remove(QLatin1Char('&'))) : 0;
        // With a mark of 14, text 50 wide and a font height of 17, the width is ceil(23.24 + 50) +
        // 4 = 78 and the height is the larger of 16 and 19.
        return QSize(int(std::ceil(1.66f * s + text)) + 4,
                     int(std::ceil(std::max<double>(s + 2, metrics.height() + 2))));
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int BlackStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const
{
    // One thickness for both directions, whichever route draws the bar.
    if (metric == PM_ScrollBarExtent)
        return 15;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
