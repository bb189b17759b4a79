// ZeltoClient's windows and sheets as ZeltoClient composes them, logged in to a real server,
// each in the states people see: every text reads on what it is drawn on (TextContrastAudit).

#include "AdministrationAreaFactory.h"
#include "CalendarAreaFactory.h"
#include "ClientMainWindow.h"
#include "ClientPanesFactory.h"
#include "ClientSession.h"
#include "ClientTestDocuments.h"
#include "ClientWindowFixture.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "PropertyListCoder.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskCommands.h"
#include "TaskListArea.h"
#include "TaskViewsAreaFactory.h"
#include "TextContrastAudit.h"
#include "UserSheetAccountEditor.h"
#include "ZeltoSidebarArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <functional>

using namespace ClientTestDocuments;

namespace {

class ClientContrastTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        ClientWindowFixture::SetUp();
        addTeam();
        writeDocument();
        startServer();
        m_panes = std::make_unique<ClientPanesFactory>(areas, *clientSettings);
        m_taskViews = std::make_unique<TaskViewsAreaFactory>(*m_panes);
        m_administration = std::make_unique<AdministrationAreaFactory>(*m_taskViews, clientUploader,
                                                                       m_accountSheet);
        m_calendar = std::make_unique<CalendarAreaFactory>(*m_administration);
    }

    // ZeltoClient as main.cpp composes it.
    std::unique_ptr<ZeltoClientAppDelegate> makeProgram()
    {
        ZeltoClientAppDelegate::Environment environment;
        environment.settings = clientSettings.get();
        environment.uploader = &clientUploader;
        environment.alerts = &alerts;
        environment.keychain = &keychain;
        environment.areas = m_calendar.get();
        auto client = std::make_unique<ZeltoClientAppDelegate>(environment);
        client->window().resize(1180, 720);
        return client;
    }

    // A small team at work: dated, late, undated and done tasks, tags, comments; one empty
    // category.
    void writeDocument()
    {
        ZeltoDocument document;
        ZeltoUser* ann = addMember(document, kAnnEmail, QStringLiteral("Ann"));
        ZeltoUser* bob = addMember(document, kBobEmail, QStringLiteral("Bob"));
        ZeltoCategory* launch = addCategory(document, QStringLiteral("Product launch"));
        addCategory(document, QStringLiteral("Website"));
        const QDateTime today = QDate::currentDate().startOfDay();
        addTask(document,
                TaskSpec()
                    .title(QStringLiteral("Send the press kit"))
                    .date(today.addDays(-3))
                    .priority(8),
                ann, launch);
        addTask(document, TaskSpec().title(QStringLiteral("Call the printer")).date(today), ann,
                launch);
        addTask(document,
                TaskSpec()
                    .title(QStringLiteral("Prepare the demo"))
                    .date(today.addDays(2))
                    .tags({QStringLiteral("demo")}),
                ann, launch);
        addTask(document, TaskSpec().title(QStringLiteral("Sign the lease")).done(true), ann,
                launch);
        addTask(document, TaskSpec().title(QStringLiteral("Translate the sheet")).noDueDate(true),
                bob, launch);
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
    }

    static void settle(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    // Every finding of the window, one line each.
    static QStringList audit(QWidget& window)
    {
        QStringList lines;
        for (const TextContrastAudit::Finding& finding : TextContrastAudit::check(window))
            lines.append(finding.toString());
        return lines;
    }

    // Selects the sidebar's row of that title.
    static void select(ZeltoClientAppDelegate& client, const QString& title)
    {
        auto& sidebar = static_cast<ZeltoSidebarArea&>(client.sidebar());
        const QList<SidebarItem>& rows = sidebar.pane().model()->items();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row].title == title)
                sidebar.selectRow(int(row));
        }
    }

    UserSheetAccountEditor m_accountSheet;
    std::unique_ptr<ClientPanesFactory> m_panes;
    std::unique_ptr<TaskViewsAreaFactory> m_taskViews;
    std::unique_ptr<AdministrationAreaFactory> m_administration;
    std::unique_ptr<CalendarAreaFactory> m_calendar;
};

TEST_F(ClientContrastTest, EveryWindowReads)
{
    auto client = makeProgram();
    client->applicationDidFinishLaunching();
    struct State
    {
        const char* name;
        std::function<QWidget*()> show;
    };
    const State states[] = {
        {"the connect sheet, disconnected",
         [&]() -> QWidget* {
             client->connection().showConnectSheet();
             return &client->connection().connectSheet();
         }},
        {"the main window, logged in",
         [&]() -> QWidget* {
             if (!logIn(*client, kAnnEmail, QStringLiteral("ann-pw")))
                 return nullptr;
             return &client->window();
         }},
        {"the main window, a task's information",
         [&]() -> QWidget* {
             select(*client, QStringLiteral("Product launch"));
             client->setTaskSelectionIndexSet({1});
             client->commands().showInfoForTask(client->taskList().taskAtRow(1));
             return &client->window();
         }},
        {"the main window, editing a task",
         [&]() -> QWidget* {
             client->commands().editSelectedTask();
             return &client->window();
         }},
        {"the main window, the calendar",
         [&]() -> QWidget* {
             client->switchTaskListView(1);
             return &client->window();
         }},
        {"the main window, an empty category",
         [&]() -> QWidget* {
             client->switchTaskListView(0);
             select(*client, QStringLiteral("Website"));
             return &client->window();
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        QWidget* window = state.show();
        ASSERT_NE(window, nullptr);
        settle(*window);
        QElapsedTimer timer;
        timer.start();
        const QStringList findings = audit(*window);
        if (qEnvironmentVariableIsSet("SHOTS"))
            window->grab().save(qEnvironmentVariable("SHOTS") + QStringLiteral("/") +
                                QString::fromLatin1(state.name).replace(u' ', u'_') +
                                QStringLiteral(".png"));
        std::printf("%s: %lld ms\n", state.name, timer.elapsed());
        EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    }
}

} // namespace
