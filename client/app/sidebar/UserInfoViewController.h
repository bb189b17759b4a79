#pragma once

#include <QObject>
#include <QPoint>
#include <QUrl>

#include <functional>
#include <memory>

class AttachedPopupWindow;
class QMenu;
class UserInfoBackgroundView;
class ZeltoUser;
namespace Ui {
class UserInfoViewController;
}

// The read-only card of one team member (avatar, name, e-mail) in an attached popup beside
// the sidebar. The sidebar decides when it shows; the card hides itself when the pointer
// leaves it once hiding is allowed. One instance (sharedInstance); tests make their own.
class UserInfoViewController : public QObject
{
    Q_OBJECT
public:
    UserInfoViewController();
    ~UserInfoViewController() override;
    static UserInfoViewController& sharedInstance();

    // Shows the card pointing at `point` of `view`; nothing when the view is not shown.
    void showAtPoint(const QPoint& point, QWidget* view);
    // Nothing when the card is not attached to a window.
    void hide();

    bool canHide() const { return m_canHide; }
    // Allowing hiding hides the card at once when the pointer is outside it.
    void setCanHide(bool canHide);

    // The card shows the member's values as they were when it was set and keeps only the
    // member's identifier (0 for none): another member may delete the member at any moment.
    quint64 representedUserID() const { return m_representedUserID; }
    void setRepresentedUser(const ZeltoUser* user);

    bool isVisible() const { return m_visible; }
    bool mouseInside() const { return m_mouseInside; }
    AttachedPopupWindow* containerWindow() const { return m_containerWindow.get(); }
    QWidget* view() const;
    QString email() const { return m_email; }

    // The e-mail token's menu, made anew each time.
    std::unique_ptr<QMenu> makeEmailMenu();
    void copyEmailToPasteboard();
    void mailTo();
    // "mailto:" and the address, encoded so that nothing in it can add headers or recipients.
    static QUrl mailtoUrl(const QString& email);

    // For tests: where the pointer is (the cursor by default) and how a URL is opened.
    void setPointerPosition(std::function<QPoint()> position);
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

private:
    void mouseEntered();
    void mouseExited();

    std::unique_ptr<UserInfoBackgroundView> m_ownedView; // until a window holds it
    UserInfoBackgroundView* m_view = nullptr;
    std::unique_ptr<Ui::UserInfoViewController> m_ui;
    std::unique_ptr<AttachedPopupWindow> m_containerWindow;
    bool m_visible = false;
    bool m_mouseInside = false;
    bool m_canHide = true;
    quint64 m_representedUserID = 0;
    QString m_email;
    std::function<QPoint()> m_pointer;
    std::function<bool(const QUrl&)> m_opener;
};
