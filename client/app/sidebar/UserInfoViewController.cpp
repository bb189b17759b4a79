/*
 * Fills the member card, shows it in a popup attached to the sidebar's window and takes it down
 * again. Hiding clears the member, so setRepresentedUser is needed again for each showing.
 * showAtPoint forbids hiding; once setCanHide(true) has been called, the card goes either at once
 * or when the background view reports the pointer leaving.
 */
#include "UserInfoViewController.h"

#include "AttachedPopupWindow.h"
#include "Base64StringToNSImage.h"
#include "ControlImages.h"
#include "ImageResize.h"
#include "Localization.h"
#include "ui_UserInfoViewController.h"
#include "UserInfoBackgroundView.h"
#include "ZeltoUser.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>

// m_view is a plain pointer to the view that m_ownedView owns at first, and it stays in use after
// the ownership has moved to the popup. It relies on m_ownedView being declared before it.
UserInfoViewController::UserInfoViewController()
    : m_ownedView(std::make_unique<UserInfoBackgroundView>()), m_view(m_ownedView.get()),
      m_ui(std::make_unique<Ui::UserInfoViewController>()),
      m_pointer([] { return QCursor::pos(); }),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_ui->setupUi(m_view);
    m_view->setObjectName(QStringLiteral("userInfoView"));
    m_ui->emailToken->setObjectName(QStringLiteral("emailToken"));
    connect(m_view, &UserInfoBackgroundView::mouseEntered, this,
            &UserInfoViewController::mouseEntered);
    connect(m_view, &UserInfoBackgroundView::mouseExited, this,
            &UserInfoViewController::mouseExited);
    connect(m_ui->emailToken, &QToolButton::pressed, this, [this] {
        const std::unique_ptr<QMenu> menu = makeEmailMenu();
        // Opens the menu just below the token and waits until it closes; the menu is destroyed
        // when the handler ends.
        menu->exec(m_ui->emailToken->mapToGlobal(QPoint(0, m_ui->emailToken->height())));
    });
}

// Defined here because the unique pointers need the complete types of the popup and the form to
// delete them.
UserInfoViewController::~UserInfoViewController() = default;

UserInfoViewController& UserInfoViewController::sharedInstance()
{
    // Created on first use and never deleted, so its widgets are not torn down during static
    // destruction, after the application object has gone.
    static UserInfoViewController* instance = new UserInfoViewController;
    return *instance;
}

QWidget* UserInfoViewController::view() const
{
    return m_view;
}

// Copies the values out of the user and keeps no pointer to it. A null user empties the card and
// sets the identifier to 0.
void UserInfoViewController::setRepresentedUser(const ZeltoUser* user)
{
    m_representedUserID = user ? user->ID() : 0;
    m_email = user ? user->email() : QString();
    m_ui->nameLabel->setText(user ? user->name() : QString());
    QFont bold = m_ui->nameLabel->font();
    bold.setBold(true);
    m_ui->nameLabel->setFont(bold);
    m_ui->emailToken->setText(m_email);
    // Named as it shows, with what it is.
    m_ui->emailToken->setAccessibleName(
        Localization::localizedFormat(QStringLiteral("E-mail %@"), {m_email}));
    QImage avatar = user ? Base64StringToNSImage::transformedValue(user->iconBase64()) : QImage();
    // Covers both no user and an icon that yields no image, so the round picture is never built
    // from a null image.
    if (avatar.isNull())
        avatar = ControlImages::image(QStringLiteral("icon_team"), QSize(48, 48));
    m_ui->imageView->setPixmap(
        QPixmap::fromImage(ImageResize::roundedImageWithSize(avatar, QSize(56, 56))));
}

void UserInfoViewController::showAtPoint(const QPoint& point, QWidget* view)
{
    if (!view || !view->isVisible())
        return;
    QWidget* window = view->window();
    const QPoint inWindow = view->mapTo(window, point);
    // The card's view lives in its window from the first show on, so the window is kept.
    if (!m_containerWindow) {
        m_view->adjustSize();
        // The view is released to the popup here, which happens once; later showings reuse the
        // same popup.
        m_containerWindow = std::make_unique<AttachedPopupWindow>(
            m_ownedView.release(), inWindow, window,
            AttachedPopupLook::client(AttachedPopupLook::Background::Control));
        m_containerWindow->setObjectName(QStringLiteral("memberCardWindow"));
        m_containerWindow->setAccessibleName(tr("Member card"));
    }
    // Set on every showing, because hide() detaches the popup and the next view may be in another
    // window.
    m_containerWindow->set_Window(window);
    // A popup over a window that stays on top needs the same flag, or it could end up beneath it.
    // Qt hides a widget when its flags change, so this comes before the fade-in.
    if (window->windowFlags() & Qt::WindowStaysOnTopHint)
        m_containerWindow->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_containerWindow->setPoint(inWindow, AttachedPopupSide::Automatic);
    m_containerWindow->addToParentWindow();
    m_containerWindow->fadeInAndOrderFront(true);
    m_visible = true;
    m_mouseInside = false;
    // Holds the card open while the pointer is still on its way from the sidebar row.
    setCanHide(false);
}

void UserInfoViewController::hide()
{
    if (!m_containerWindow || !m_containerWindow->parentWindowReference())
        return;
    m_containerWindow->removeFromParentWindow();
    m_containerWindow->set_Window(nullptr);
    m_containerWindow->fadeOutAndOrderOut(true);
    m_visible = false;
    // Also empties m_email, so mailTo does nothing once the card is hidden.
    setRepresentedUser(nullptr);
}

void UserInfoViewController::setCanHide(bool canHide)
{
    m_canHide = canHide;
    if (!canHide)
        return;
    // A pointer already outside will cause no further exit event, so the card has to be hidden
    // here. With the pointer inside, mouseExited does it later.
    if (!m_containerWindow || !m_containerWindow->frameGeometry().contains(m_pointer()))
        hide();
}

void UserInfoViewController::setPointerPosition(std::function<QPoint()> position)
{
    // Copied first and moved second, so that the card and its background view judge by the same
    // pointer position.
    m_pointer = position;
    m_view->setPointerPosition(std::move(position));
}

void UserInfoViewController::mouseEntered()
{
    m_mouseInside = true;
}

void UserInfoViewController::mouseExited()
{
    m_mouseInside = false;
    // While hiding is forbidden the exit is only recorded; setCanHide(true) then checks the
    // pointer itself.
    if (m_visible && m_canHide)
        hide();
}

std::unique_ptr<QMenu> UserInfoViewController::makeEmailMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("emailMenu"));
    QAction* copy = menu->addAction(QStringLiteral("Copy to Clipboard"));
    copy->setObjectName(QStringLiteral("copyEmailToPasteboardAction"));
    connect(copy, &QAction::triggered, this, &UserInfoViewController::copyEmailToPasteboard);
    QAction* mail = menu->addAction(QStringLiteral("New E-mail"));
    mail->setObjectName(QStringLiteral("mailToAction"));
    connect(mail, &QAction::triggered, this, &UserInfoViewController::mailTo);
    return menu;
}

void UserInfoViewController::copyEmailToPasteboard()
{
    QGuiApplication::clipboard()->setText(m_email);
}

// For example, "a?cc=b" becomes "mailto:a%3Fcc=b", a single odd address instead of a copy to b.
QUrl UserInfoViewController::mailtoUrl(const QString& email)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode encodes "?" and "#", so the address stays one recipient without headers.
    url.setPath(email, QUrl::DecodedMode);
    return url;
}

void UserInfoViewController::mailTo()
{
    if (!m_email.isEmpty())
        m_opener(mailtoUrl(m_email));
}
