#pragma once

class QWidget;

// Shakes a window sideways (a wrong password): from its origin 10 pixels left and right three
// times and back, in 0.4 seconds.
namespace WindowShake {

void shake(QWidget& window);

} // namespace WindowShake
