#include "ZDCalendarPanel.h"

#include "AttachedPopupGeometry.h"
#include "LightPanePalette.h"
#include "ui_ZDCalendarPanel.h"
#include "ZDCalendarPanelDelegate.h"
#include "ZDCalendarPanelPopover.h"
#include "ZDWindowFrameAnimation.h"

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCharFormat>
#include <QWindow>

#include <atomic>

namespace {

constexpr double kAnimationSeconds = 5.0;

// Answers null for no window, as when the focus leaves the application, and for a window that
// belongs to no top-level widget.
QWidget* widgetOf(QWindow* window)
{
    if (!window)
        return nullptr;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

ZDCalendarPanel& ZDCalendarPanel::sharedInstance()
{
    static std::atomic<ZDCalendarPanel*> instance{nullptr};
    static QMutex lock;
    // Once the panel exists, this load avoids the lock; the second check, under the lock, keeps
    // two racing first callers from making two panels.
    if (ZDCalendarPanel* panel = instance.load())
        return *panel;
    QMutexLocker locker(&lock);
    if (!instance.load())
        // Kept for the life of the program.
        instance.store(new ZDCalendarPanel);
    return *instance.load();
}

ZDCalendarPanel::ZDCalendarPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus),
      m_ui(std::make_unique<Ui::ZDCalendarPanel>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("calendarPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A white panel with the light panes' dark texts; weekends in a red that reads on white
    // (the calendar's own red does not).
    setPalette(LightPanePalette::make(Qt::white));
    setAutoFillBackground(true);
    // The picker moves into the popover: it keeps its own colours there.
    datePicker()->setPalette(palette());
    QTextCharFormat weekend = m_ui->calendarWidget->weekdayTextFormat(Qt::Saturday);
    weekend.setForeground(QColor(170, 0, 0));
    for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        m_ui->calendarWidget->setWeekdayTextFormat(day, weekend);
    m_date = QDateTime(m_ui->calendarWidget->selectedDate(), m_ui->timeEdit->time());

    connect(&AttachedWindowWillOrderOutNotification::center(),
            &AttachedWindowWillOrderOutNotification::posted, this,
            [this](AttachedPopupWindow* window) { windowWillOrderOut(window); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (QWidget* widget = widgetOf(window))
            windowWillOrderOut(widget);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    hide();
            });
    const auto changed = [this] {
        if (m_changingDate)
            return;
        const QTime time = m_elements & kTimeElements ? m_ui->timeEdit->time() : m_date.time();
        // The date's own zone stays.
        m_date.setDate(m_ui->calendarWidget->selectedDate());
        m_date.setTime(time);
        datePickerCallback();
    };
    connect(m_ui->calendarWidget, &QCalendarWidget::selectionChanged, this, changed);
    connect(m_ui->timeEdit, &QTimeEdit::timeChanged, this, changed);
}

ZDCalendarPanel::~ZDCalendarPanel()
{
    // The popover member is destroyed after this body, so the picker has to leave it now; as the
    // panel's child it is then deleted with the panel.
    takeDatePickerBack();
}

QWidget* ZDCalendarPanel::datePicker() const
{
    return m_ui->datePicker;
}

QDateTime ZDCalendarPanel::date() const
{
    return m_date;
}

void ZDCalendarPanel::setDate(const QDateTime& date)
{
    m_date = date;
    // Both setters below can emit change signals; without the flag the first would overwrite
    // m_date with a half-updated value and tell the delegate of a change the user did not make.
    m_changingDate = true;
    m_ui->calendarWidget->setSelectedDate(date.date());
    m_ui->timeEdit->setTime(date.time());
    m_changingDate = false;
}

void ZDCalendarPanel::setDatePickerElements(int elements)
{
    const bool hadTime = m_elements & kTimeElements;
    const bool hasTime = elements & kTimeElements;
    // Only going between some and no time elements changes the width: 0xee to 0xe0 takes off 139,
    // while 0xec to 0xee just adds the seconds to the format.
    if (hadTime != hasTime) {
        const int change = hasTime ? kTimeElementsWidth : -kTimeElementsWidth;
        resize(width() + change, height());
        m_ui->timeEdit->setVisible(hasTime);
        m_ui->datePicker->resize(m_ui->datePicker->width() + change, m_ui->datePicker->height());
    }
    m_ui->timeEdit->setDisplayFormat(elements & 0x02 ? QStringLiteral("HH:mm:ss")
                                                     : QStringLiteral("HH:mm"));
    m_elements = elements;
}

void ZDCalendarPanel::takeDatePickerBack()
{
    if (m_ui->datePicker->parentWidget() == this)
        return;
    const QSize size = m_ui->datePicker->size();
    m_ui->datePicker->setParent(this);
    m_ui->datePicker->setGeometry(QRect(QPoint(0, 0), size));
    // Reparenting hides a widget, so it has to be shown again.
    m_ui->datePicker->show();
}

void ZDCalendarPanel::showPopoverForView(QWidget* view, const QDateTime& date,
                                         ZDCalendarPanelDelegate* delegate)
{
    if (!view)
        return;
    m_delegate = delegate;
    // A delegate that is also a QObject is watched through a QPointer. The flag tells a delegate
    // that has since been destroyed from one that never was a QObject, as the pointer is null in
    // both cases.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
    setDate(date);

    // The order matters: the old popover is destroyed only after the picker has left it.
    takeDatePickerBack();
    m_popoverWindow.reset();

    QWidget* window = view->window();
    // The middle of the view in window coordinates: a view of 100 by 20 at (40, 60) gives (90,
    // 70).
    const QPoint point = view->mapTo(window, QPoint(view->width() / 2, view->height() / 2));
    AttachedPopupLook look = AttachedPopupLook::client(AttachedPopupLook::Background::Control);
    look.backgroundColor = QColor::fromRgbF(1, 1, 1, 1);
    m_popoverWindow =
        std::make_unique<ZDCalendarPanelPopover>(m_ui->datePicker, point, window, look);
    m_popoverWindow->setObjectName(QStringLiteral("calendarPanelPopover"));
    m_popoverWindow->setAccessibleName(tr("Date"));
    m_ui->datePicker->show();
    m_popoverWindow->set_Window(window);
    m_popoverWindow->setPoint(point, AttachedPopupSide::Automatic);
    m_popoverWindow->addToParentWindow();
    m_popoverWindow->show();
    m_popoverWindow->raise();
    m_popoverWindow->activateWindow();
}

void ZDCalendarPanel::hidePopover()
{
    // Hiding keeps the popover object and leaves the picker in it; the next opening takes the
    // picker back and replaces the popover.
    if (!m_popoverWindow || !m_popoverWindow->isAttachedToParent())
        return;
    m_popoverWindow->removeFromParentWindow();
    m_popoverWindow->set_Window(nullptr);
    m_popoverWindow->orderOut();
}

void ZDCalendarPanel::windowWillOrderOut(QObject* window)
{
    if (isVisible() && window != this) {
        if (window && window == parentWidget()) {
            // The panel leaves its parent before closing; the flags are passed on because
            // setParent() without them would reset them.
            setParent(nullptr, windowFlags());
            close();
        }
        return;
    }
    // Showing the popover activates it, and that focus change arrives here too, so its own window
    // must not close it.
    if (m_popoverWindow && m_popoverWindow->isAttachedToParent() && window != m_popoverWindow.get())
        hidePopover();
}

void ZDCalendarPanel::datePickerCallback()
{
    if (!m_delegate || (m_delegateIsObject && !m_delegateObject))
        return;
    m_delegate->calendarPanelDateDidChange(*this);
}

void ZDCalendarPanel::toggleMeshAnimation(QWidget* senderView)
{
    // The start rectangle, in screen coordinates, comes from the first sender; later calls reuse
    // the animation and ignore their argument.
    if (!m_meshAnimation) {
        if (!senderView)
            return;
        const QRectF start(senderView->mapToGlobal(QPoint(0, 0)), QSizeF(senderView->size()));
        m_meshAnimation = std::make_unique<ZDWindowFrameAnimation>(this, start);
        m_meshAnimation->setDuration(kAnimationSeconds);
    }
    if (m_meshAnimation->isRunning())
        m_meshAnimation->stop();
    else
        m_meshAnimation->start();
}
