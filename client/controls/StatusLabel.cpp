/*
 * Passes new text to QLabel, then sends assistive tools the old and new text, doing neither when
 * the text is unchanged.
 */
#include "StatusLabel.h"

#include "AccessibleStatusLabel.h"

#include <QAccessible>

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    AccessibleStatusLabel::install();
}

void StatusLabel::setText(const QString& text)
{
    const QString before = QLabel::text();
    if (before == text)
        return;
    QLabel::setText(text);
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
}
