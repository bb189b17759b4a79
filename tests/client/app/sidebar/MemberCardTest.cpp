/*
 * Drives the member card through a made-up pointer position and a URL opener that only records, so
 * neither the real mouse nor a mail program takes part. Each test sets a member, shows the card
 * against a window and then assigns the pointer before the call or event that makes the card look
 * at it. Assigning the pointer alone changes nothing. Hiding a visible card clears its member, so
 * showing it again needs the member set anew.
 */
#include "AttachedPopupWindow.h"
#include "ClientTestDocuments.h"
#include "UserInfoViewController.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

class MemberCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 300);
        window.show();
        // The lambda reads the field at each call, so a test moves the pointer by assigning it.
        card.setPointerPosition([this] { return pointer; });
        card.setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    ZeltoDocument document;
    ZeltoUser* zoe = addMember(document, "zoe@example.com", "Zoe");
    QWidget window;
    UserInfoViewController card;
    // Starts outside the card, so a test that wants the pointer over it has to say so.
    QPoint pointer{-100, -100};
    QList<QUrl> opened;
};

TEST_F(MemberCardTest, ShowsOnlyForAViewOnScreenAndHideClearsTheMember)
{
    QWidget hidden;
    card.setRepresentedUser(zoe);
    card.showAtPoint({10, 10}, &hidden);
    EXPECT_FALSE(card.isVisible());
    card.hide();
    EXPECT_EQ(card.representedUserID(), zoe->ID()) << "hiding a card never shown does nothing";

    card.showAtPoint({10, 10}, &window);
    ASSERT_TRUE(card.isVisible());
    // A card just shown refuses to hide by itself until setCanHide(true), while hide() closes it
    // regardless.
    EXPECT_FALSE(card.canHide());
    EXPECT_TRUE(card.containerWindow()->isVisible());
    card.hide();
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(card.representedUserID(), 0u);
}

TEST_F(MemberCardTest, AllowingHidingKeepsACardUnderThePointerUntilItLeaves)
{
    card.setRepresentedUser(zoe);
    card.showAtPoint({10, 10}, &window);
    pointer = card.containerWindow()->frameGeometry().center();
    // Allowing hiding checks the pointer at once: over the card it stays open and waits for the
    // leave event, elsewhere it closes straight away, as the second half shows.
    card.setCanHide(true);
    EXPECT_TRUE(card.isVisible());
    pointer = QPoint(-100, -100);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.view(), &leave);
    EXPECT_FALSE(card.isVisible());

    card.setRepresentedUser(zoe);
    card.showAtPoint({10, 10}, &window);
    pointer = QPoint(-100, -100);
    card.setCanHide(true);
    EXPECT_FALSE(card.isVisible());
}

TEST_F(MemberCardTest, LeavingTowardsTheArrowKeepsTheCardUntilTheTrackingAreaIsLeft)
{
    card.setRepresentedUser(zoe);
    card.showAtPoint({10, 10}, &window);
    pointer = card.containerWindow()->frameGeometry().center();
    card.setCanHide(true);
    ASSERT_TRUE(card.isVisible());

    // Out of the card's left edge, over the arrow: still inside.
    const QRect view(card.view()->mapToGlobal(QPoint(0, 0)), card.view()->size());
    // Ten pixels beyond the left edge still counts as inside, thirty does not.
    pointer = QPoint(view.left() - 10, view.center().y());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.view(), &leave);
    EXPECT_TRUE(card.isVisible());
    // Further left: out.
    pointer = QPoint(view.left() - 30, view.center().y());
    // Sent to the container window, since the pointer has already left the view within it.
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), QPointF(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(card.containerWindow(), &move);
    EXPECT_FALSE(card.isVisible());
}

TEST_F(MemberCardTest, EmailMenuCopiesAndOpensAnEncodedMailto)
{
    card.setRepresentedUser(zoe);
    const std::unique_ptr<QMenu> menu = card.makeEmailMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QString("Copy to Clipboard"));
    EXPECT_EQ(menu->actions()[1]->text(), QString("New E-mail"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("zoe@example.com"));
    menu->actions()[1]->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QString("mailto:zoe@example.com"));

    struct Case
    {
        QString email;
        QString url;
    };
    // A bare "?" would start the query of a mailto URL and turn "cc=" into a further recipient,
    // and "#" would start a fragment, so both must arrive as %3F and %23. Full encoding in the
    // comparison keeps the codes visible.
    const Case cases[] = {
        {"a?cc=evil@example.com", "mailto:a%3Fcc=evil@example.com"},
        {"b#x@example.com", "mailto:b%23x@example.com"},
        {"c d@example.com", "mailto:c%20d@example.com"},
        {"e\n@example.com", "mailto:e%0A@example.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserInfoViewController::mailtoUrl(c.email).toString(QUrl::FullyEncoded), c.url);
}

} // namespace
