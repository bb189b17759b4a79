#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>

class ZDCalendarPanelDelegate;
class ZDCalendarPanelPopover;
class ZDWindowFrameAnimation;

namespace Ui {
class ZDCalendarPanel;
}

// The client's one date panel: its date picker (a month calendar, and the time of day when
// asked for) is shown in an arrow popover pointing at the control that opened it, and every
// change the user makes there goes to the panel's delegate. The popover goes as soon as another
// window becomes the active one or another attached popup orders out. The panel itself never
// takes the focus. Main thread; the shared panel is made under a lock.
class ZDCalendarPanel : public QWidget
{
    Q_OBJECT
public:
    // The date-picker element flags: hour 0x04 and 0x08, second 0x02 (the time elements),
    // the date 0xe0.
    static constexpr int kTimeElements = 0x0e;
    static constexpr int kDateElements = 0xe0;
    static constexpr int kTimeElementsWidth = 139;

    static ZDCalendarPanel& sharedInstance();
    ~ZDCalendarPanel() override;

    // Widens the panel and its picker by 139 points when the time elements come, narrows them
    // when they go.
    void setDatePickerElements(int elements);
    int datePickerElements() const { return m_elements; }

    // Shows the picker, on `date`, in a popover pointing at the middle of `view`; the delegate
    // is observed, not owned.
    void showPopoverForView(QWidget* view, const QDateTime& date,
                            ZDCalendarPanelDelegate* delegate);
    void hidePopover();
    // The action of the picker: tells the delegate.
    void datePickerCallback();
    // Starts or stops the panel's growing from the sender's rectangle (5 seconds).
    void toggleMeshAnimation(QWidget* senderView);

    QWidget* datePicker() const;
    QDateTime date() const;
    void setDate(const QDateTime& date);
    ZDCalendarPanelPopover* popoverWindow() const { return m_popoverWindow.get(); }
    ZDCalendarPanelDelegate* delegate() const { return m_delegate; }
    ZDWindowFrameAnimation* meshAnimation() const { return m_meshAnimation.get(); }

    // A window became the active one, or an attached popup orders out.
    void windowWillOrderOut(QObject* window);

    bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }

protected:
    explicit ZDCalendarPanel(QWidget* parent = nullptr);

private:
    void takeDatePickerBack();

    std::unique_ptr<Ui::ZDCalendarPanel> m_ui;
    std::unique_ptr<ZDWindowFrameAnimation> m_meshAnimation;
    std::unique_ptr<ZDCalendarPanelPopover> m_popoverWindow;
    ZDCalendarPanelDelegate* m_delegate = nullptr;
    // Set when the delegate is an object that may go away first.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QDateTime m_date;
    int m_elements = kDateElements | kTimeElements;
    bool m_changingDate = false;
};
