#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

// The member card's background: reports the pointer entering and leaving the card. Its
// tracking area reaches 20 points further left than the card, over the popup's arrow, so that a
// pointer coming from the sidebar row does not leave the card on its way in.
class UserInfoBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit UserInfoBackgroundView(QWidget* parent = nullptr);

    // In global coordinates.
    QRect trackingRect() const;
    // For tests: where the pointer is (the cursor by default).
    void setPointerPosition(std::function<QPoint()> position) { m_pointer = std::move(position); }

signals:
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWatching();

    std::function<QPoint()> m_pointer;
    // The pointer left the card but not yet its tracking area: the window is watched.
    QWidget* m_watched = nullptr;
    bool m_watchedTracked = false;
};
