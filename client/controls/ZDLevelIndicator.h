#pragma once

#include <QPolygonF>
#include <QWidget>

// A level bar with a small white pointer at the current value.
class ZDLevelIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
public:
    explicit ZDLevelIndicator(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);

    QSize sizeHint() const override { return QSize(96, 16); }

    // The pointer's five corners: 5 wide, its flat base on the frame's top edge, its tip 7
    // from it, at value / maximum of the width (limited to 0 ... 1; 0 / 0 counts as 1).
    static QPolygonF pointer(const QRectF& frame, double value, double maximum);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0;
    double m_maximum = 1;
};
