#pragma once

#include "User.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class SheetWindow;
class UserInspectorDelegate;
namespace Ui {
class UserInspectorViewController;
}

// The sheet that edits one account: name, e-mail, password, the eight rights, the six
// notification settings and the avatar. Writes the account only on OK and reports to its
// delegate, which keeps and sends the accounts.
class UserInspectorViewController : public QWidget
{
    Q_OBJECT
public:
    static const QString kEmailNotUniqueTitle;
    static const QString kEmailNotUniqueText;

    // Shows an alert (title, informative text) and returns when it is dismissed.
    using Alert = std::function<void(const QString& title, const QString& text)>;
    // Asks for an image file; an empty path for none.
    using ImageChooser = std::function<QString()>;

    static UserInspectorViewController& sharedInstance();
    UserInspectorViewController();
    ~UserInspectorViewController() override;

    void setDelegate(UserInspectorDelegate* delegate) { m_delegate = delegate; }
    UserInspectorDelegate* delegate() const { return m_delegate; }
    void setEditedUser(const User& user);
    User& editedUser() { return m_editedUser; }
    void setIsNewUser(bool isNew);
    bool isNewUser() const { return m_isNewUser; }
    void setShowRights(bool show);
    bool showRights() const { return m_showRights; }

    void setAlert(Alert alert) { m_alert = std::move(alert); }
    void setImageChooser(ImageChooser chooser) { m_chooseImage = std::move(chooser); }

    void showForWindow(QWidget* window);
    SheetWindow* containerWindow() const { return m_containerWindow.get(); }

    void validateInspector();
    void cancelInspector();
    // Closes the sheet without telling the delegate.
    void dismiss();
    void userManagerChooseIcon();
    void userManagerClearIcon();
    // The image the icon view shows; null for none.
    const QImage& icon() const { return m_icon; }

private:
    void updateOkButton();
    void showIcon(const QImage& image);

    std::unique_ptr<Ui::UserInspectorViewController> m_ui;
    std::unique_ptr<SheetWindow> m_containerWindow;
    User m_editedUser;
    QImage m_icon;
    UserInspectorDelegate* m_delegate = nullptr;
    bool m_isNewUser = false;
    bool m_showRights = true;
    Alert m_alert;
    ImageChooser m_chooseImage;
};
