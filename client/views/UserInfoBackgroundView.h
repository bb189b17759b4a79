#pragma once

#include <QWidget>

// The member card's background: reports the pointer entering and leaving the card.
class UserInfoBackgroundView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
