/*
 * Shows a content widget in a frameless tool window and keeps it placed at its point. A new look
 * or point, attaching, and a move or resize of the parent all lead to relayout(), which stores the
 * m_layout that paintEvent() draws from. The fades animate the window opacity; a fade-out may also
 * start m_orderOutTimer, which ends in orderOut(), while a fade-in stops it.
 */
#include "AttachedPopupWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

// Created on the first call and shared by the whole process, so observers can connect before any
// popup exists.
AttachedWindowWillOrderOutNotification& AttachedWindowWillOrderOutNotification::center()
{
    static AttachedWindowWillOrderOutNotification instance;
    return instance;
}

AttachedPopupWindow::AttachedPopupWindow(QWidget* view, const QPoint& point, QWidget* window,
                                         const AttachedPopupLook& look)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_view(view), m_window(window), m_point(point), m_look(look)
{
    setObjectName(QStringLiteral("attachedPopupWindow"));
    setAccessibleName(tr("Popup"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the popup must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (m_view)
        m_view->setParent(this);
    m_orderOutTimer.setSingleShot(true);
    connect(&m_orderOutTimer, &QTimer::timeout, this, &AttachedPopupWindow::orderOut);
    relayout();
}

AttachedPopupWindow::~AttachedPopupWindow()
{
    removeFromParentWindow();
}

void AttachedPopupWindow::setLook(const AttachedPopupLook& look)
{
    m_look = look;
    relayout();
}

void AttachedPopupWindow::setPoint(const QPoint& point, AttachedPopupSide side)
{
    m_point = point;
    m_look.side = side;
    relayout();
}

void AttachedPopupWindow::set_Window(QWidget* window)
{
    m_window = window;
}

void AttachedPopupWindow::addToParentWindow()
{
    if (!m_window)
        return;
    removeFromParentWindow();
    m_window->installEventFilter(this);
    m_attached = true;
    // Forces the native window to be created. Before that windowHandle() is null for a popup that
    // was never shown, and no transient parent could be set.
    winId();
    // The reference may be a child widget, but only a top-level window has the handle needed here,
    // hence window().
    if (QWindow* own = windowHandle(); own && m_window->window()->windowHandle())
        own->setTransientParent(m_window->window()->windowHandle());
    relayout();
}

void AttachedPopupWindow::removeFromParentWindow()
{
    if (!m_attached)
        return;
    m_attached = false;
    // The QPointer is null once the parent has been destroyed, and then there is no filter left to
    // remove.
    if (m_window)
        m_window->removeEventFilter(this);
    if (QWindow* own = windowHandle())
        own->setTransientParent(nullptr);
}

void AttachedPopupWindow::orderOut()
{
    // Stopping the timer keeps a direct call during a fade-out from being followed by a second
    // announcement when the delay ends.
    m_orderOutTimer.stop();
    emit willOrderOut(this);
    emit AttachedWindowWillOrderOutNotification::center().posted(this);
    hide();
}

void AttachedPopupWindow::fadeInAndOrderFront(bool orderFront)
{
    m_orderOutTimer.stop();
    // Set before show(), or the popup would flash at full opacity before the fade begins.
    setWindowOpacity(0);
    if (orderFront) {
        // An unattached popup gets no move events from the parent, so its place may be out of date
        // by now.
        relayout();
        show();
        raise();
    }
    animateOpacity(1);
}

void AttachedPopupWindow::fadeOutAndOrderOut(bool orderOut)
{
    // The extra 100 ms let the animation reach 0 before the window hides: 350 ms in all with the
    // default duration.
    if (orderOut)
        m_orderOutTimer.start(m_animationDuration + 100);
    animateOpacity(0);
}

void AttachedPopupWindow::animateOpacity(double to)
{
    if (!m_fade) {
        m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    }
    m_fade->stop();
    m_fade->setDuration(m_animationDuration);
    // Starts from the present opacity, so a fade-out that interrupts a fade-in at 0.6 runs from
    // 0.6 to 0 without a jump.
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(to);
    m_fade->start();
}

void AttachedPopupWindow::relayout()
{
    // Without a parent window the point is taken as global already.
    const QPoint global = m_window ? m_window->mapToGlobal(m_point) : m_point;
    QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // A widget without a layout can report a size hint of -1 x -1; expanding to the minimum size
    // brings it back to at least 0.
    const QSize content = m_view ? m_view->sizeHint().expandedTo(m_view->minimumSize()) : QSize();
    m_layout = AttachedPopupGeometry::layout(content, global, m_look, room);
    setGeometry(m_layout.frame);
    if (m_view)
        m_view->setGeometry(m_layout.contentRect);
    // Cut to the outline: without a compositing window manager the transparent corners and the
    // room beside the arrow would show black.
    const QPainterPath outline = AttachedPopupGeometry::outline(m_layout, m_look);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    update();
}

bool AttachedPopupWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        relayout();
    // The event is only observed and still reaches the parent window.
    return QWidget::eventFilter(watched, event);
}

void AttachedPopupWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = AttachedPopupGeometry::outline(m_layout, m_look);
    painter.fillPath(outline, m_look.backgroundColor);
    if (m_look.borderWidth > 0) {
        painter.setPen(QPen(m_look.borderColor, m_look.borderWidth));
        painter.drawPath(outline);
    }
}
