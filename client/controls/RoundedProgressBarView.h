#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

// A progress bar drawn with paths only: a ground, an outer border, a padding, a border around
// the filled part and the filled part, all with half-circle ends when rounded corners are on.
// The value is a share of the inner width: above 1 it is not limited, below 0 it counts as 0.
// An invalid colour draws nothing of its part.
class RoundedProgressBarView : public QWidget
{
    Q_OBJECT
public:
    struct Style
    {
        double barBorderWidth = 2.0;
        QColor barBorderColor = defaultBarColor();
        double barInnerBorderWidth = 0.0;
        QColor barInnerBorderColor;
        double barInnerPadding = 2.0;
        QColor barFillColor = QColor::fromRgbF(0.154f, 0.91f, 0.21f);
        QColor barBackgroundColor = defaultBarColor();
        int usesRoundedCorners = 1;
    };

    // One filled or stroked rounded rectangle.
    struct Shape
    {
        enum Kind
        {
            Fill,
            Stroke
        };
        Kind kind = Fill;
        QRectF rect;
        double radius = 0;
        double lineWidth = 0;
        QColor colour;
    };

    explicit RoundedProgressBarView(QWidget* parent = nullptr);

    static QColor defaultBarColor();
    // The shapes of a bar, in drawing order.
    static QList<Shape> shapes(const QRectF& bounds, const Style& style, double value);

    double value() const { return m_value; }
    void setValue(double value);
    const Style& style() const { return m_style; }

    double barBorderWidth() const { return m_style.barBorderWidth; }
    void setBarBorderWidth(double width);
    QColor barBorderColor() const { return m_style.barBorderColor; }
    void setBarBorderColor(const QColor& colour);
    double barInnerBorderWidth() const { return m_style.barInnerBorderWidth; }
    void setBarInnerBorderWidth(double width);
    QColor barInnerBorderColor() const { return m_style.barInnerBorderColor; }
    void setBarInnerBorderColor(const QColor& colour);
    double barInnerPadding() const { return m_style.barInnerPadding; }
    void setBarInnerPadding(double padding);
    QColor barFillColor() const { return m_style.barFillColor; }
    void setBarFillColor(const QColor& colour);
    QColor barBackgroundColor() const { return m_style.barBackgroundColor; }
    void setBarBackgroundColor(const QColor& colour);
    int usesRoundedCorners() const { return m_style.usesRoundedCorners; }
    void setUsesRoundedCorners(int rounded);

    QSize sizeHint() const override { return QSize(200, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    double m_value = 0.0;
};
