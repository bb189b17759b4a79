/*
 * Builds a light palette by starting from the dark style's one and overwriting roles in it. The
 * alternate row and edge shades are derived from the ground with darker(), where 110 divides the
 * brightness by 1.1, so they follow whatever ground is passed.
 */
#include "LightPanePalette.h"

#include "BlackStyle.h"
#include "DarkColors.h"

QColor LightPanePalette::text()
{
    return QColor(20, 20, 20);
}

QColor LightPanePalette::secondaryText()
{
    return QColor(84, 92, 106);
}

QPalette LightPanePalette::make(const QColor& ground, const QColor& base)
{
    // What a pane does not set, it has of the dark look: selection, capsule buttons, tooltips.
    QPalette palette = BlackStyle::darkPalette();
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::All, role, colour);
    };
    set(QPalette::Window, ground);
    set(QPalette::Base, base);
    set(QPalette::AlternateBase, ground.darker(104));
    set(QPalette::Button, ground);
    set(QPalette::Light, Qt::white);
    set(QPalette::Midlight, ground.darker(110));
    set(QPalette::Mid, ground.darker(130));
    set(QPalette::Dark, ground.darker(160));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        set(role, text());
    set(QPalette::PlaceholderText, secondaryText());
    set(QPalette::Link, QColor(0, 80, 170));
    // Must come after the set() calls: they write the All group, which includes Disabled, and
    // would overwrite these dimmer texts.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, secondaryText());
    return palette;
}
