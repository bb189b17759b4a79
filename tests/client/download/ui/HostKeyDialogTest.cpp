/*
 * Drives the host-key dialog through its real widgets, found by object name, and compares what
 * comes back with what was pressed. The first two tests build HostKeyDialog directly and check its
 * texts, buttons, choice and result. The last goes through HostKeyQuestion from a second thread,
 * with a timer on the main thread playing the user. All of them get their key from keyOf, where
 * only the match state varies.
 */
#include "HostKeyDialog.h"
#include "HostKeyQuestion.h"

#include "EventLoopWait.h"

#include <QApplication>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

// The host-key question as the user sees it.

namespace {

HostKey keyOf(HostKey::Match match)
{
    HostKey key;
    key.match = match;
    key.keyType = QStringLiteral("ssh-ed25519");
    key.fingerprint = QStringLiteral("SHA256:r0kD8AyG0ep5CjvnZSZzOtWz6VhG2vZf0X5r2mJb0Qw");
    return key;
}

// The object names are part of what is tested: renaming a widget, or changing its class, fails
// here with the name in the message. EXPECT_NE is used because the ASSERT macros need a function
// returning void.
template <typename Widget> Widget* child(const QDialog& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST(HostKeyDialog, ShowsTheServerTheKeyTypeAndTheFingerprint)
{
    HostKeyDialog dialog(QStringLiteral("files.example.org"), 2222, keyOf(HostKey::Match::Missing));
    EXPECT_EQ(child<QLineEdit>(dialog, "hostField")->text(),
              QStringLiteral("files.example.org:2222"));
    EXPECT_EQ(child<QLineEdit>(dialog, "keyTypeField")->text(), QStringLiteral("ssh-ed25519"));
    EXPECT_EQ(child<QLineEdit>(dialog, "fingerprintField")->text(),
              keyOf(HostKey::Match::Missing).fingerprint);
    // A buddy ties the label to its field, so a shortcut in the label moves the focus there.
    for (const char* label : {"hostLabel", "keyTypeLabel", "fingerprintLabel"})
        EXPECT_NE(child<QLabel>(dialog, label)->buddy(), nullptr) << label;
    for (auto* widget : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(widget) || qobject_cast<QLineEdit*>(widget)) {
            EXPECT_FALSE(widget->accessibleName().isEmpty()) << qPrintable(widget->objectName());
        }
    }
    // Port 22 is left out of the host text, while 2222 above is appended as ":2222".
    HostKeyDialog standardPort(QStringLiteral("files.example.org"), 22,
                               keyOf(HostKey::Match::Missing));
    EXPECT_EQ(child<QLineEdit>(standardPort, "hostField")->text(),
              QStringLiteral("files.example.org"));
}

TEST(HostKeyDialog, OffersWhatThePolicyAllowsAndReturnsTheChoice)
{
    using Choice = HostKeyPolicy::Choice;
    // A changed key (Mismatch) may be trusted once but not for good, so its rows expect the third
    // button hidden and none of them presses it. Escape must count as a refusal in both states.
    const struct
    {
        HostKey::Match match;
        const char* button; // nullptr: Escape
        Choice choice;
        bool trustAlwaysShown;
    } cases[] = {
        {HostKey::Match::Missing, "refuseButton", Choice::Refuse, true},
        {HostKey::Match::Missing, "trustOnceButton", Choice::TrustOnce, true},
        {HostKey::Match::Missing, "trustAlwaysButton", Choice::TrustForGood, true},
        {HostKey::Match::Missing, nullptr, Choice::Refuse, true},
        {HostKey::Match::Mismatch, "refuseButton", Choice::Refuse, false},
        {HostKey::Match::Mismatch, "trustOnceButton", Choice::TrustOnce, false},
        {HostKey::Match::Mismatch, nullptr, Choice::Refuse, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        HostKeyDialog dialog(QStringLiteral("127.0.0.1"), 22, keyOf(c.match));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // isVisible() also depends on the dialog itself being shown, so this has to stand after
        // show() and before the click that closes it.
        EXPECT_EQ(child<QPushButton>(dialog, "trustAlwaysButton")->isVisible(), c.trustAlwaysShown);
        EXPECT_TRUE(child<QPushButton>(dialog, "refuseButton")->isDefault());
        if (c.button)
            QTest::mouseClick(child<QPushButton>(dialog, c.button), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.choice(), c.choice);
        // Both ways of trusting end as Accepted, so only choice() tells them apart.
        EXPECT_EQ(dialog.result(),
                  c.choice == Choice::Refuse ? QDialog::Rejected : QDialog::Accepted);
    }
}

TEST(HostKeyQuestion, AsksOnTheMainThreadWhicheverThreadTheQuestionComesFrom)
{
    const struct
    {
        HostKey::Match match;
        const char* button;
        AuthenticationChallenge::Answer answer;
    } cases[] = {
        {HostKey::Match::Missing, "trustAlwaysButton",
         AuthenticationChallenge::Answer::TrustPermanently},
        {HostKey::Match::Mismatch, "trustOnceButton",
         AuthenticationChallenge::Answer::TrustForThisConnection},
        {HostKey::Match::Mismatch, "refuseButton", AuthenticationChallenge::Answer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const auto challenge = AuthenticationChallenge::makeHostKey(
            {QStringLiteral("127.0.0.1"), 2222, QStringLiteral("ssh"), {}}, keyOf(c.match));
        QString shownHost;
        QTimer user; // answers the dialog once it is up
        user.setInterval(10);
        QObject::connect(&user, &QTimer::timeout, [&] {
            // There is no modal widget until the dialog has opened; those ticks return and the
            // timer tries again 10 ms later.
            auto* dialog = qobject_cast<HostKeyDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the click, so no later tick can press a button a second time.
            user.stop();
            shownHost = dialog->findChild<QLineEdit*>(QStringLiteral("hostField"))->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.button)),
                              Qt::LeftButton);
        });
        user.start();
        std::thread transfer([&] { HostKeyQuestion::asker(nullptr)(challenge); });
        // join() blocks the main thread, which is the one that has to show the dialog. The asker
        // must therefore return without waiting for the answer, or this would never finish.
        transfer.join();
        // The dialog and the timer do their work while this wait lets the main thread's events
        // run.
        ASSERT_TRUE(waitUntil([&] { return challenge->isAnswered(); }));
        EXPECT_EQ(challenge->answer(), c.answer);
        EXPECT_EQ(shownHost, QStringLiteral("127.0.0.1:2222"));
    }
}
