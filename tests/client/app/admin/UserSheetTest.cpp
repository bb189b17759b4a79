/*
 * Drives the client's user sheet from the assistant's accounts page: one entry is refused,
 * corrected and accepted, then reopened and given a new e-mail. The editor links the sheet to the
 * assistant, whose user list shows what was accepted. The steps build on one another, because
 * later ones retype the e-mail alone.
 */
#include "DocumentUploader.h"
#include "ServerSetupAssistantWindowController.h"
#include "SheetWindow.h"
#include "ui_ServerSetupAssistantWindowController.h"
#include "UserInspectorViewController.h"
#include "UserSheetAccountEditor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The accounts page through the client's own user sheet: typed, refused, confirmed.
namespace {

// Searches the whole widget subtree by object name and gives null when no widget of type T has
// that name.
template <typename T> T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

TEST(AccountsThroughTheUserSheet, TheSheetAddsRefusesAndRenames)
{
    DocumentUploader uploader{HostedStorageAccount{}};
    UserInspectorViewController inspector;
    QStringList alerts;
    inspector.setAlert([&](const QString& title, const QString&) { alerts.append(title); });
    UserSheetAccountEditor editor(&inspector);
    ServerSetupAssistantWindowController assistant(uploader, editor);
    assistant.show();
    assistant.ui().emailField->setText(QStringLiteral("zed@example.com"));

    // The field is emptied first because keyClicks adds to the text already there. A failed
    // ASSERT_TRUE leaves only this lambda, so the steps after it still run.
    const auto type = [&](const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(inspector, field);
        ASSERT_TRUE(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    QTest::mouseClick(assistant.ui().userAddButton, Qt::LeftButton);
    ASSERT_TRUE(inspector.containerWindow() && inspector.containerWindow()->isVisible());
    type("userNameField", QStringLiteral("Yan"));
    type("userEmailField", QStringLiteral("zed@example.com"));
    type("userPasswordField", QStringLiteral("yan-pw"));
    QTest::mouseClick(child<QPushButton>(inspector, "okButton"), Qt::LeftButton);
    // The administrator's own e-mail: refused, the sheet stays open.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(inspector.containerWindow()->isVisible());
    EXPECT_EQ(assistant.userList().count(), 0);

    // Name and password still stand in the sheet from the refused attempt, which the password
    // check below relies on.
    type("userEmailField", QStringLiteral("yan@example.com"));
    QTest::mouseClick(child<QPushButton>(inspector, "okButton"), Qt::LeftButton);
    EXPECT_FALSE(inspector.containerWindow()->isVisible());
    ASSERT_EQ(assistant.userList().count(), 1);
    EXPECT_EQ(assistant.userList().at(0).password(), QStringLiteral("yan-pw"));

    assistant.userEditRow(0);
    ASSERT_TRUE(inspector.containerWindow()->isVisible());
    EXPECT_EQ(child<QLineEdit>(inspector, "userPasswordField")->echoMode(), QLineEdit::Password);
    type("userEmailField", QStringLiteral("yannick@example.com"));
    QTest::mouseClick(child<QPushButton>(inspector, "okButton"), Qt::LeftButton);
    ASSERT_EQ(assistant.userList().count(), 1);
    EXPECT_EQ(assistant.userList().at(0).email(), QStringLiteral("yannick@example.com"));
    // The password typed before stays.
    EXPECT_EQ(assistant.userList().at(0).password(), QStringLiteral("yan-pw"));
}
