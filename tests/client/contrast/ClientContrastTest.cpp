// ZeltoClient's windows and sheets as ZeltoClient composes them, logged in to a real server,
// each in the states people see: every text reads on what it is drawn on (TextContrastAudit).
//
// | window                        | states                                                        |
// |-------------------------------|---------------------------------------------------------------|
// | main window                   | disconnected; logged in; a task's information; editing a task |
// |                               | (its due date panel open); the calendar; an empty category    |
// | connect sheet                 | empty fields with placeholders, Connect disabled              |
// | server list, reset password   | as they open                                                  |
// | about window, an alert        | as they open                                                  |
// | category sheet, user sheet    | a new category; a new account with its rights                 |
// | member card, quick search     | beside the sidebar; results under the search field            |
// | Korvel import dialog          | as it opens                                                   |
// | setup assistant               | every page; the result, done and refused                      |
// | server settings               | accounts, documents, mail                                     |
// | host-key dialog, update window| an unknown key; a download halfway                            |

#include "AdminPasswordWindow.h"
#include "BonjourServerList.h"
#include "CategoryInspectorViewController.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ClientTestDocuments.h"
#include "ClientWindowFixture.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "HostKeyDialog.h"
#include "KorvelImportDialog.h"
#include "PropertyListCoder.h"
#include "QuickSearchController.h"
#include "QuickSearchPanel.h"
#include "ServerSettingsWindowController.h"
#include "ServerSetupAssistantWindowController.h"
#include "SheetWindow.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskCommands.h"
#include "TaskCommandsArea.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskListArea.h"
#include "TextContrastAudit.h"
#include "ui_ServerSetupAssistantWindowController.h"
#include "ui_ZDAutoUpdater.h"
#include "UserInfoViewController.h"
#include "UserInspectorViewController.h"
#include "ZDCalendarPanel.h"
#include "ZDCalendarPanelPopover.h"
#include "ZeltoOutlineView.h"
#include "ZeltoSidebarArea.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ClientTestDocuments;

namespace {

// One window in one state: how to get there, and the window to look at (none: the way there
// failed).
struct State
{
    const char* name;
    std::function<QWidget*()> show;
};

class ClientContrastTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addTeam();
        writeDocument();
        // Attached documents on: the editor and the palette show their lists.
        QVariantMap storage = uploader().info();
        storage.insert(QStringLiteral("enableDocumentFiles"), true);
        uploader().setInfo(storage);
        startServer();
        // Every pane the program's own, as main.cpp composes it.
        client = makeClient(ClientComposition::StandIns{});
        client->window().resize(1180, 720);
        client->applicationDidFinishLaunching();
    }

    void TearDown() override
    {
        client.reset();
        ClientWindowFixture::TearDown();
    }

    // A small team at work: dated, late, undated and done tasks, tags, comments, attached
    // documents, notes; one empty category.
    void writeDocument()
    {
        ZeltoDocument document;
        ZeltoUser* ann = addMember(document, kAnnEmail, QStringLiteral("Ann"));
        ZeltoUser* bob = addMember(document, kBobEmail, QStringLiteral("Bob"));
        ZeltoCategory* launch = addCategory(document, QStringLiteral("Product launch"));
        addCategory(document, QStringLiteral("Website"));
        const QDateTime today = QDate::currentDate().startOfDay();
        ZeltoTask* demo = addTask(document,
                                  TaskSpec()
                                      .title(QStringLiteral("Prepare the demo"))
                                      .date(today.addDays(2).addSecs(9 * 3600))
                                      .priority(7)
                                      .tags({QStringLiteral("demo")}),
                                  ann, launch);
        demo->setNoDueTime(false);
        demo->setDescription(QStringLiteral("Two minutes on the new board, then questions."));
        demo->addDocumentFile(QStringLiteral("1b2c_Script.pdf"));
        demo->addDocumentFile(QStringLiteral("3d4e_Board.png"));
        demo->attributes().insert(kZeltoTaskCreationDateAttribute, today.addDays(-4));
        demo->attributes().insert(kZeltoTaskCreationUserAttribute, ann->ID());
        demo->attributes().insert(kZeltoTaskModificationDateAttribute, today.addDays(-1));
        demo->attributes().insert(kZeltoTaskModificationUserAttribute, bob->ID());
        document.assignTaskToUser(demo, bob);
        for (const QString& text :
             {QStringLiteral("Do we have the board yet?"), QStringLiteral("It comes on Monday.")}) {
            auto comment = std::make_unique<ZeltoTaskComment>();
            comment->setID(nextID());
            comment->setTaskID(demo->ID());
            comment->setUserID(text.startsWith(u'D') ? ann->ID() : bob->ID());
            comment->setDate(QDateTime::currentDateTime().addSecs(-600));
            comment->setText(text);
            document.commentTaskWithComment(demo, std::move(comment));
        }
        addTask(document,
                TaskSpec()
                    .title(QStringLiteral("Send the press kit"))
                    .date(today.addDays(-3))
                    .priority(9),
                ann, launch);
        addTask(document,
                TaskSpec().title(QStringLiteral("Call the printer")).date(today).priority(3), ann,
                launch);
        addTask(document, TaskSpec().title(QStringLiteral("Sign the lease")).done(true), ann,
                launch);
        addTask(document, TaskSpec().title(QStringLiteral("Translate the sheet")).noDueDate(true),
                bob, launch);
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
    }

    // Selects the sidebar's row of that title.
    void select(const QString& title)
    {
        auto& sidebar = static_cast<ZeltoSidebarArea&>(client->sidebar());
        const QList<SidebarItem>& rows = sidebar.pane().model()->items();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row].title == title)
                sidebar.selectRow(int(row));
        }
    }

    int rowOf(const QString& title)
    {
        for (int row = 0; row < 100; ++row) {
            const ZeltoTask* task = client->taskList().taskAtRow(row);
            if (task && task->title() == title)
                return row;
        }
        return -1;
    }

    // Logged in as Ann with "Product launch" shown; false when the login failed.
    bool atWork()
    {
        if (!client->session().document() && !logIn(*client, kAnnEmail, QStringLiteral("ann-pw")))
            return false;
        select(QStringLiteral("Product launch"));
        return true;
    }

    TaskInspectorHost& inspector()
    {
        return static_cast<TaskCommandsArea&>(client->commands()).inspector();
    }

    template <typename Window> static Window* topLevel(const char* objectName)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(objectName))
                return qobject_cast<Window*>(widget);
        return nullptr;
    }

    // Looks at each state's window: shown, laid out, every text read against its ground.
    void auditEach(std::initializer_list<State> states)
    {
        for (const State& state : states) {
            SCOPED_TRACE(state.name);
            QWidget* window = state.show();
            ASSERT_NE(window, nullptr);
            QStringList findings;
            auditShown(*window, findings);
            if (qEnvironmentVariableIsSet("SHOTS"))
                window->grab().save(qEnvironmentVariable("SHOTS") + u'/' +
                                    QString::fromLatin1(state.name).replace(u' ', u'_') +
                                    QStringLiteral(".png"));
            EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
        }
    }

    static void auditShown(QWidget& window, QStringList& findings)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            findings.append(QStringLiteral("never shown"));
            return;
        }
        QApplication::processEvents();
        for (const TextContrastAudit::Finding& finding : TextContrastAudit::check(window))
            findings.append(finding.toString());
    }

    std::unique_ptr<ZeltoClientAppDelegate> client;
};

TEST_F(ClientContrastTest, TheMainWindowReadsInEveryState)
{
    auditEach({
        {"disconnected",
         [&]() -> QWidget* {
             return &client->window();
         }},
        {"logged in",
         [&]() -> QWidget* {
             return atWork() ? &client->window() : nullptr;
         }},
        {"a task's information",
         [&]() -> QWidget* {
             const int row = rowOf(QStringLiteral("Prepare the demo"));
             client->setTaskSelectionIndexSet({row});
             client->commands().showInfoForTask(client->taskList().taskAtRow(row));
             return &client->window();
         }},
        {"editing a task",
         [&]() -> QWidget* {
             client->commands().editSelectedTask();
             return client->commands().editedTaskID() ? &client->window() : nullptr;
         }},
        {"the calendar",
         [&]() -> QWidget* {
             client->switchTaskListView(1);
             return &client->window();
         }},
        {"an empty category",
         [&]() -> QWidget* {
             client->switchTaskListView(0);
             select(QStringLiteral("Website"));
             return &client->window();
         }},
    });
}

TEST_F(ClientContrastTest, TheSheetsAndSmallWindowsRead)
{
    auditEach({
        {"the connect sheet",
         [&]() -> QWidget* {
             client->connection().showConnectSheet();
             return &client->connection().connectSheet();
         }},
        {"the server list",
         [&]() -> QWidget* {
             client->connection().connectSheet().close();
             return &client->connection().bonjourServerList();
         }},
        {"the about window",
         [&]() -> QWidget* {
             client->connection().bonjourServerList().close();
             client->about();
             return topLevel<QDialog>("AboutWindow");
         }},
        {"the reset's password window",
         [&]() -> QWidget* {
             if (!atWork())
                 return nullptr;
             return &client->connection().adminPasswordWindow();
         }},
        {"the category sheet",
         [&]() -> QWidget* {
             client->connection().adminPasswordWindow().close();
             client->commands().addCategory();
             return CategoryInspectorViewController::sharedInstance().containerWindow();
         }},
        {"the Korvel import dialog",
         [&]() -> QWidget* {
             CategoryInspectorViewController::sharedInstance().containerWindow()->close();
             auto* dialog = new KorvelImportDialog(
                 {{QStringLiteral("Product launch"), 1}, {QStringLiteral("Website"), 2}},
                 &client->window());
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             return dialog;
         }},
        {"the host-key dialog",
         [&]() -> QWidget* {
             HostKey key;
             key.keyType = QStringLiteral("ssh-ed25519");
             key.fingerprint = QStringLiteral("SHA256:r0kD8AyG0ep5CjvnZSZzOtWz6VhG2vZf0X5r2mJb0Qw");
             key.match = HostKey::Match::Missing;
             auto* dialog = new HostKeyDialog(QStringLiteral("files.example.org"), 2222, key,
                                              &client->window());
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             return dialog;
         }},
        {"the update window",
         [&]() -> QWidget* {
             auto* window = new QDialog(&client->window());
             window->setAttribute(Qt::WA_DeleteOnClose);
             auto* ui = new Ui::ZDAutoUpdater;
             ui->setupUi(window);
             QObject::connect(window, &QObject::destroyed, [ui] { delete ui; });
             ui->downloadProgressIndicator->setRange(0, 100);
             ui->downloadProgressIndicator->setValue(40);
             ui->downloadInfoField->setText(QStringLiteral("3.1 MB of 7.8 MB, 1 minute left"));
             return window;
         }},
    });

    // An alert as MessageBoxAlertPresenter makes it (offscreen it only writes it out).
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Can't connect to server"),
                      QStringLiteral("Zelto couldn't connect to the server. Check the server IP "
                                     "address and port."),
                      QMessageBox::NoButton, &client->window());
    alert.setTextFormat(Qt::PlainText);
    alert.setDefaultButton(alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    auditEach({{"an alert", [&]() -> QWidget* {
                    return &alert;
                }}});
}

TEST_F(ClientContrastTest, ThePopupsRead)
{
    ASSERT_TRUE(atWork());
    auditEach({
        {"the member card",
         [&]() -> QWidget* {
             auto& sidebar = static_cast<ZeltoSidebarArea&>(client->sidebar());
             UserInfoViewController& card = UserInfoViewController::sharedInstance();
             card.setRepresentedUser(client->session().document()->userForEmail(kBobEmail));
             card.showAtPoint(QPoint(150, 200), sidebar.pane().outlineView()->viewport());
             return card.containerWindow();
         }},
        {"the quick search's results",
         [&]() -> QWidget* {
             UserInfoViewController::sharedInstance().hide();
             client->window().searchField().setText(QStringLiteral("the"));
             QWidget* panel = &client->quickSearch().searchResultPanel();
             return waitUntil([&] { return panel->isVisible(); }) ? panel : nullptr;
         }},
        {"the editor's date panel",
         [&]() -> QWidget* {
             client->quickSearch().searchResultPanel().hide();
             client->setTaskSelectionIndexSet({rowOf(QStringLiteral("Prepare the demo"))});
             client->commands().editSelectedTask();
             auto* due =
                 inspector().editor().findChild<QDateTimeEdit*>(QStringLiteral("dueDateField"));
             if (!due)
                 return nullptr;
             ZDCalendarPanel& panel = ZDCalendarPanel::sharedInstance();
             panel.showPopoverForView(due, due->dateTime(), nullptr);
             return panel.popoverWindow();
         }},
    });
}

TEST_F(ClientContrastTest, TheAdministrationWindowsRead)
{
    auto* assistant = topLevel<ServerSetupAssistantWindowController>("serverSetupAssistant");
    ASSERT_NE(assistant, nullptr);
    Ui::ServerSetupAssistantWindowController& page = assistant->ui();
    // Page by page as the user goes: Next from each.
    const auto next = [&]() -> QWidget* {
        const int before = page.tabView->currentIndex();
        assistant->next();
        return page.tabView->currentIndex() == before + 1 ? assistant : nullptr;
    };
    auditEach({
        {"the assistant's introduction",
         [&]() -> QWidget* {
             assistant->show();
             return assistant;
         }},
        {"the assistant's administrator",
         [&]() -> QWidget* {
             page.nameField->setText(QStringLiteral("Ann Admin"));
             page.emailField->setText(QStringLiteral("ann@example.com"));
             page.passwordField->setText(QStringLiteral("secret"));
             page.confirmPasswordField->setText(QStringLiteral("secret"));
             return next();
         }},
        {"the assistant's accounts", next},
        {"the assistant's documents", next},
        {"the assistant's mail", next},
        {"the assistant's result",
         [&]() -> QWidget* {
             assistant->finishWithSuccess();
             return assistant;
         }},
        {"the assistant's refusal",
         [&]() -> QWidget* {
             assistant->finishWithError(QStringLiteral("This server is already set up."));
             return assistant;
         }},
    });
    assistant->hide();

    ASSERT_TRUE(atWork());
    client->window().findChild<QAction*>(QStringLiteral("serverSettingsAction"))->trigger();
    auto* settings = topLevel<ServerSettingsWindowController>("serverSettingsWindow");
    ASSERT_NE(settings, nullptr);
    auditEach({
        {"the settings' accounts",
         [&]() -> QWidget* {
             return settings;
         }},
        {"the settings' documents",
         [&]() -> QWidget* {
             settings->showDocumentSettings();
             return settings;
         }},
        {"the settings' mail",
         [&]() -> QWidget* {
             settings->showSMTPSettings();
             return settings;
         }},
        {"the user sheet",
         [&]() -> QWidget* {
             settings->userManagerAddUser();
             return UserInspectorViewController::sharedInstance().containerWindow();
         }},
    });
}

} // namespace
