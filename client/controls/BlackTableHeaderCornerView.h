#pragma once

#include <QColor>
#include <QWidget>

// The piece of a dark table's header above its vertical scroller.
class BlackTableHeaderCornerView : public QWidget
{
    Q_OBJECT
public:
    explicit BlackTableHeaderCornerView(QWidget* parent = nullptr);

    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_gridColor;
};
