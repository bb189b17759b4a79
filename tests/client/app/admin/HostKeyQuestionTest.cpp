#include "ClientWindowFixture.h"
#include "EventLoopWait.h"
#include "PlaceholderPanes.h"
#include "RecordingAccountSheet.h"
#include "ServerSettingsWindowController.h"
#include "SshPeer.h"
#include "StorageSettingsFields.h"
#include "ui_ServerSettingsWindowController.h"
#include "ui_StorageSettingsFields.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

// The program's storage test, as its composition installs it: an unknown SSH host key is put
// to the user in the host-key dialog, whose answer decides the test.
class HostKeyQuestionTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        if (const auto reason = peer.start())
            GTEST_SKIP() << qPrintable(*reason);
        // The known-hosts file of the user this test pretends to be.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // The program's administration windows; the other panes placeholders.
        client = makeClient({.sidebar = PlaceholderPanes::sidebar,
                             .taskList = PlaceholderPanes::taskList,
                             .calendar = PlaceholderPanes::calendar,
                             .commands = PlaceholderPanes::commands,
                             .accountSheet = &sheet});
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("serverSettingsWindow"))
                window = qobject_cast<ServerSettingsWindowController*>(widget);
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        client.reset();
        if (!m_oldHome.isNull())
            qputenv("HOME", m_oldHome);
        ClientWindowFixture::TearDown();
    }

    // Presses the test button with the peer's settings; `answer` is the dialog button the user
    // presses. Gives the result line and how often the dialog came.
    QString testAnswering(const char* answer, int* asked)
    {
        window->show();
        window->showDocumentSettings();
        Ui::StorageSettingsFields& fields = window->ui().storageFields->ui();
        if (!fields.useDocumentButton->isChecked())
            clickBox(fields.useDocumentButton);
        clickBox(fields.ownServerButton);
        fields.ftpServerAddressField->setText(peer.serverUrl().host());
        fields.ftpServerPortField->setText(QString::number(peer.port()));
        fields.ftpServerLoginField->setText(peer.credential().user);
        fields.ftpServerPasswordField->setText(peer.credential().password);
        fields.ftpServerRemoteDirectoryField->setText(peer.scratchFolder());
        fields.ftpServerProtocolButton->setCurrentIndex(1);

        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || !dialog->isVisible() ||
                    dialog->objectName() != QLatin1String("HostKeyDialog"))
                    continue;
                if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(answer))) {
                    ++*asked;
                    button->click();
                }
            }
        });
        answerer.start(10);
        QTest::mouseClick(fields.ftpServerTestButton, Qt::LeftButton);
        return fields.ftpServerTestResultField->text();
    }

    SshPeer peer;
    QTemporaryDir home;
    RecordingAccountSheet sheet;
    std::unique_ptr<ZeltoClientAppDelegate> client;
    ServerSettingsWindowController* window = nullptr;

private:
    QByteArray m_oldHome;
};

TEST_F(HostKeyQuestionTest, TheUserDecidesAboutAnUnknownKey)
{
    int asked = 0;
    EXPECT_NE(testAnswering("refuseButton", &asked), QStringLiteral("The connection works."));
    EXPECT_EQ(asked, 1);

    asked = 0;
    EXPECT_EQ(testAnswering("trustAlwaysButton", &asked), QStringLiteral("The connection works."));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral(".ssh/known_hosts"))));

    // Trusted for good: not asked again.
    asked = 0;
    EXPECT_EQ(testAnswering("refuseButton", &asked), QStringLiteral("The connection works."));
    EXPECT_EQ(asked, 0);
}
