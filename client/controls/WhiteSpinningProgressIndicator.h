#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// The busy indicator for dark grounds: twelve light spokes that turn by one step every 0.1
// seconds between startAnimation() and stopAnimation(). A stopped indicator keeps its last
// position and shows it only when it is displayed when stopped.
class WhiteSpinningProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit WhiteSpinningProgressIndicator(QWidget* parent = nullptr);

    // Phase of the turn, from 0 up to 1.
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    void setDisplayedWhenStopped(bool displayed);
    bool isAnimating() const;

    // One step of the turn; the timer calls it.
    void animTimerHandle();
    // Draws the spokes at a phase into a rectangle of the widget's coordinates.
    void customDrawInRect(QPainter& painter, const QRectF& rect, float value) const;
    // A picture of the indicator at a phase, the widget's size.
    QImage imageWithValue(float value) const;
    // The still picture at phase 0, made once.
    QImage image();

    QSize sizeHint() const override { return QSize(16, 16); }

public slots:
    // A second start while spinning changes nothing.
    void startAnimation();
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_animTimer = nullptr;
    QImage m_image;
    double m_value = 0;
    bool m_displayedWhenStopped = true;
};
