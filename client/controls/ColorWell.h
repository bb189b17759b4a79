#pragma once

#include <QAbstractButton>
#include <QColor>

// A colour well: shows its colour and lets the user pick another with the colour dialog.
// Subclasses draw the well.
class ColorWell : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return QSize(24, 24); }

signals:
    void colorChanged(const QColor& color);

private:
    void chooseColor();

    QColor m_color = Qt::white;
};
