#pragma once

#include <QLinearGradient>
#include <QWidget>

// A light grey panel: light at the top, darker at the bottom.
class GradientBox : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    static QLinearGradient gradient(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
