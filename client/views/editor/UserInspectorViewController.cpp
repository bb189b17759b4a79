/*
 * Loads an account into form fields, keeps the OK button in step with them, and on OK copies the
 * fields back into its own copy of the account and hands that to the delegate. The delegate, the
 * account and whether it is new are to be set before the sheet is shown. The account copy and the
 * icon are the state shared by loading, choosing and saving. OK and Cancel both end the container
 * window before they call the delegate, while dismissing calls nobody.
 */
#include "UserInspectorViewController.h"

#include "AvatarText.h"
#include "Base64StringToNSImage.h"
#include "DictionaryValues.h"
#include "ImageResize.h"
#include "Localization.h"
#include "ProtocolConstants.h"
#include "SheetWindow.h"
#include "ui_UserInspectorViewController.h"
#include "UserInspectorDelegate.h"
#include "UserSheetRules.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>

using Localization::localizedString;

const QString UserInspectorViewController::kEmailNotUniqueTitle =
    QStringLiteral("User email must be unique");
const QString UserInspectorViewController::kEmailNotUniqueText =
    QStringLiteral("This user already exists. You need to setup users that will be able to "
                   "connect to ZeltoServer");

UserInspectorViewController& UserInspectorViewController::sharedInstance()
{
    // Created at the first call and never deleted, so no widget is destroyed during static
    // destruction at exit.
    static auto* instance = new UserInspectorViewController;
    return *instance;
}

UserInspectorViewController::UserInspectorViewController()
    : m_ui(std::make_unique<Ui::UserInspectorViewController>())
{
    m_ui->setupUi(this);
    for (QLineEdit* field : {m_ui->userNameField, m_ui->userEmailField, m_ui->userPasswordField})
        connect(field, &QLineEdit::textChanged, this, &UserInspectorViewController::updateOkButton);
    connect(m_ui->okButton, &QPushButton::clicked, this,
            &UserInspectorViewController::validateInspector);
    connect(m_ui->cancelButton, &QPushButton::clicked, this,
            &UserInspectorViewController::cancelInspector);
    connect(m_ui->chooseIconButton, &QPushButton::clicked, this,
            &UserInspectorViewController::userManagerChooseIcon);
    connect(m_ui->clearIconButton, &QPushButton::clicked, this,
            &UserInspectorViewController::userManagerClearIcon);
    m_alert = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok, this);
        box.setInformativeText(text);
        box.exec();
    };
    m_chooseImage = [this] {
        return QFileDialog::getOpenFileName(
            this, localizedString(QStringLiteral("Choose Image")), QString(),
            QStringLiteral("Images (*.jpg *.png *.gif *.tif *.tiff *.jpeg *.pdf *.bmp)"));
    };
    updateOkButton();
}

UserInspectorViewController::~UserInspectorViewController()
{
    // The members are destroyed after this body. A parent widget deletes its children, so this
    // widget must not still be a child of m_containerWindow when that goes, or it would be deleted
    // twice.
    if (m_containerWindow)
        setParent(nullptr);
}

void UserInspectorViewController::setEditedUser(const User& user)
{
    m_editedUser = user;
    m_ui->userNameField->setText(user.name());
    m_ui->userEmailField->setText(user.email());
    // Accounts from the server carry no password; one being set up shows the typed one.
    m_ui->userPasswordField->setText(user.password());
    for (const UserSheetRules::Box& box : UserSheetRules::boxes()) {
        // Each name in the table must match a check box of the form; here and in validateInspector
        // the found pointer is used directly.
        auto* check = findChild<QCheckBox*>(QString::fromLatin1(box.objectName));
        const QVariantMap& values = box.isRight ? user.rights() : user.settings();
        check->setChecked(DictionaryValues::readBool(values, box.key));
    }
    showIcon(Base64StringToNSImage::transformedValue(
        user.attributes().value(kUserAttributesBase64Icon)));
    m_ui->userNameField->setFocus();
    updateOkButton();
}

void UserInspectorViewController::setIsNewUser(bool isNew)
{
    m_isNewUser = isNew;
    updateOkButton();
}

void UserInspectorViewController::setShowRights(bool show)
{
    m_showRights = show;
    m_ui->rightsBox->setVisible(show);
}

void UserInspectorViewController::updateOkButton()
{
    m_ui->okButton->setEnabled(
        UserSheetRules::okEnabled(m_ui->userNameField->text(), m_ui->userEmailField->text(),
                                  m_ui->userPasswordField->text(), m_isNewUser));
}

void UserInspectorViewController::showIcon(const QImage& image)
{
    // Keeps the image as given, because validateInspector encodes m_icon and not the pixmap fitted
    // to the view.
    m_icon = image;
    if (image.isNull()) {
        m_ui->iconView->clear();
        return;
    }
    m_ui->iconView->setPixmap(QPixmap::fromImage(image).scaled(
        m_ui->iconView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void UserInspectorViewController::showForWindow(QWidget* window)
{
    // Built once and reused, so cancelRequested is connected a single time; a second connection
    // would cancel twice.
    if (!m_containerWindow) {
        m_containerWindow = std::make_unique<SheetWindow>(this);
        connect(m_containerWindow.get(), &SheetWindow::cancelRequested, this,
                &UserInspectorViewController::cancelInspector);
    }
    m_containerWindow->showFor(window);
    m_ui->userNameField->setFocus();
}

void UserInspectorViewController::validateInspector()
{
    // This method is public, so it can be reached without a click; the button's state stands for
    // the field rules.
    if (!m_ui->okButton->isEnabled())
        return;
    const QString email = m_ui->userEmailField->text();
    // Asked before anything is written: a refused e-mail leaves the account as it was and the
    // sheet open with its fields. Without a delegate the e-mail is accepted.
    if (m_delegate && !m_delegate->userInspectorCanValidateEmail(*this, email)) {
        m_alert(localizedString(kEmailNotUniqueTitle), localizedString(kEmailNotUniqueText));
        return;
    }
    m_editedUser.setName(m_ui->userNameField->text());
    m_editedUser.setEmail(email);
    // An empty field keeps the stored password; for a new account okEnabled has already required
    // one.
    if (!m_ui->userPasswordField->text().isEmpty())
        m_editedUser.setPassword(m_ui->userPasswordField->text());
    // Stores off as well as on, so each key of the table is present after OK.
    for (const UserSheetRules::Box& box : UserSheetRules::boxes()) {
        const bool on = findChild<QCheckBox*>(QString::fromLatin1(box.objectName))->isChecked();
        (box.isRight ? m_editedUser.rights() : m_editedUser.settings()).insert(box.key, on);
    }
    if (m_icon.isNull())
        m_editedUser.attributes().remove(kUserAttributesBase64Icon);
    else
        m_editedUser.attributes().insert(kUserAttributesBase64Icon, AvatarText::encode(m_icon));
    if (m_containerWindow)
        m_containerWindow->end();
    if (m_delegate)
        m_delegate->userInspectorEndEditingUser(*this, m_editedUser);
}

void UserInspectorViewController::cancelInspector()
{
    if (m_containerWindow)
        m_containerWindow->end();
    // The delegate gets the account without the typed values, as only validateInspector copies the
    // fields.
    if (m_delegate)
        m_delegate->userInspectorCancelEditingUser(*this, m_editedUser);
}

void UserInspectorViewController::dismiss()
{
    if (m_containerWindow)
        m_containerWindow->end();
}

void UserInspectorViewController::userManagerChooseIcon()
{
    // A missing chooser and an empty choice both give an empty path and keep the present icon.
    const QString path = m_chooseImage ? m_chooseImage() : QString();
    if (path.isEmpty())
        return;
    // An image that cannot be read leaves the icon view empty.
    showIcon(ImageResize::imageWithMaxSize(QImage(path),
                                           QSizeF(AvatarText::kMaxSide, AvatarText::kMaxSide)));
}

void UserInspectorViewController::userManagerClearIcon()
{
    showIcon(QImage());
}
