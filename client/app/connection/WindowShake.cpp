/*
 * Animates the window's position through left and right offsets, and ends where it began.
 */
#include "WindowShake.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace WindowShake {

void shake(QWidget& window)
{
    const QPoint origin = window.pos();
    auto* animation = new QPropertyAnimation(&window, "pos", &window);
    animation->setObjectName(QStringLiteral("windowShake"));
    animation->setDuration(400);
    constexpr int kShakes = 3;
    constexpr int kSteps = kShakes * 2;
    animation->setStartValue(origin);
    for (int step = 0; step < kSteps; ++step) {
        const int offset = step % 2 == 0 ? -10 : 10;
        // With six steps the offsets fall at 1/7 to 6/7 of the duration, which leaves 0 and 1 to
        // the origin.
        animation->setKeyValueAt(double(step + 1) / (kSteps + 1), origin + QPoint(offset, 0));
    }
    animation->setEndValue(origin);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace WindowShake
