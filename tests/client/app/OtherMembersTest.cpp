// Two members' ZeltoClient windows on a real server: whatever the other member does to the
// object a window shows, the window neither crashes nor acts on an object its user did not
// pick, and every copy of the document stays the server's.

#include "CalendarView.h"
#include "CategoryInspectorViewController.h"
#include "Client.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ComparableDocument.h"
#include "DictionaryValues.h"
#include "EventLoopWait.h"
#include "FirstDifference.h"
#include "KorvelImportDialog.h"
#include "KorvelPackage.h"
#include "KorvelPackageController.h"
#include "MemberWindow.h"
#include "MessageConnection.h"
#include "NeededProgram.h"
#include "PrintCommand.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerFixture.h"
#include "ServerSettingsWindowController.h"
#include "SheetWindow.h"
#include "SidebarHoverCard.h"
#include "SidebarPane.h"
#include "TaskCommandsArea.h"
#include "TaskCommentViewController.h"
#include "TaskDocumentViewController.h"
#include "TaskInformationPalette.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskListView.h"
#include "TokenStrip.h"
#include "ui_ClientMainWindow.h"
#include "ui_KorvelImportDialog.h"
#include "ui_ServerSettingsWindowController.h"
#include "UserInfoViewController.h"
#include "ZeltoDocument.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace DictionaryValues;

namespace {

const QString kAnnPassword = QStringLiteral("ann-pw");
const QString kBobPassword = QStringLiteral("bob-pw");
// Only this name enters the seeded task; seed() writes no file under it.
const QString kStoredName = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF_plan.pdf");

// What the server received from one member: each request with its properties and body.
struct Arrival
{
    // The address the member had when watchTheServer() ran; a later change of e-mail does not
    // alter it.
    QString email;
    QString action;
    QMap<QString, QString> properties;
    // Empty when the request's body does not decode to a dictionary.
    QVariantMap body;
};

// The identifier a user command names: its task, category or comment's task; 0 for none.
quint64 targetOf(const QVariantMap& command)
{
    const QString name = command.value(QStringLiteral("command")).toString();
    const QVariant object = command.value(QStringLiteral("object"));
    // These commands carry the bare identifier as their object, not a dictionary, so it is read
    // directly.
    if (name == kZDZeltoProtocol_DeleteTask || name == kZDZeltoProtocol_StartTaskEditing ||
        name == kZDZeltoProtocol_DeleteCategory || name == kZDZeltoProtocol_UserReadTaskComment)
        return toUInt64(object);
    // A comment is filed under its task: the dictionary's "taskID" is read, not an identifier of
    // the comment itself. A comment on Task 1 thus counts as a command naming Task 1.
    if (name == kZDZeltoProtocol_CommentTask)
        return readUInt64(toMap(object), QStringLiteral("taskID"));
    return readUInt64(toMap(object), QStringLiteral("ID"));
}

// Ann and Bob are administrators, Carl a member. "Work" holds a task due today, three due
// later (in that order) and, in "Home", one more; the first task due later has notes and a
// stored document.
class OtherMembersFixture : public ServerFixture
{
public:
    void SetUp() override
    {
        // The order matters. seed() makes one document member per account, so the accounts come
        // first, and it writes the document file before the server starts. watchTheServer()
        // connects only to clients that have a user, so both logins have to be complete by then;
        // it comes last, which keeps the requests of the login out of `arrivals`.
        ServerFixture::SetUp();
        addAccount(QStringLiteral("Ann"), kAnnEmail, kAnnPassword, true);
        addAccount(QStringLiteral("Bob"), kBobEmail, kBobPassword, true);
        addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
        seed();
        startServer();
        ann = std::make_unique<MemberWindow>(server().port(), kAnnEmail, kAnnPassword);
        bob = std::make_unique<MemberWindow>(server().port(), kBobEmail, kBobPassword);
        ASSERT_TRUE(ann->waitForLogin());
        ASSERT_TRUE(bob->waitForLogin());
        // Both windows start on the "Work" list. clickTask() and bobDeletesTask() look for rows in
        // the list being shown, so without this they might not find the seeded tasks.
        for (MemberWindow* member : {ann.get(), bob.get()}) {
            member->delegate().window().show();
            member->selectSidebarRow(QStringLiteral("Work"));
        }
        watchTheServer();
    }
    void TearDown() override
    {
        // The windows are clients of the fixture's server, so they go before the base class takes
        // it down.
        ann.reset();
        bob.reset();
        ServerFixture::TearDown();
    }

    void seed()
    {
        ZeltoDocument document;
        for (const auto& account : accounts().allUsers()) {
            auto member = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
            member->setName(account->name());
            member->setEmail(account->email());
            document.addUser(std::move(member));
        }
        ZeltoUser* annMember = document.userForEmail(kAnnEmail);
        for (const char* title : {"Work", "Home", "Garden"}) {
            auto category = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
            category->setTitle(QString::fromLatin1(title));
            categories.append(document.addCategory(std::move(category))->ID());
        }
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        // Index 0 is due today, indexes 1 to 4 are due 20 to 23 days from now. tasks[n] is the
        // task titled "Task n", which lets the cases name a task by its index.
        const QList<QDateTime> dates{noon, noon.addDays(20), noon.addDays(21), noon.addDays(22),
                                     noon.addDays(23)};
        for (qsizetype n = 0; n < dates.size(); ++n) {
            auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
            task->setTitle(QStringLiteral("Task %1").arg(n));
            task->setDate(dates[n]);
            task->setNoDueDate(false);
            if (n == 1) {
                task->setDescription(QStringLiteral("Bring the plans."));
                task->addDocumentFile(kStoredName);
            }
            ZeltoTask* added = document.addTask(std::move(task));
            // Task 4 goes to categories[1] ("Home"), Tasks 0 to 3 to categories[0] ("Work").
            // "Garden" stays empty, so deleting it concerns no task, and Task 4 outlives the
            // deletion of "Work", which settle() depends on.
            document.addTaskToCategory(added, document.categoryForID(categories[n == 4 ? 1 : 0]));
            document.assignTaskToUser(added, annMember);
            tasks.append(added->ID());
        }
        // The file is flushed and closed when `file` leaves scope at the end of seed(), before
        // SetUp() starts the server.
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
    }

    // Records every request that reaches the server from a logged-in member from now on.
    void watchTheServer()
    {
        for (Client* client : server().clients()) {
            // A connection that has not logged in has no user, hence no address to record under.
            if (!client->user())
                continue;
            const QString email = client->user()->email();
            // With `client` as the context object the recording ends when that client goes. Both
            // members append to the same list in the order the server receives their requests; the
            // parameterized test relies on that order to tell what Ann sent before Bob's deletion
            // from what she sent after it.
            QObject::connect(client->clientConnection(), &MessageConnection::receivedRequest,
                             client, [this, email](const ReceivedRequest& request) {
                                 arrivals.append(
                                     {email, request.property(QStringLiteral("action")),
                                      request.properties,
                                      PropertyListCoder::dictionnaryFromXMLData(request.body)
                                          .value_or(QVariantMap())});
                             });
        }
    }
    // The user commands from Ann that name the identifier, as "command" names.
    QStringList annCommandsNaming(quint64 identifier) const
    {
        QStringList names;
        for (const Arrival& arrival : arrivals) {
            if (arrival.email == kAnnEmail && arrival.action == kZDProtocolUserCommand &&
                targetOf(arrival.body) == identifier)
                names.append(arrival.body.value(QStringLiteral("command")).toString());
        }
        return names;
    }
    // Names come in order of arrival and are repeated as often as they were sent, so the size of a
    // filtered list counts the sends.
    QStringList annCommands() const
    {
        QStringList names;
        for (const Arrival& arrival : arrivals) {
            if (arrival.email == kAnnEmail && arrival.action == kZDProtocolUserCommand)
                names.append(arrival.body.value(QStringLiteral("command")).toString());
        }
        return names;
    }

    // Bob deletes a task from his list, as a click on its row and the toolbar would.
    void bobDeletesTask(quint64 taskID)
    {
        // The row is looked up in the list Bob shows at the moment, so the task has to be in the
        // category he has selected. The assertion ends only this helper, not the calling test. The
        // deletion is merely sent on return; callers wait with annLost().
        const int row = bob->taskList().indexForTask(bob->document().taskForID(taskID));
        ASSERT_GE(row, 0);
        bob->delegate().setTaskSelectionIndexSet({row});
        bob->ui().deleteTaskItem->trigger();
    }
    bool annLost(quint64 taskID)
    {
        // The deletion reaches Ann by way of the server, so true also means that the server has
        // taken it.
        return waitUntil([&] { return ann->document().taskForID(taskID) == nullptr; });
    }
    void bobDeletesCategory(quint64 categoryID)
    {
        // The row is found by title, and selectSidebarRow() takes the first match, so category
        // titles have to stay distinct. Bob's list shows this category from here on.
        bob->selectSidebarRow(bob->document().categoryForID(categoryID)->title());
        bob->ui().deleteCategoryMenuItem->trigger();
        ASSERT_TRUE(
            waitUntil([&] { return ann->document().categoryForID(categoryID) == nullptr; }));
    }
    // Bob's settings window deletes Carl's account.
    void bobDeletesCarl()
    {
        // Both members' windows live in one process, so Ann's settings window may already be among
        // the top-level widgets. Those visible before the trigger are noted to tell Bob's new
        // window from hers.
        QList<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                before.append(widget);
        bob->ui().serverSettingsAction->trigger();
        ServerSettingsWindowController* window = shownSettingsWindow(before);
        ASSERT_TRUE(window);
        const int row = rowOfAccount(*window, kCarlEmail);
        ASSERT_GE(row, 0);
        window->ui().userManagerTableView->selectRow(row);
        window->userManagerDeleteUser();
        // Left visible, this window could be taken for Ann's by a later search for a shown
        // settings window.
        window->hide();
        // Waits for the member to go from Ann's document, which shows that the account's deletion
        // has passed through the server to her client.
        ASSERT_TRUE(waitUntil([&] { return ann->document().userForEmail(kCarlEmail) == nullptr; }));
    }
    static ServerSettingsWindowController* shownSettingsWindow(const QList<QWidget*>& before)
    {
        // With an empty `before` the first visible settings window is the answer, which is
        // unambiguous only while no more than one is open.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<ServerSettingsWindowController*>(widget);
            if (window && window->isVisible() && !before.contains(window))
                return window;
        }
        return nullptr;
    }
    static int rowOfAccount(const ServerSettingsWindowController& window, const QString& email)
    {
        // Compares the address exactly. A caller sees -1 when no row has it, which the e-mail test
        // uses to show that the old address has left the list.
        for (int row = 0; row < window.userManagerList().count(); ++row)
            if (window.userManagerList().at(row).email() == email)
                return row;
        return -1;
    }

    // Everything each member sent has been handled once a comment sent after it came back.
    void settle(MemberWindow& member)
    {
        // Task 4 is the anchor because no case deletes it or its category. Were it gone, 0 would
        // fail the assertion here instead of sending a comment that could never come back.
        const quint64 onTask = member.document().taskForID(tasks[4]) ? tasks[4] : 0;
        ASSERT_NE(onTask, 0u);
        const size_t before = member.document().commentsArray().size();
        // Goes straight to the sender, so it needs no selected task and no open comment panel, and
        // leaves the window's state alone. It does add a comment to the document, on the server as
        // well, so the comparison that follows still holds.
        member.commands().inspector().sender()->sendComment(onTask, QStringLiteral("marker"));
        ASSERT_TRUE(waitUntil([&] { return member.document().commentsArray().size() > before; }));
    }
    QString differenceFromServer(MemberWindow& member)
    {
        // Both sides pass through the same normalization before they are compared. An empty answer
        // means no difference, which is why callers expect QString().
        return firstDifference(comparableDocument(member.document().toDictionnary()),
                               comparableDocument(server().document().toDictionnary()));
    }

    std::unique_ptr<MemberWindow> ann;
    std::unique_ptr<MemberWindow> bob;
    // In the order seeded: 0 is "Work", 1 is "Home", 2 is "Garden".
    QList<quint64> categories;
    QList<quint64> tasks;
    QList<Arrival> arrivals;
    // Holds the packages and PDFs the cases write; the folder is removed with the fixture, so each
    // test starts with an empty one.
    QTemporaryDir packageDir;
};

// One of Ann's windows, what Bob does to the object it shows, and what Ann does then.
struct WindowCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Opens Ann's window on the object; answers the object's identifier (0: an account).
    std::function<quint64(OtherMembersFixture&)> open;
    // Does nothing in the cases where Bob has to act while a dialog of Ann's is open: there `open`
    // has already made his change before it returns.
    std::function<void(OtherMembersFixture&, quint64 object)> change;
    // Checks Ann's window after the change, then acts in it.
    std::function<void(OtherMembersFixture&, quint64 object)> act;
    // Ann's commands that may still name the object after the change.
    QStringList allowed;
};

// The parameter is added in a class of its own so that TEST_F can use the plain fixture and run
// once, without a case.
class OtherMembersTest : public OtherMembersFixture,
                         public ::testing::WithParamInterface<WindowCase>
{
};

using F = OtherMembersFixture;

quint64 showTask(F& f, int index)
{
    // The checks are EXPECT because ASSERT needs a function returning void, and this one answers a
    // value. The same holds for the `open` functions in the table below, so a failed check there
    // does not stop the case.
    const quint64 id = f.tasks[index];
    EXPECT_TRUE(f.ann->clickTask(id));
    EXPECT_EQ(f.ann->commands().inspector().shownInfoTaskID(), id);
    return id;
}

// The palette's sections, shown or not.
TaskCommentViewController& commentPanel(F& f)
{
    return *f.ann->commands().inspector().palette()->findChild<TaskCommentViewController*>();
}

TaskDocumentViewController& documentsPanel(F& f)
{
    return *f.ann->commands().inspector().palette()->findChild<TaskDocumentViewController*>();
}

void deleteTask(F& f, quint64 id)
{
    // Has the signature of WindowCase::change, so cases name it directly. It returns after Ann's
    // copy has lost the task, so `act` looks at her window after the deletion has been applied.
    f.bobDeletesTask(id);
    ASSERT_TRUE(f.annLost(id));
}

// Ann imports a package of one todo into `into` through the import dialog, while Bob deletes
// `deleted`; answers the alerts Ann saw.
void importWhileBobDeletes(F& f, const QString& into, quint64 deleted)
{
    const QString package = f.packageDir.filePath(QStringLiteral("Home.kvl"));
    ASSERT_FALSE(KorvelPackage::exportCategory(*f.ann->document().categoryForID(f.categories[1]),
                                               f.ann->document(), package));
    bool pressed = false;
    // The trigger below does not return until the dialog closes. The timer is set first so that it
    // fires inside the dialog's own event loop, when the dialog is the active modal widget. The
    // captured references stay valid because this function is still waiting at that point.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<KorvelImportDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setPackagePath(package);
        dialog->ui().importCategoryPopupButton->setCurrentText(into);
        // Waits until Ann's document has lost the category, so the import button is pressed with
        // the dialog's choice already made and the deletion already applied.
        f.bobDeletesCategory(deleted);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("importButton")),
                          Qt::LeftButton);
        pressed = true;
    });
    // A disabled action ignores trigger(), so the controller is validated first.
    f.ann->delegate().korvelPackages().validate();
    f.ann->delegate().korvelPackages().importAction().trigger();
    // Fails if the action opened no dialog or the steps in the timer stopped early; otherwise a
    // case could pass without having tried an import.
    EXPECT_TRUE(pressed);
}

// Ann prints her list to `pdf`; Bob deletes `deleted` while her print dialog is open. Answers
// the printed text.
QString printWhileBobDeletes(F& f, const QString& pdf, quint64 deleted)
{
    bool shown = false;
    // Runs where the print dialog would be shown and answers the path to print to. Deleting here
    // puts Bob's change after Ann has asked for the print and before the page is drawn.
    PrintCommand::setDialogStandIn([&] {
        shown = true;
        deleteTask(f, deleted);
        return pdf;
    });
    f.ann->ui().printAction->trigger();
    PrintCommand::setDialogStandIn(nullptr);
    EXPECT_TRUE(shown);
    QProcess text;
    // The final "-" sends the text to standard output, where it is read below. The pdftotext
    // program has to be installed for this case.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(NeededProgram::ranToSuccess(text));
    return QString::fromUtf8(text.readAllStandardOutput());
}

QPointF pointOfDay(CalendarView& grid, QDate day)
{
    // The middle of the day's column. With a grid beginning two days before `day` and 40 pixels
    // per day, x is (2 + 0.5) * 40 = 100.
    return QPointF((double(grid.beginDate().daysTo(day)) + 0.5) * grid.pixelPerDay(), 10);
}

void mouse(CalendarView& grid, QEvent::Type type, const QPointF& point)
{
    // Follows Qt's convention: a move has no button of its own but reports the left one as held,
    // and a release names the left button but no longer reports it as held. Without the held
    // button on the move, a widget would take it for hovering and not for a drag.
    QMouseEvent event(type, point, grid.mapToGlobal(point),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&grid, &event);
}

std::vector<WindowCase> windowCases()
{
    return {
        {"PaletteOfADeletedTask",
         [](F& f) { return showTask(f, 1); },
         deleteTask,
         [](F& f, quint64) {
             // 0 stands for no task shown.
             EXPECT_EQ(f.ann->commands().inspector().shownInfoTaskID(), 0u);
             EXPECT_NE(f.ann->delegate().inspectorView(),
                       static_cast<QWidget*>(f.ann->commands().inspector().palette()))
                 << "the palette of a deleted task goes";
             EXPECT_TRUE(f.ann->highlightedTasks().isEmpty());
             EXPECT_FALSE(f.ann->ui().deleteTaskItem->isEnabled());
             // Delete has nothing to delete now; another task's row shows that task.
             f.ann->ui().deleteTaskItem->trigger();
             ASSERT_TRUE(f.ann->clickTask(f.tasks[2]));
             EXPECT_EQ(f.ann->commands().inspector().shownInfoTaskID(), f.tasks[2]);
         },
         {}},
        {"PaletteOfAChangedTask",
         [](F& f) { return showTask(f, 1); },
         [](F& f, quint64 id) {
             // Bob edits through his own window, so the update travels the way a member's edit
             // does: he takes the task, types, and leaves the edit.
             ASSERT_TRUE(f.bob->clickTask(id));
             f.bob->ui().editTaskItem->trigger();
             ASSERT_EQ(f.bob->commands().editedTaskID(), id);
             QTest::keyClicks(f.bob->commands().inspector().editor().titleField(), " (moved)");
             // The same action begins and ends the edit. Ending it is what this case waits on:
             // "Task 1" plus the typed " (moved)" has to appear in Ann's copy.
             f.bob->ui().editTaskItem->trigger();
             ASSERT_TRUE(waitUntil(
                 [&] { return f.ann->document().taskForID(id)->title() == "Task 1 (moved)"; }));
         },
         [](F& f, quint64 id) {
             // A change, unlike a deletion, leaves the palette on its task, and a comment written
             // there afterwards has to reach that same task. targetOf() reads a comment command as
             // naming its task, so this case has to allow it.
             EXPECT_EQ(f.ann->commands().inspector().shownInfoTaskID(), id);
             TaskCommentViewController& comments = commentPanel(f);
             QTest::keyClicks(comments.findChild<QPlainTextEdit*>("commentField"), "Seen.");
             QTest::mouseClick(comments.findChild<QPushButton*>("commentButton"), Qt::LeftButton);
             ASSERT_TRUE(waitUntil(
                 [&] { return f.ann->document().taskForID(id)->comments().size() == 1; }));
         },
         {kZDZeltoProtocol_CommentTask, kZDZeltoProtocol_UserReadTaskComment}},
        {"CommentPanelOfADeletedTask",
         [](F& f) {
             const quint64 id = showTask(f, 1);
             // The text is typed before the deletion so that there is something to send when the
             // button is pressed afterwards; an empty field would prove little.
             QTest::keyClicks(commentPanel(f).findChild<QPlainTextEdit*>("commentField"),
                              "On my way.");
             return id;
         },
         deleteTask,
         [](F& f, quint64) {
             // The panel is found even though its palette has left the inspector. The comment is
             // tried by the button and by a direct call, since a disabled or hidden button would
             // stop only the first. No command naming the task is allowed.
             TaskCommentViewController& comments = commentPanel(f);
             QTest::mouseClick(comments.findChild<QPushButton*>("commentButton"), Qt::LeftButton);
             comments.comment();
         },
         {}},
        {"DocumentsPanelOfADeletedTask",
         [](F& f) {
             const quint64 id = showTask(f, 1);
             // The one document is the name seeded on Task 1. Checking it first gives the count of
             // 0 after the deletion its meaning.
             EXPECT_EQ(documentsPanel(f).list()->count(), 1);
             return id;
         },
         deleteTask,
         [](F& f, quint64) {
             EXPECT_EQ(documentsPanel(f).list()->count(), 0) << "no document of a gone task";
             f.ann->ui().deleteTaskItem->trigger();
         },
         {}},
        {"EditorOfADeletedTask",
         [](F& f) {
             const quint64 id = showTask(f, 1);
             // Starting the edit sends a command naming the task. It travels on another connection
             // than Bob's deletion and may reach the server after it, so the case allows
             // StartTaskEditing and nothing else for this task.
             f.ann->ui().editTaskItem->trigger();
             EXPECT_EQ(f.ann->commands().editedTaskID(), id);
             return id;
         },
         // Bob's delete leaves before Ann's lock has reached him.
         deleteTask,
         [](F& f, quint64) {
             TaskInspectorViewController& editor = f.ann->commands().inspector().editor();
             EXPECT_EQ(f.ann->commands().editedTaskID(), 0u) << "the edit of a gone task ends";
             EXPECT_NE(f.ann->delegate().inspectorView(), &editor) << "the editor closes";
             EXPECT_EQ(f.ann->activityLine(), QStringLiteral("Bob deleted a task"));
             // The editor widget outlives the edit, so keys can still land in it. Neither they nor
             // the commit may send an update, and the edit action finds no selected task to start
             // on.
             QTest::keyClicks(editor.titleField(), "late");
             editor.commitPendingEdits();
             f.ann->ui().editTaskItem->trigger();
         },
         {kZDZeltoProtocol_StartTaskEditing}},
        {"DeleteAfterTheSelectedTaskWent",
         [](F& f) {
             EXPECT_TRUE(f.ann->clickTask(f.tasks[2]));
             return f.tasks[2];
         },
         deleteTask,
         [](F& f, quint64) {
             EXPECT_TRUE(f.ann->highlightedTasks().isEmpty());
             // Tries the toolbar, the menu and the edit action in turn, because each could hold on
             // to the old selection by itself.
             f.ann->ui().deleteTaskItem->trigger();
             f.ann->ui().deleteTaskMenuItem->trigger();
             f.ann->ui().editTaskItem->trigger();
             EXPECT_EQ(f.ann->commands().editedTaskID(), 0u);
         },
         {}},
        {"CategorySheetOfADeletedCategory",
         [](F& f) {
             // "Garden" has no tasks, so only the sheet is affected by its deletion.
             const quint64 id = f.categories[2];
             f.ann->commands().editCategory(*f.ann->document().categoryForID(id));
             EXPECT_TRUE(f.ann->commands().inspector().categorySheet().isVisible());
             return id;
         },
         [](F& f, quint64 id) { f.bobDeletesCategory(id); },
         [](F& f, quint64) {
             CategoryInspectorViewController& sheet = f.ann->commands().inspector().categorySheet();
             EXPECT_FALSE(sheet.isVisible()) << "the sheet of a gone category closes";
             // Called directly because the closed sheet has no button to press. Confirming must
             // not send an update for the deleted category, which the empty list of allowed
             // commands checks.
             sheet.validateInspector();
             sheet.cancelInspector();
         },
         {}},
        {"CategorySheetOfARenamedCategory",
         [](F& f) {
             const quint64 id = f.categories[2];
             f.ann->commands().editCategory(*f.ann->document().categoryForID(id));
             return id;
         },
         [](F& f, quint64 id) {
             // Changes a copy and sends it, leaving Bob's own document untouched until the
             // server's update comes back.
             std::unique_ptr<ZeltoCategory> renamed = f.bob->document().categoryForID(id)->copy();
             renamed->setTitle(QStringLiteral("Orchard"));
             ASSERT_TRUE(f.bob->commands().inspector().sender()->endEditingCategory(*renamed));
             ASSERT_TRUE(waitUntil([&] {
                 return f.ann->document().categoryForID(id)->title() == QStringLiteral("Orchard");
             }));
         },
         [](F& f, quint64 id) {
             CategoryInspectorViewController& sheet = f.ann->commands().inspector().categorySheet();
             ASSERT_TRUE(sheet.isVisible());
             auto* name = sheet.findChild<QLineEdit*>(QStringLiteral("nameTextField"));
             // Selecting the old text first makes the typing replace it; otherwise the new name
             // would be added to what the field holds.
             name->selectAll();
             QTest::keyClicks(name, "Vegetables");
             QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("okButton")),
                               Qt::LeftButton);
             // Ann confirms after Bob's rename has arrived, so her later name is the one expected
             // to stand: "Garden", then "Orchard", then "Vegetables".
             ASSERT_TRUE(waitUntil([&] {
                 return f.ann->document().categoryForID(id)->title() ==
                        QStringLiteral("Vegetables");
             }));
         },
         {kZDZeltoProtocol_UpdateCategory}},
        {"MemberCardOfADeletedMember",
         [](F& f) {
             ZeltoUser* carl = f.ann->document().userForEmail(kCarlEmail);
             SidebarHoverCard& hover = *f.ann->sidebar().pane().hoverCard();
             // No hover delay, but the card may still need a turn of the event loop to appear,
             // hence the wait.
             hover.setDelay(0);
             hover.showUserInfoFor(*carl);
             EXPECT_TRUE(
                 waitUntil([] { return UserInfoViewController::sharedInstance().isVisible(); }));
             return carl->ID();
         },
         [](F& f, quint64) { f.bobDeletesCarl(); },
         [](F&, quint64 id) {
             // The card is one instance for the whole process, shared by both members' windows, so
             // the check covers whichever window would show it.
             UserInfoViewController& card = UserInfoViewController::sharedInstance();
             EXPECT_FALSE(card.isVisible()) << "the card of a gone member closes";
             EXPECT_NE(card.representedUserID(), id);
             card.copyEmailToPasteboard();
         },
         {}},
        {"AccountSheetOfADeletedAccount",
         [](F& f) {
             f.ann->ui().serverSettingsAction->trigger();
             ServerSettingsWindowController* window = F::shownSettingsWindow({});
             EXPECT_TRUE(window);
             window->userEditRow(F::rowOfAccount(*window, kCarlEmail));
             EXPECT_TRUE(f.ann->accountSheet().isVisible());
             // Accounts are not addressed by a document identifier. 0 makes the test skip its
             // check of named objects; the check for requests carrying Carl's e-mail covers this
             // case instead.
             return quint64(0);
         },
         [](F& f, quint64) { f.bobDeletesCarl(); },
         [](F& f, quint64) {
             UserInspectorViewController& sheet = f.ann->accountSheet();
             EXPECT_FALSE(sheet.isVisible()) << "the sheet of a gone account closes";
             sheet.validateInspector();
         },
         {}},
        {"KorvelImportIntoADeletedCategory",
         [](F& f) {
             importWhileBobDeletes(f, QStringLiteral("Garden"), f.categories[2]);
             return f.categories[2];
         },
         [](F&, quint64) {},
         [](F& f, quint64) {
             EXPECT_EQ(f.ann->alerts.shown.join("\n"),
                       QStringLiteral("Unable to import: The category you chose was deleted "
                                      "meanwhile. Nothing was imported."));
             // Looks at the arrivals since SetUp(). The import ran inside `open`, and the test's
             // own scan begins only after `open`, so it would miss a command sent then.
             EXPECT_FALSE(f.annCommands().contains(kZDZeltoProtocol_AddTasks));
         },
         {}},
        {"KorvelImportWhileAnotherCategoryGoes",
         [](F& f) {
             importWhileBobDeletes(f, QStringLiteral("Home"), f.categories[0]);
             return f.categories[0];
         },
         [](F&, quint64) {},
         [](F& f, quint64) {
             EXPECT_EQ(f.ann->alerts.shown.join("\n"), QString());
             ASSERT_TRUE(waitUntil([&] {
                 return f.ann->document().categoryForID(f.categories[1])->tasks().size() == 2;
             })) << "the todo goes into the category chosen";
         },
         {}},
        {"KorvelExportOfADeletedCategory",
         [](F& f) {
             f.ann->selectSidebarRow(QStringLiteral("Garden"));
             QMenu menu;
             // A controller of its own, with a function in place of the folder dialog, gives Bob's
             // deletion a place in the middle of the export: after Ann started it and before the
             // path is known.
             KorvelPackageController::Dialogs dialogs;
             // Bob deletes the category while Ann chooses where its package goes.
             dialogs.exportFolder = [&](const QString& proposed) {
                 f.bobDeletesCategory(f.categories[2]);
                 return f.packageDir.filePath(proposed);
             };
             KorvelPackageController(f.ann->delegate(), menu, dialogs).exportToZelto();
             return f.categories[2];
         },
         [](F&, quint64) {},
         [](F& f, quint64) {
             EXPECT_EQ(f.ann->alerts.shown.join("\n"),
                       QStringLiteral("Unable to save file: The category was deleted "
                                      "meanwhile. Nothing was exported."));
             EXPECT_FALSE(QFile::exists(f.packageDir.filePath(QStringLiteral("Garden.kvl"))));
         },
         {}},
        {"PrintWhileAShownTaskGoes",
         [](F& f) {
             const QString page = printWhileBobDeletes(
                 f, f.packageDir.filePath(QStringLiteral("Work.pdf")), f.tasks[1]);
             // Finding "Task 0" shows that the page was really printed, so the absence of "Task 1"
             // means something. The seeded titles have one digit each, so "Task 1" cannot match
             // part of another.
             EXPECT_TRUE(page.contains(QStringLiteral("Task 0"))) << page.toStdString();
             EXPECT_FALSE(page.contains(QStringLiteral("Task 1"))) << "the gone task is printed";
             return f.tasks[1];
         },
         [](F&, quint64) {},
         [](F&, quint64) {},
         {}},
        {"CalendarDragOfADeletedTask",
         [](F& f) {
             f.ann->delegate().switchTaskListView(1);
             CalendarView& grid = f.ann->calendarGrid();
             // The boxes have to be laid out before the press, or there may be none under the
             // pointer.
             grid.layoutObjectsIfNeeded();
             // Task 0 is due today, so its box is in today's column; that is why this case uses
             // tasks[0] and not Task 1 like the others.
             const QPointF from = pointOfDay(grid, QDate::currentDate());
             mouse(grid, QEvent::MouseButtonPress, from);
             mouse(grid, QEvent::MouseMove, from + QPointF(12, 0));
             EXPECT_TRUE(grid.isMovingObject());
             return f.tasks[0];
         },
         // Bob's delete leaves before Ann's lock has reached him.
         deleteTask,
         [](F& f, quint64) {
             CalendarView& grid = f.ann->calendarGrid();
             EXPECT_FALSE(grid.isMovingObject()) << "the drag of a gone box ends";
             const QDate today = QDate::currentDate();
             // Picks a neighbouring day inside the week that begins at beginDate(). If today is 2
             // days after it, the target is tomorrow; if today is 6 days after it, the last day,
             // the target is yesterday. Being another day, it would move the task if the drag were
             // still alive.
             const QPointF to =
                 pointOfDay(grid, today.addDays(grid.beginDate().daysTo(today) < 6 ? 1 : -1));
             mouse(grid, QEvent::MouseMove, to);
             mouse(grid, QEvent::MouseButtonRelease, to);
         },
         {kZDZeltoProtocol_StartTaskEditing}},
    };
}

TEST_F(OtherMembersFixture, TheSelectionFollowsItsTaskAndDeleteTakesTheHighlightedOne)
{
    // Bob adds a task that files above the one Ann clicked.
    ASSERT_TRUE(ann->clickTask(tasks[2]));
    ZeltoTask added;
    added.setTitle(QStringLiteral("Inserted"));
    // One minute after Task 1 and so a day short of Task 2, the task Ann has clicked. Her row
    // moves down by one, which a selection kept by row number would not follow.
    added.setDate(server().document().taskForID(tasks[1])->date().addSecs(60));
    added.setNoDueDate(false);
    added._addToCategory(*server().document().categoryForID(categories[0]));
    const size_t count = ann->document().tasks().size();
    // Sent through Bob's client service without his window, since this test is about Ann's list
    // only.
    bob->delegate().session().clientService()->sendUserCommand(
        makeUserCommand(kZDZeltoProtocol_AddTasks, QVariantList{added.toDictionnary()}));
    ASSERT_TRUE(waitUntil([&] { return ann->document().tasks().size() == count + 1; }));
    EXPECT_EQ(ann->highlightedTasks(), QList<quint64>{tasks[2]});
    ann->ui().deleteTaskItem->trigger();
    ASSERT_TRUE(annLost(tasks[2]));
    // Five tasks were seeded, the insertion made six, and one deletion brings the number back to
    // `count`.
    EXPECT_EQ(ann->document().tasks().size(), count) << "only the highlighted task went";

    // Bob deletes the task above the one Ann clicked next.
    ASSERT_TRUE(ann->clickTask(tasks[3]));
    // This time a row above the selection goes, so Ann's row moves up; the case above moved it
    // down.
    bobDeletesTask(tasks[1]);
    ASSERT_TRUE(annLost(tasks[1]));
    EXPECT_EQ(ann->highlightedTasks(), QList<quint64>{tasks[3]});
    EXPECT_TRUE(ann->ui().deleteTaskItem->isEnabled());
    ann->ui().deleteTaskItem->trigger();
    ASSERT_TRUE(annLost(tasks[3]));
    // Of the six tasks, Tasks 1, 2 and 3 are gone: 5 - 2 = 3 remain.
    EXPECT_EQ(ann->document().tasks().size(), count - 2);

    // Bob's deletion of Task 1 is not counted, as only requests from Ann's address are listed. A
    // third one would mean that she had deleted something unasked.
    EXPECT_EQ(annCommands().filter(kZDZeltoProtocol_DeleteTask).size(), 2);
    // Both members have to be settled before the comparison, or a request still on its way would
    // show as a difference.
    settle(*bob);
    settle(*ann);
    EXPECT_EQ(differenceFromServer(*ann), QString());
    EXPECT_EQ(differenceFromServer(*bob), QString());
}

// Bob gives Carl another e-mail while Ann's settings window lists him and her sheet is open on
// him: her list follows, and her sheet's changes reach Carl's account (the server finds accounts
// by their present e-mail only; sent under the old one, they were dropped).
TEST_F(OtherMembersFixture, AnAccountsNewEmailReachesTheOtherAdministratorsWindow)
{
    const QString newEmail = QStringLiteral("carl@elsewhere.example");
    // Taken before either administrator changes anything, to show at the end that no account was
    // added or lost.
    const qsizetype accountCount = accounts().allUsers().size();
    ann->ui().serverSettingsAction->trigger();
    ServerSettingsWindowController* annWindow = shownSettingsWindow({});
    ASSERT_TRUE(annWindow);
    annWindow->userEditRow(rowOfAccount(*annWindow, kCarlEmail));
    ASSERT_TRUE(ann->accountSheet().isVisible());

    // Ann's window stays open and would otherwise be found first.
    const QList<QWidget*> before{annWindow};
    bob->ui().serverSettingsAction->trigger();
    ServerSettingsWindowController* bobWindow = shownSettingsWindow(before);
    ASSERT_TRUE(bobWindow);
    bobWindow->userEditRow(rowOfAccount(*bobWindow, kCarlEmail));
    auto* bobsEmailField = bob->accountSheet().findChild<QLineEdit*>("userEmailField");
    ASSERT_TRUE(bobsEmailField);
    bobsEmailField->setText(newEmail);
    QTest::mouseClick(bob->accountSheet().findChild<QPushButton*>("okButton"), Qt::LeftButton);
    bobWindow->hide();

    // The list is awaited, not the document, because the account row is what Ann's next step
    // depends on. The check that follows rules out a second row under the old address.
    ASSERT_TRUE(waitUntil([&] { return rowOfAccount(*annWindow, newEmail) >= 0; }));
    EXPECT_EQ(rowOfAccount(*annWindow, kCarlEmail), -1);
    ASSERT_TRUE(ann->accountSheet().isVisible());
    auto* annsNameField = ann->accountSheet().findChild<QLineEdit*>("userNameField");
    ASSERT_TRUE(annsNameField);
    annsNameField->setText(QStringLiteral("Carlos"));
    // Her sheet still shows the e-mail it was opened with; what it shows is what she confirms.
    const QString shownEmail = ann->accountSheet().findChild<QLineEdit*>("userEmailField")->text();
    QTest::mouseClick(ann->accountSheet().findChild<QPushButton*>("okButton"), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] {
        // Looked up under the address Ann's sheet showed, since her confirmation sends that
        // address along with the new name. The lookup may answer null until the change has
        // arrived, hence the test of `carl`.
        const std::shared_ptr<User> carl = accounts().userForEmail(shownEmail);
        return carl && carl->name() == QStringLiteral("Carlos");
    }));
    EXPECT_EQ(accounts().allUsers().size(), accountCount);
    settle(*bob);
    settle(*ann);
    EXPECT_EQ(differenceFromServer(*ann), QString());
    EXPECT_EQ(differenceFromServer(*bob), QString());
}

TEST_P(OtherMembersTest, TheWindowLetsGoOfWhatTheOtherMemberChanged)
{
    const WindowCase& c = GetParam();
    const quint64 object = c.open(*this);
    // Taken after `open`, so what Ann sent while opening her window is left out, unless it is
    // still on its way to the server.
    const qsizetype before = arrivals.size();
    c.change(*this, object);
    c.act(*this, object);
    // Once both markers are back, the requests sent by `change` and `act` are in `arrivals`.
    // Without this the scan below could finish before a wrong command arrived.
    settle(*bob);
    settle(*ann);
    // What Ann's window sent once the server had taken Bob's deletion (or, for a change,
    // since the change began).
    qsizetype from = before;
    for (qsizetype n = before; n < arrivals.size(); ++n) {
        const Arrival& arrival = arrivals[n];
        // Covers the deletion of accounts and, by the common beginning of the command names, of
        // tasks and categories.
        const bool deletion =
            arrival.action == kZDProtocolDeleteUserList ||
            (arrival.action == kZDProtocolUserCommand &&
             arrival.body.value("command").toString().startsWith("kZDZeltoProtocol_Delete"));
        if (arrival.email == kBobEmail && deletion) {
            // What arrived before the deletion is excused, as Ann could not know of it yet. With
            // `before` at 4, Ann's StartTaskEditing at 4 and Bob's deletion at 5, the check begins
            // at 6. If no deletion is found, `from` stays at `before`.
            from = n + 1;
            break;
        }
    }
    for (qsizetype n = from; n < arrivals.size(); ++n) {
        const Arrival& arrival = arrivals[n];
        if (arrival.email != kAnnEmail)
            continue;
        // Requests for other objects pass, such as the marker settle() puts on Task 4. An object
        // of 0 has no identifier to look for.
        if (arrival.action == kZDProtocolUserCommand && object != 0 &&
            targetOf(arrival.body) == object) {
            EXPECT_TRUE(c.allowed.contains(arrival.body.value("command").toString()))
                << arrival.body.value("command").toString().toStdString() << " for the object";
        }
        // Checked for each action, not just user commands, because account requests name their
        // account in this property.
        EXPECT_FALSE(arrival.properties.value("email") == kCarlEmail)
            << arrival.action.toStdString() << " for a gone account";
    }
    EXPECT_EQ(differenceFromServer(*ann), QString());
    EXPECT_EQ(differenceFromServer(*bob), QString());
}

// Found by GoogleTest through the type's namespace; a failing case is then reported by its name
// and not as the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, OtherMembersTest, ::testing::ValuesIn(windowCases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

// An update of the task Ann edits reaches her client during the edit: what she typed stays,
// the rest of the update shows in her editor, and the end of her edit carries both.
struct EditMergeCase
{
    const char* name;
    // Before Ann's edit starts, in the same turn of the event loop.
    std::function<void(F&, quint64 task)> before;
    // During the edit: the update that reaches Ann, once it has been merged.
    std::function<void(F&, quint64 task)> meanwhile;
    // False: the update took the task out of the list shown, which empties the selection and
    // so ends the edit.
    bool editGoesOn;
    // Checks what the update changed besides the title; the title itself is checked by the test.
    std::function<void(const ZeltoTask& onServer)> expectOther;
};

class EditMergeTest : public OtherMembersFixture,
                      public ::testing::WithParamInterface<EditMergeCase>
{
};

const QString kBobsNotes = QStringLiteral("Bring the plans and the paint.");

std::vector<EditMergeCase> editMergeCases()
{
    return {
        // Bob's update left before Ann's lock reached him, so his client sent it.
        {"AnotherMembersUpdate", [](F&, quint64) {},
         [](F& f, quint64 id) {
             // The whole task as Bob has it, so it still carries the title "Task 1" without Ann's
             // typing. The merge has to tell the three fields he changed from the title he merely
             // repeats; taking the form as it is would undo her text.
             QVariantMap form = f.bob->document().taskForID(id)->toDictionnary();
             form.insert(QStringLiteral("description"), kBobsNotes);
             form.insert(QStringLiteral("flagged"), true);
             form.insert(QStringLiteral("tags"), QVariantList{QStringLiteral("blue")});
             f.bob->delegate().session().clientService()->sendUserCommand(
                 makeUserCommand(kZDZeltoProtocol_UpdateTask, form));
             ASSERT_TRUE(waitUntil(
                 [&] { return f.ann->document().taskForID(id)->description() == kBobsNotes; }));
             // The document having the new notes is not enough: an editor still showing the old
             // ones could write them back when the edit ends, so its fields are checked as well.
             TaskInspectorViewController& editor = f.ann->commands().inspector().editor();
             EXPECT_EQ(editor.findChild<QPlainTextEdit*>("descriptionField")->toPlainText(),
                       kBobsNotes);
             EXPECT_TRUE(editor.findChild<QCheckBox*>("flaggedBox")->isChecked());
             EXPECT_EQ(editor.findChild<TokenStrip*>("tagField")->texts(),
                       QStringList{QStringLiteral("blue")});
         },
         true,
         [](const ZeltoTask& task) {
             EXPECT_EQ(task.description(), kBobsNotes);
             EXPECT_TRUE(task.flagged());
             EXPECT_EQ(task.tags(), QStringList{QStringLiteral("blue")});
         }},
        // Ann's own done box: the task here waits for the echo, which comes during the edit. A
        // category's list hides done tasks.
        {"TheEchoOfTheDoneBoxTickedJustBefore",
         [](F& f, quint64 id) {
             // Sends the change but leaves Ann's copy as it was until the server's echo. The test
             // starts the edit directly afterwards, without waiting, so the echo falls into the
             // edit.
             ASSERT_TRUE(f.ann->commands().toggleTaskState(*f.ann->document().taskForID(id)));
         },
         [](F& f, quint64 id) {
             ASSERT_TRUE(waitUntil([&] { return f.ann->document().taskForID(id)->done(); }));
         },
         false,
         [](const ZeltoTask& task) {
             EXPECT_TRUE(task.done());
         }},
    };
}

TEST_P(EditMergeTest, TheEditKeepsWhatWasTypedAndEndsWithBothChanges)
{
    const EditMergeCase& c = GetParam();
    const quint64 id = tasks[1];
    ASSERT_TRUE(ann->clickTask(id));
    c.before(*this, id);
    ann->ui().editTaskItem->trigger();
    ASSERT_EQ(ann->commands().editedTaskID(), id);
    QLineEdit* title = ann->commands().inspector().editor().titleField();
    // Puts the cursor at the end without selecting anything, so the typed text is added to "Task
    // 1" and does not replace it.
    title->end(false);
    QTest::keyClicks(title, QStringLiteral(" by Ann"));
    // Guards the premise of the case: had the echo come already, the update would not arrive
    // during the edit and the test would show nothing about merging.
    ASSERT_FALSE(ann->document().taskForID(id)->done()) << "nothing has come back yet";

    c.meanwhile(*this, id);
    QString annsTitle = QStringLiteral("Task 1 by Ann");
    // Holds in both kinds of case before Ann ends anything herself. Where the update emptied the
    // selection, the edit is over by now and her text has to have been kept on the way out.
    EXPECT_EQ(ann->document().taskForID(id)->title(), annsTitle);
    if (c.editGoesOn) {
        ASSERT_EQ(ann->commands().editedTaskID(), id);
        EXPECT_EQ(title->text(), annsTitle);
        // Typing goes on after the merge to show that the field still takes text and kept its
        // cursor: "Task 1 by Ann" becomes "Task 1 by Ann today". The action then ends the edit.
        QTest::keyClicks(title, QStringLiteral(" today"));
        annsTitle += QStringLiteral(" today");
        ann->ui().editTaskItem->trigger();
    }
    ASSERT_EQ(ann->commands().editedTaskID(), 0u);

    // Waits for Ann's title on the server first; the other fields are read after both members are
    // settled, when a late command would have overwritten them.
    ASSERT_TRUE(waitUntil([&] { return server().document().taskForID(id)->title() == annsTitle; }));
    settle(*bob);
    settle(*ann);
    const ZeltoTask& onServer = *server().document().taskForID(id);
    EXPECT_EQ(onServer.title(), annsTitle);
    c.expectOther(onServer);
    EXPECT_EQ(differenceFromServer(*ann), QString());
    EXPECT_EQ(differenceFromServer(*bob), QString());
}

void PrintTo(const EditMergeCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Updates, EditMergeTest, ::testing::ValuesIn(editMergeCases()),
                         [](const ::testing::TestParamInfo<EditMergeCase>& info) {
                             // The name ends the full test name, as in
                             // Updates/EditMergeTest.TheEditKeepsWhatWasTypedAndEndsWithBothChanges/AnotherMembersUpdate,
                             // which can be used to run one case by filter.
                             return std::string(info.param.name);
                         });

} // namespace
