/*
 * Drives the category and user sheets through their own widgets and checks what reaches the
 * delegate. A test gives the sheet a recording delegate first and an object to edit second, then
 * types, clicks or calls validateInspector(), and reads the outcome from the delegate. A sheet has
 * to be shown with showForWindow() only where a test looks at its window or sends it mouse and key
 * events. The rule for the OK button and the line breaking of Base64 text are checked as plain
 * functions, with no widget involved.
 */
#include "AvatarText.h"
#include "Base64StringToNSImage.h"
#include "CategoryInspectorDelegate.h"
#include "CategoryInspectorViewController.h"
#include "UserInspectorDelegate.h"
#include "UserInspectorViewController.h"
#include "UserSheetRules.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "SheetWindow.h"
#include "ViewsFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Logs the outcome and the title in one list, so a test that compares the whole list also proves
// that no second call came.
struct RecordingCategoryDelegate : CategoryInspectorDelegate
{
    void categoryInspectorEndEditingCategory(CategoryInspectorViewController&,
                                             ZeltoCategory& category) override
    {
        events.append(QStringLiteral("ok ") + category.title());
    }
    void categoryInspectorCancelEditingCategory(CategoryInspectorViewController&,
                                                ZeltoCategory& category) override
    {
        events.append(QStringLiteral("cancel ") + category.title());
    }
    QStringList events;
};

struct RecordingUserDelegate : UserInspectorDelegate
{
    // Answers the sheet's question from a list: an address in taken is refused, and with the empty
    // default list every address passes.
    bool userInspectorCanValidateEmail(UserInspectorViewController&, const QString& email) override
    {
        return !taken.contains(email);
    }
    void userInspectorEndEditingUser(UserInspectorViewController&, User& user) override
    {
        ended = user;
    }
    void userInspectorCancelEditingUser(UserInspectorViewController&, User&) override
    {
        cancelled = true;
    }
    QStringList taken;
    // Stays empty until the sheet ends with OK, so a test can tell "never ended" from "ended with
    // this user".
    std::optional<User> ended;
    bool cancelled = false;
};

// Finds a descendant by type and object name together and gives null when either differs, so the
// names used here have to match those the widgets set.
template <typename T> T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

TEST(CategorySheet, OkNeedsANameAndReportsTheEditedCategory)
{
    CategoryInspectorViewController sheet;
    RecordingCategoryDelegate delegate;
    sheet.setDelegate(&delegate);
    // A new category has no title yet, which is why OK starts disabled below.
    sheet.setEditedCategory(std::make_unique<ZeltoCategory>());
    QWidget window;
    sheet.showForWindow(&window);
    auto* ok = child<QPushButton>(sheet, "okButton");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(child<QLineEdit>(sheet, "nameTextField"), QStringLiteral("G"));
    EXPECT_TRUE(ok->isEnabled());
    // The name is typed in two steps so that OK is seen to turn on after the first letter; "G" and
    // "arden" together give the "Garden" reported to the delegate.
    QTest::keyClicks(child<QLineEdit>(sheet, "nameTextField"), QStringLiteral("arden"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(delegate.events, QStringList{QStringLiteral("ok Garden")});
    EXPECT_EQ(sheet.editedCategory()->ID(), 0u);
    EXPECT_FALSE(sheet.containerWindow()->isVisible());

    // The same sheet takes a second category, this time one with an ID. The delegate still holds
    // the first event, so only the last one is compared.
    auto existing = std::make_unique<ZeltoCategory>(kWork);
    existing->setTitle(QStringLiteral("Work"));
    sheet.setEditedCategory(std::move(existing));
    sheet.showForWindow(&window);
    QTest::mouseClick(child<QPushButton>(sheet, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(delegate.events.last(), QStringLiteral("cancel Work"));
}

// Escape and the window's close button are the sheet's Cancel: the delegate hears of it (the
// main controller then ends a category's edit for everyone) and the sheet goes.
TEST(Sheets, EscapeAndTheCloseButtonCancelLikeTheCancelButton)
{
    enum class Way
    {
        Escape,
        CloseButton
    };
    for (const Way way : {Way::Escape, Way::CloseButton}) {
        SCOPED_TRACE(way == Way::Escape ? "Escape" : "close button");
        // Escape arrives as a key press on the sheet's window, the close button as a close() call;
        // both have to end in the same cancel.
        const auto dismiss = [way](SheetWindow& window) {
            if (way == Way::Escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.close();
        };
        QWidget parent;
        {
            CategoryInspectorViewController sheet;
            RecordingCategoryDelegate delegate;
            sheet.setDelegate(&delegate);
            auto category = std::make_unique<ZeltoCategory>(kWork);
            category->setTitle(QStringLiteral("Work"));
            sheet.setEditedCategory(std::move(category));
            sheet.showForWindow(&parent);
            ASSERT_TRUE(sheet.containerWindow()->isVisible());
            dismiss(*sheet.containerWindow());
            // Comparing the whole list shows that the cancel is reported once, not again when the
            // window hides.
            EXPECT_EQ(delegate.events, QStringList{QStringLiteral("cancel Work")});
            EXPECT_FALSE(sheet.containerWindow()->isVisible());
            // Shown again, it still works.
            sheet.showForWindow(&parent);
            EXPECT_TRUE(sheet.containerWindow()->isVisible());
        }
        {
            UserInspectorViewController sheet;
            RecordingUserDelegate delegate;
            sheet.setDelegate(&delegate);
            sheet.setEditedUser(annAccount());
            sheet.showForWindow(&parent);
            dismiss(*sheet.containerWindow());
            EXPECT_TRUE(delegate.cancelled);
            EXPECT_FALSE(delegate.ended);
            EXPECT_FALSE(sheet.containerWindow()->isVisible());
        }
    }
}

TEST(UserSheetRules, OkNeedsNameEmailAndForANewAccountAPassword)
{
    struct Case
    {
        const char* name;
        const char* email;
        const char* password;
        bool isNew;
        bool ok;
    };
    // The first two rows differ only in isNew: an existing account may leave the password empty, a
    // new one may not. The last two rows carry a password for an existing account, so only the
    // missing name or email can keep OK off.
    const Case cases[] = {
        {"Ann", "ann@example.com", "", false, true},
        {"Ann", "ann@example.com", "", true, false},
        {"Ann", "ann@example.com", "pw", true, true},
        {"", "ann@example.com", "pw", false, false},
        {"Ann", "", "pw", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << "/" << c.email << "/" << c.password);
        EXPECT_EQ(UserSheetRules::okEnabled(QString::fromLatin1(c.name),
                                            QString::fromLatin1(c.email),
                                            QString::fromLatin1(c.password), c.isNew),
                  c.ok);
    }
}

TEST(UserSheet, EveryBoxWritesItsOwnKey)
{
    // Each box on its own: exactly its key turns on, in rights or settings.
    for (const UserSheetRules::Box& box : UserSheetRules::boxes()) {
        SCOPED_TRACE(box.objectName);
        User user = annAccount();
        // All keys are set to false first, in the map each box belongs to, so nothing that
        // annAccount() brings along can make a check below pass.
        for (const UserSheetRules::Box& other : UserSheetRules::boxes())
            (other.isRight ? user.rights() : user.settings()).insert(other.key, false);
        UserInspectorViewController sheet;
        RecordingUserDelegate delegate;
        sheet.setDelegate(&delegate);
        sheet.setEditedUser(user);
        auto* check = child<QCheckBox>(sheet, box.objectName);
        ASSERT_TRUE(check);
        check->setChecked(true);
        // Validates without showing the sheet; the delegate receives the user with the box's key
        // written into it.
        sheet.validateInspector();
        ASSERT_TRUE(delegate.ended);
        for (const UserSheetRules::Box& other : UserSheetRules::boxes()) {
            const QVariantMap& values =
                other.isRight ? delegate.ended->rights() : delegate.ended->settings();
            // Comparing addresses picks out the one box that was ticked: its key must read true
            // and all others false. This needs boxes() to hand out the same table on each call.
            EXPECT_EQ(DictionaryValues::readBool(values, other.key), &other == &box)
                << other.objectName;
        }
    }
}

TEST(UserSheet, ARefusedEmailAlertsAndKeepsTheSheetOpen)
{
    UserInspectorViewController sheet;
    RecordingUserDelegate delegate;
    delegate.taken = {QStringLiteral("ann@example.com")};
    QStringList alerts;
    // Title and text are appended as a pair, so the comparison with two entries below also proves
    // that there was one alert only.
    sheet.setAlert([&](const QString& title, const QString& text) { alerts << title << text; });
    sheet.setDelegate(&delegate);
    User user = annAccount();
    // A known password lets the second half tell "left as it was" from "overwritten with nothing".
    user.setPassword(QStringLiteral("kept"));
    sheet.setEditedUser(user);
    QWidget window;
    sheet.showForWindow(&window);
    sheet.validateInspector();
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("User email must be unique"),
                                   QStringLiteral("This user already exists. You need to setup "
                                                  "users that will be able to connect to "
                                                  "ZeltoServer")}));
    EXPECT_FALSE(delegate.ended);
    EXPECT_TRUE(sheet.containerWindow()->isVisible());

    // The refusal left the sheet usable, so the same one is validated again once the address is
    // free. The cleared password field means "no change", not an empty password.
    delegate.taken.clear();
    child<QLineEdit>(sheet, "userPasswordField")->clear();
    sheet.validateInspector();
    ASSERT_TRUE(delegate.ended);
    EXPECT_EQ(delegate.ended->password(), QStringLiteral("kept")) << "an empty field keeps it";
}

TEST(UserSheet, TheAvatarIsStoredScaledOnlyWhenLargerAndRemovedWhenCleared)
{
    QTemporaryDir dir;
    struct Case
    {
        QSize size;
        QSize stored;
    };
    // The longer side is limited to 128 with the proportions kept: 400 by 200 shrinks by 128/400 =
    // 0.32 to 128 by 64. 48 by 40 already fits and must not be scaled up.
    const Case cases[] = {{{400, 200}, {128, 64}}, {{48, 40}, {48, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        QImage image(c.size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // Both rows write to the same path, so the second picture replaces the first.
        const QString path = dir.filePath(QStringLiteral("avatar.png"));
        ASSERT_TRUE(image.save(path));
        UserInspectorViewController sheet;
        RecordingUserDelegate delegate;
        sheet.setDelegate(&delegate);
        sheet.setEditedUser(annAccount());
        // Answers with the path directly, so choosing an icon needs no file dialog.
        sheet.setImageChooser([&] { return path; });
        sheet.userManagerChooseIcon();
        sheet.validateInspector();
        ASSERT_TRUE(delegate.ended);
        const QString text =
            DictionaryValues::readString(delegate.ended->attributes(), kUserAttributesBase64Icon);
        EXPECT_EQ(Base64StringToNSImage::transformedValue(text).size(), c.stored);

        // The result goes back in as the user to edit, now with an icon. Clearing it has to remove
        // the key itself; an empty text left under the key would fail the check.
        sheet.setEditedUser(*delegate.ended);
        sheet.userManagerClearIcon();
        sheet.validateInspector();
        EXPECT_FALSE(delegate.ended->attributes().contains(kUserAttributesBase64Icon));
    }
}

TEST(AvatarText, BreaksTheBase64TextEvery64CharactersButNotAtTheEnd)
{
    // Base64 turns 3 bytes into 4 characters, so 48 bytes fill exactly one line of 64 and no break
    // may follow. 49 bytes need 17 groups, or 68 characters: 64, then the two of the line break,
    // then 4.
    EXPECT_EQ(AvatarText::base64WithLineBreaks(QByteArray(48, 'x')).size(), 64);
    const QString longer = AvatarText::base64WithLineBreaks(QByteArray(49, 'x'));
    EXPECT_EQ(longer.size(), 64 + 2 + 4);
    EXPECT_EQ(longer.mid(64, 2), QStringLiteral("\r\n"));
    // QByteArray::fromBase64 skips characters outside the alphabet by default, so the line break
    // does not disturb decoding.
    EXPECT_EQ(QByteArray::fromBase64(longer.toLatin1()), QByteArray(49, 'x'));
}
