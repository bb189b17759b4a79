#pragma once

#include <QLinearGradient>
#include <QWidget>

// A near-white panel with a light grey line along its top and bottom edges.
class LightGradientBox : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The gradient covers all but the top and bottom point rows.
    static QRectF gradientRect(const QRectF& bounds);
    static QLinearGradient gradient(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
