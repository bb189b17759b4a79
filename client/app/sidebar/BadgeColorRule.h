#pragma once

#include <QColor>

class QSettings;

// Which colour a count takes, by the two thresholds of the settings. The count and the
// thresholds are compared as unsigned numbers, so a negative threshold is never reached.
struct BadgeColorRule
{
    enum Level
    {
        Normal, // the keyboard-focus colour
        Medium,
        High,
    };

    qint64 mediumTaskCount = 10;
    qint64 highTaskCount = 20;
    QColor mediumTaskCountColor = QColor(255, 149, 0);
    QColor highTaskCountColor = QColor(255, 59, 48);
    QColor normalColor = QColor(0, 103, 244);

    Level level(qint64 count) const;
    QColor color(qint64 count) const;

    // Reads "mediumTaskCount", "highTaskCount" and their colours; absent keys keep the
    // defaults above. A colour is read as a colour value or a colour name.
    static BadgeColorRule fromSettings(const QSettings& settings);
};
