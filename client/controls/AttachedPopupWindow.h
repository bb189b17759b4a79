#pragma once

#include "AttachedPopupGeometry.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;

// A frameless window with an arrow that points at a spot in a parent window, painted by
// itself. While it is attached to its parent it follows the parent's moves and stays above it.
// Main thread only.
class AttachedPopupWindow : public QWidget
{
    Q_OBJECT
public:
    // `view` becomes the popup's content (reparented, owned by the popup); `point` is in the
    // coordinates of `window`, which is only referred to (set_Window) until addToParentWindow.
    AttachedPopupWindow(QWidget* view, const QPoint& point, QWidget* window,
                        const AttachedPopupLook& look = AttachedPopupLook());
    ~AttachedPopupWindow() override;

    QWidget* view() const { return m_view; }
    const AttachedPopupLook& look() const { return m_look; }
    void setLook(const AttachedPopupLook& look);

    // Points at `point` (in the parent window's coordinates) from `side`.
    void setPoint(const QPoint& point, AttachedPopupSide side = AttachedPopupSide::Automatic);
    QPoint point() const { return m_point; }
    const AttachedPopupGeometry::Layout& currentLayout() const { return m_layout; }

    // Replaces the parent-window reference and does nothing else; none detaches.
    void set_Window(QWidget* window);
    QWidget* parentWindowReference() const { return m_window; }
    // Joins the referred window: follows its moves and stays above it.
    void addToParentWindow();
    void removeFromParentWindow();
    bool isAttachedToParent() const { return m_attached; }

    // Tells the popup's and the application-wide observers, then hides. Every order-out,
    // the delayed one of a fade-out included, passes here.
    void orderOut();
    // Opacity 0, shown and raised when asked, then animated to 1. Cancels a pending order-out.
    void fadeInAndOrderFront(bool orderFront);
    // Animated to opacity 0; when asked, ordered out once the fade and 0.1 s more have passed.
    void fadeOutAndOrderOut(bool orderOut);
    bool isOrderOutPending() const { return m_orderOutTimer.isActive(); }

    // The duration of the fades, 250 ms unless set.
    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int milliseconds) { m_animationDuration = milliseconds; }

signals:
    // Just before the popup orders out, while it is still on screen.
    void willOrderOut(AttachedPopupWindow* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void animateOpacity(double to);

    QWidget* m_view;
    QPointer<QWidget> m_window;
    QPoint m_point;
    AttachedPopupLook m_look;
    AttachedPopupGeometry::Layout m_layout{};
    bool m_attached = false;
    int m_animationDuration = 250;
    QTimer m_orderOutTimer;
    QPropertyAnimation* m_fade = nullptr;
};

// The application-wide notice that a popup is about to order out, for observers that watch
// every popup (the date picker closes itself on it).
class AttachedWindowWillOrderOutNotification : public QObject
{
    Q_OBJECT
public:
    static AttachedWindowWillOrderOutNotification& center();

signals:
    void posted(AttachedPopupWindow* window);

private:
    AttachedWindowWillOrderOutNotification() = default;
};
