/*
 * Runs real client windows against a test server in one process and checks what an action in one
 * window does to the server and to the other members. A test joins one or more members, selects a
 * task, triggers toolbar items or commands, and waits in the event loop until the change has gone
 * through the server. It can read the server's document directly, so most tests end by letting
 * traffic settle and comparing a member's copy with it. Selection comes before the trigger, since
 * the toolbar items act on the selected task.
 */
#include "AccessibleActions.h"
#include "AlertPresenter.h"
#include "ClientCommandRights.h"
#include "ClientComposition.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ComparableDocument.h"
#include "EventLoopWait.h"
#include "FirstDifference.h"
#include "MainWindowHost.h"
#include "PasswordKeychain.h"
#include "PlaceholderPanes.h"
#include "ProtocolConstants.h"
#include "ServerFixture.h"
#include "TaskCommandsArea.h"
#include "TaskInformationPalette.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskListArea.h"
#include "TitleRowList.h"
#include "TokenStrip.h"
#include "ui_ClientMainWindow.h"
#include "ZDCalendarPanel.h"
#include "ZDCalendarPanelPopover.h"
#include "ZeltoClientAppDelegate.h"
#include "ZeltoDocument.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Gives the same password for whatever name is asked. The answers go out through a zero timer, so
// the caller gets its signal from the event loop after its own call has returned, and not in the
// middle of it.
class FixedKeychain : public PasswordKeychain
{
public:
    explicit FixedKeychain(const QString& password) : m_password(password) {}
    void readPassword(const QString& name) override
    {
        QTimer::singleShot(0, this,
                           [this, name] { emit readFinished(name, Outcome::Done, m_password); });
    }
    // The password to write is dropped: success is reported, and later reads still give the one
    // from the constructor.
    void writePassword(const QString& name, const QString&) override
    {
        QTimer::singleShot(0, this, [this, name] { emit writeFinished(name, Outcome::Done); });
    }

private:
    QString m_password;
};

// Says yes to each question and notes its title, so no modal dialog stops the test while it waits
// for a click.
class AnsweringAlerts : public AlertPresenter
{
public:
    bool confirm(const QString& title, const QString&, const QString&, const QString&) override
    {
        asked.append(title);
        return true;
    }
    void inform(const QString& title, const QString&, const QString&) override
    {
        informed.append(title);
    }
    QStringList asked;
    QStringList informed;
};

// A task list showing every task of the document, one row each, in document order.
class EveryTaskList : public TaskListArea
{
public:
    explicit EveryTaskList(MainWindowHost& host) : m_host(host) {}
    void setTaskList(const QList<ZeltoTask*>&) override {}
    void setShowDoneTasks(bool) override {}
    void setUseSeparator(bool) override {}
    void setTaskSortingMode(int) override {}
    void setSortControlVisible(bool) override {}
    // The row is simply the index in the document's task list. Null comes back before the document
    // has arrived and for a row outside the list, so -1 and the row after the last one are both
    // answered without touching the list.
    ZeltoTask* taskAtRow(int row) const override
    {
        const ZeltoDocument* document = m_host.session().document();
        if (!document || row < 0 || row >= int(document->tasks().size()))
            return nullptr;
        return document->tasks()[size_t(row)].get();
    }
    // Finds the row by comparing pointers, so the task must come from this member's own document:
    // the same task in another member's window gives -1, as does asking before login.
    int indexForTask(const ZeltoTask* task) const override
    {
        const ZeltoDocument* document = m_host.session().document();
        for (int row = 0; document && row < int(document->tasks().size()); ++row) {
            if (document->tasks()[size_t(row)].get() == task)
                return row;
        }
        return -1;
    }
    void selectRows(const QList<int>&) override {}
    void scrollToRow(int) override {}
    QList<TaskListSection> displayedSections() const override { return {}; }
    std::unique_ptr<TaskRowList> createRowList(QWidget* parent) override
    {
        return std::make_unique<TitleRowList>(parent);
    }

private:
    MainWindowHost& m_host;
};

// One member's real window, logged in at launch.
class Member
{
public:
    // Fills the settings, then launches the application delegate on them. The settings have to be
    // complete before applicationDidFinishLaunching(), as the login starts from there with this
    // port, email and password. The constructor doesn't wait for the login to finish; join() does
    // that.
    Member(quint16 port, const QString& email, const QString& password)
        : settings(dir.filePath(QStringLiteral("client.ini"))), keychain(password),
          uploader(HostedStorageAccount{}),
          // The program's task commands, with views of their own for each member's window.
          composition(
              settings, uploader,
              {.sidebar = PlaceholderPanes::sidebar,
               .taskList =
                   [](MainWindowHost& host) { return std::make_unique<EveryTaskList>(host); },
               .calendar = PlaceholderPanes::calendar,
               .serverSettings = PlaceholderPanes::serverSettings,
               .setupAssistant = PlaceholderPanes::noSetupAssistant,
               .ownTaskViews = true})
    {
        settings.setValue(QStringLiteral("noFirstLaunch"), true);
        settings.setValue(QStringLiteral("connectAtLaunch"), true);
        settings.setValue(QStringLiteral("confirmTaskDeletion"), false);
        settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("serverIPPort"), QString::number(port));
        settings.setValue(QStringLiteral("userEmail"), email);
        ZeltoClientAppDelegate::Environment environment;
        environment.settings = &settings;
        environment.uploader = &uploader;
        environment.alerts = &alerts;
        environment.keychain = &keychain;
        environment.areas = &composition;
        environment.openUrl = [](const QUrl&) {
        };
        delegate = std::make_unique<ZeltoClientAppDelegate>(environment);
        delegate->applicationDidFinishLaunching();
        commands().inspector().setConfirmationSetting([] { return false; });
        // Notes each start of an edit as true and each end as false, so one full edit leaves the
        // list {true, false}.
        QObject::connect(&commands().inspector(), &TaskInspectorHost::editingChanged,
                         [this](bool editing, quint64) { edits.append(editing); });
    }

    // The session has a document once the login is through. Until then document() and the helpers
    // built on it would dereference null.
    bool ready() { return delegate->session().document() != nullptr; }
    // The cast isn't checked at run time: it holds as long as the composition makes a
    // TaskCommandsArea for the commands.
    TaskCommandsArea& commands() { return static_cast<TaskCommandsArea&>(delegate->commands()); }
    ZeltoDocument& document() { return *delegate->session().document(); }
    Ui::ClientMainWindow& ui() { return delegate->window().ui(); }
    int rowOf(quint64 id) { return delegate->taskList().indexForTask(document().taskForID(id)); }
    void select(quint64 id) { delegate->setTaskSelectionIndexSet({rowOf(id)}); }
    bool locked(quint64 id) { return ClientCommandRights::isLocked(*document().taskForID(id)); }

    // Members are built in this order and destroyed in reverse. The directory comes first because
    // the settings file lies in it, and the delegate comes after the settings, keychain, alerts,
    // uploader and composition, whose addresses it is given, so it is gone before them.
    QTemporaryDir dir;
    ClientSettings settings;
    FixedKeychain keychain;
    AnsweringAlerts alerts;
    DocumentUploader uploader;
    ClientComposition composition;
    std::unique_ptr<ZeltoClientAppDelegate> delegate;
    QList<bool> edits;
};

} // namespace

class WindowTwoClients : public ServerFixture
{
protected:
    // The accounts are made first, then the document seeded for their emails, and the server
    // starts last, so that it comes up with both in place.
    void SetUp() override
    {
        ServerFixture::SetUp();
        addTeam();
        // Carl may neither assign nor delete.
        User carl;
        carl.setName(QStringLiteral("Carl"));
        carl.setEmail(kCarlEmail);
        carl.setPassword(QStringLiteral("carl-pw"));
        carl.rights().insert(kUserRightsCanAssignTask, false);
        carl.rights().insert(kUserRightsCanDeleteTask, false);
        accounts().addUser(carl.toDictionnaryWithPassword(true));
        tasks = seedDocument({kAnnEmail, kBobEmail, kCarlEmail});
        startServer();
    }

    // Opens a window and waits for its document. The check is an EXPECT because a gtest ASSERT
    // can't be used in a function that returns a value; after a timeout the failure is noted and
    // the member is still returned.
    std::unique_ptr<Member> join(const QString& email, const QString& password)
    {
        auto member = std::make_unique<Member>(server().port(), email, password);
        EXPECT_TRUE(waitUntil([&] { return member->ready(); }));
        return member;
    }

    // Everything sent so far has been handled once a comment sent after it comes back.
    static void settle(Member& member, quint64 taskID)
    {
        // The count is taken before sending, so growth past it means a comment has come back. The
        // marker stays in the task as a real comment. A failing ASSERT in here leaves just this
        // helper, not the test that called it.
        const size_t before = member.document().commentsArray().size();
        member.commands().inspector().sender()->sendComment(taskID, QStringLiteral("marker"));
        ASSERT_TRUE(waitUntil([&] { return member.document().commentsArray().size() > before; }));
    }

    // Gives an empty text when both documents agree, else the first place where they differ. Both
    // sides go through the same conversion before they are compared.
    QString differenceFromServer(Member& member)
    {
        return firstDifference(comparableDocument(member.document().toDictionnary()),
                               comparableDocument(server().document().toDictionnary()));
    }

    // One task for each email given to seedDocument(), in that order: 0 is Ann's, 1 Bob's and 2
    // Carl's.
    QList<quint64> tasks;
};

TEST_F(WindowTwoClients, AnEditLocksTheTaskForTheOtherUntilItEnds)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<Member> bob = join(kBobEmail, QStringLiteral("bob-pw"));
    const quint64 id = tasks[1]; // Bob's, which Ann as administrator may edit too

    ann->select(id);
    ann->ui().editTaskItem->trigger();
    ASSERT_TRUE(ann->commands().editedTaskID() == id);
    EXPECT_EQ(ann->delegate->inspectorView(), &ann->commands().inspector().editor());
    EXPECT_FALSE(ann->ui().addCategoryMenuItem->isEnabled()) << "no category command in an edit";
    ASSERT_TRUE(waitUntil([&] { return bob->locked(id); }));

    // Bob's window refuses every path on the locked task.
    bob->select(id);
    EXPECT_FALSE(bob->ui().editTaskItem->isEnabled());
    EXPECT_FALSE(bob->ui().deleteTaskItem->isEnabled());
    bob->ui().editTaskItem->trigger();
    bob->ui().deleteTaskItem->trigger();
    ZeltoTask& bobs = *bob->document().taskForID(id);
    // These calls go past the toolbar to the commands themselves, so it isn't enough that the
    // items are disabled: each command must refuse the locked task and say so by returning false.
    EXPECT_FALSE(bob->commands().toggleTaskState(bobs));
    EXPECT_FALSE(bob->commands().startMovingTask(bobs));
    EXPECT_FALSE(bob->commands().moveTaskToDate(bobs, QDateTime::currentDateTime()));
    EXPECT_FALSE(bob->commands().moveTaskToMember(bobs, *bob->document().userForEmail(kAnnEmail)));
    EXPECT_EQ(bob->commands().editedTaskID(), 0u);
    EXPECT_TRUE(bob->document().taskForID(id)) << "not deleted";

    // Ann ends the edit from the toolbar: the task, its end and the read mark go out in order.
    QLineEdit* title = ann->commands().inspector().editor().titleField();
    title->setText(QStringLiteral("Fence painted"));
    // QLineEdit sends textEdited only when a user types, not on setText(), so the signal is sent
    // by hand to make the editor take this as typing.
    emit title->textEdited(title->text());
    ann->ui().editTaskItem->trigger();
    EXPECT_EQ(ann->commands().editedTaskID(), 0u);
    EXPECT_EQ(ann->edits, (QList<bool>{true, false}));
    EXPECT_TRUE(ann->ui().addCategoryMenuItem->isEnabled());
    EXPECT_TRUE(ann->delegate->session().user()->commentFlags().contains(id)) << "read mark";

    ASSERT_TRUE(waitUntil([&] { return !bob->locked(id); }));
    // No further wait is needed for the title: the update is sent ahead of the end of the edit, so
    // a window that sees the lock gone already has the new text.
    EXPECT_EQ(bob->document().taskForID(id)->title(), QStringLiteral("Fence painted"));
    bob->select(id);
    EXPECT_TRUE(bob->ui().editTaskItem->isEnabled()) << "free again";
    // Bob starts and ends an edit of his own, which shows that the task is free for use and not
    // just drawn as unlocked.
    bob->ui().editTaskItem->trigger();
    EXPECT_EQ(bob->commands().editedTaskID(), id);
    bob->ui().editTaskItem->trigger();

    settle(*bob, id);
    settle(*ann, id);
    EXPECT_EQ(differenceFromServer(*ann), QString());
    EXPECT_EQ(differenceFromServer(*bob), QString());
}

// An assistive tool drives the toolbar's edit item by its accessible actions: Press starts the
// edit, Toggle (the item is checked while the edit runs) ends it and sends the task, as a click.
TEST_F(WindowTwoClients, TheEditItemsAccessibleActionsStartAndEndTheEdit)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<Member> bob = join(kBobEmail, QStringLiteral("bob-pw"));
    const quint64 id = tasks[0];
    QToolButton& item = ann->delegate->window().editTaskButton();

    ann->select(id);
    ASSERT_TRUE(AccessibleActions::press(&item));
    ASSERT_EQ(ann->commands().editedTaskID(), id);
    // The lock has to be seen at Bob's before the edit ends. Otherwise the later wait for an
    // unlocked task could succeed at once, without the lock ever having reached him.
    ASSERT_TRUE(waitUntil([&] { return bob->locked(id); }));
    QLineEdit* title = ann->commands().inspector().editor().titleField();
    title->setText(QStringLiteral("Read aloud"));
    emit title->textEdited(title->text());

    ASSERT_TRUE(AccessibleActions::toggle(&item)) << "checked while the edit runs";
    EXPECT_EQ(ann->commands().editedTaskID(), 0u);
    EXPECT_EQ(ann->edits, (QList<bool>{true, false}));
    EXPECT_FALSE(item.isChecked());
    ASSERT_TRUE(waitUntil([&] { return !bob->locked(id); })) << "the lock ends for everyone";
    EXPECT_EQ(bob->document().taskForID(id)->title(), QStringLiteral("Read aloud"));
    ASSERT_TRUE(waitUntil([&] {
        const ZeltoTask* stored = server().document().taskForID(id);
        return stored && stored->title() == QStringLiteral("Read aloud");
    }));
}

// The inspector area says what to do while it shows nothing.
TEST_F(WindowTwoClients, AnEmptyInspectorSaysToSelectATask)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    auto* empty = ann->delegate->window().findChild<QLabel*>(QStringLiteral("emptyInspectorLabel"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("Select a task to see it here"));
    // Showing a task's information fills the inspector and hides the label; clearing the selection
    // further down empties it and brings the label back.
    ann->commands().showInfoForTask(ann->document().taskForID(tasks[0]));
    EXPECT_NE(ann->delegate->inspectorView(), nullptr);
    EXPECT_FALSE(empty->isVisible());
    ann->delegate->setTaskSelectionIndexSet({});
    EXPECT_EQ(ann->delegate->inspectorView(), nullptr);
    EXPECT_TRUE(empty->isVisible());
}

TEST_F(WindowTwoClients, TheWireOrderIsUpdateEndThenTheReadMark)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    // A raw client logged in as Bob sees what Ann's window sends on, in order.
    std::unique_ptr<TestClient> watcher = logIn(kBobEmail, QStringLiteral("bob-pw"));
    const quint64 id = tasks[0];
    ann->select(id);
    ann->ui().editTaskItem->trigger();
    ASSERT_TRUE(watcher->waitForReceived(1));
    // The first message is the start of the edit. It is cleared away so that the list compared
    // below holds just what ending the edit sends. Nothing is typed in between, and the task is
    // still sent as an update.
    watcher->clearReceived();
    ann->ui().editTaskItem->trigger();
    ASSERT_TRUE(watcher->waitForReceived(2));
    EXPECT_EQ(watcher->commandNames(),
              (QStringList{kZDZeltoProtocol_UpdateTask, kZDZeltoProtocol_EndTaskEditing}));
    // The read mark is not sent on; the server keeps it in Ann's account.
    ASSERT_TRUE(waitUntil([&] {
        // Asks the server's accounts on each try, and checks for null before reading the flags.
        const std::shared_ptr<User> stored = accounts().userForEmail(kAnnEmail);
        return stored && stored->commentFlags().contains(id);
    }));
}

// Carl tries everything his rights or the task's owner rule out, mixed with things he may do. The
// proof has three parts: the server's log holds no refusal, both windows agree with the server,
// and the permitted changes did arrive.
TEST_F(WindowTwoClients, AMemberWithoutARightNeverSendsWhatTheServerRefuses)
{
    std::unique_ptr<Member> carl = join(kCarlEmail, QStringLiteral("carl-pw"));
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    const quint64 own = tasks[2];
    const quint64 foreign = tasks[0];
    ZeltoDocument& document = carl->document();
    TaskCommandsArea& commands = carl->commands();

    carl->select(own);
    // Deleting and handing over his own task need the two rights Carl lacks. The calls after that
    // aim at Ann's task, which he may not change, and the last toggle, on his own task, is
    // allowed.
    carl->ui().deleteTaskItem->trigger();
    commands.moveTaskToMember(*document.taskForID(own), *document.userForEmail(kAnnEmail));
    carl->select(foreign);
    carl->ui().editTaskItem->trigger();
    carl->ui().deleteTaskItem->trigger();
    commands.toggleTaskState(*document.taskForID(foreign));
    commands.startMovingTask(*document.taskForID(foreign));
    commands.toggleTaskState(*document.taskForID(own));
    // The done box's echo comes back before the edit starts, so it cannot overwrite the edit.
    settle(*carl, own);
    carl->select(own);
    carl->ui().editTaskItem->trigger();
    ASSERT_EQ(commands.editedTaskID(), own);
    TaskInspectorViewController& editor = commands.inspector().editor();
    // Adding a category and a member goes through the editor's own methods here, while the tag is
    // typed into its field and confirmed with Return. The tag needs no right to assign, so it is
    // the one expected to be kept.
    editor.addCategory(document.categories().back()->ID());
    editor.addUser(document.userForEmail(kBobEmail)->ID());
    QLineEdit* tagInput = editor.findChild<TokenStrip*>(QStringLiteral("tagField"))->input();
    QTest::keyClicks(tagInput, QStringLiteral("Garden"));
    QTest::keyClick(tagInput, Qt::Key_Return);
    // A category made from the editor joins the task only with the right to assign.
    ZeltoCategory shed;
    shed.setTitle(QStringLiteral("Shed"));
    ASSERT_TRUE(commands.inspector().sender()->endEditingCategory(shed));
    // The count is read before waitUntil() runs the event loop, so the new category's arrival
    // shows as growth past it. The new category is then the last one in the list.
    const size_t categories = document.categories().size();
    ASSERT_TRUE(waitUntil([&] { return document.categories().size() > categories; }));
    EXPECT_FALSE(document.categories().back()->tasks().contains(own));
    carl->ui().editTaskItem->trigger();
    ZeltoTask& moved = *document.taskForID(own);
    commands.startMovingTask(moved);
    commands.moveTaskToDate(moved, QDateTime::currentDateTime().addDays(3));

    settle(*carl, own);
    settle(*ann, own);
    EXPECT_TRUE(document.taskForID(own)) << "not deleted";
    // The server notes each command it turns down in a line that starts with this word, so a
    // single such line means the client sent something it should have held back itself.
    for (const QString& line : log().debugLines())
        EXPECT_FALSE(line.startsWith(QStringLiteral("Refused"))) << line.toStdString();
    EXPECT_EQ(differenceFromServer(*carl), QString());
    EXPECT_EQ(differenceFromServer(*ann), QString());
    // The typed tag shows that the edit was really sent; without this the test would also pass if
    // the client had dropped the whole edit.
    EXPECT_EQ(document.taskForID(own)->tags(), QStringList{QStringLiteral("Garden")});
}

TEST_F(WindowTwoClients, ClickingAnotherTaskEndsTheEditAndShowsItsPalette)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<TestClient> watcher = logIn(kBobEmail, QStringLiteral("bob-pw"));
    ann->select(tasks[0]);
    ann->ui().editTaskItem->trigger();
    ASSERT_EQ(ann->commands().editedTaskID(), tasks[0]);

    ann->commands().showInfoForTask(ann->document().taskForID(tasks[0]));
    EXPECT_EQ(ann->commands().editedTaskID(), tasks[0]) << "its own row leaves the edit running";

    // Asking for another task's information ends the running edit first, as if the toolbar item
    // had been clicked, and then shows the palette for the new task.
    ann->commands().showInfoForTask(ann->document().taskForID(tasks[1]));
    EXPECT_EQ(ann->commands().editedTaskID(), 0u);
    EXPECT_EQ(ann->commands().inspector().shownInfoTaskID(), tasks[1]);
    EXPECT_EQ(ann->delegate->inspectorView(), ann->commands().inspector().palette());
    // Three messages make up the whole edit as others see it: its start, the update, and its end.
    // The watcher logged in before the edit began, so it sees all three.
    ASSERT_TRUE(watcher->waitForReceived(3));
    EXPECT_EQ(watcher->commandNames().last(), kZDZeltoProtocol_EndTaskEditing);

    ann->commands().showInfoForTask(nullptr);
    EXPECT_EQ(ann->delegate->inspectorView(), nullptr) << "a calendar click on nothing";
}

// The new task comes from the server's echo, so its identifier isn't known when the item is
// triggered. The test waits for the editor to open and takes the identifier from the edit.
TEST_F(WindowTwoClients, ANewTaskOpensInTheEditorAndGoesToItsMemberWhenTheEditEnds)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    const size_t before = ann->document().tasks().size();
    ann->select(tasks[0]);
    ann->ui().addTaskItem->trigger();
    ASSERT_TRUE(waitUntil([&] { return ann->commands().editedTaskID() != 0; }))
        << "the editor opens a moment after the echo";
    ASSERT_EQ(ann->document().tasks().size(), before + 1);
    const quint64 created = ann->commands().editedTaskID();
    EXPECT_EQ(ann->delegate->inspectorView(), &ann->commands().inspector().editor());
    ann->ui().editTaskItem->trigger();
    settle(*ann, created);
    const ZeltoTask* stored = server().document().taskForID(created);
    ASSERT_TRUE(stored);
    const ZeltoUser* member = server().document().userForEmail(kAnnEmail);
    // The list must hold Ann alone, and with the member identifier the server's document uses for
    // her.
    EXPECT_EQ(stored->users(), QList<quint64>{member->ID()});
    EXPECT_EQ(differenceFromServer(*ann), QString());
}

// The editor's due date comes from the client's shared date panel, whose every pick is the
// field's own change: it reaches the server when the edit ends.
TEST_F(WindowTwoClients, TheDueDatePickedInTheDatePanelReachesTheServer)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    const quint64 id = tasks[0];
    ann->select(id);
    ann->ui().editTaskItem->trigger();
    ASSERT_EQ(ann->commands().editedTaskID(), id);
    TaskInspectorViewController& editor = ann->commands().inspector().editor();
    auto* field = editor.findChild<QDateTimeEdit*>(QStringLiteral("dueDateField"));
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->calendarPopup()) << "not Qt's own calendar";
    // The task has no time of day yet: the field shows one once "No due time" is off.
    auto* noTime = editor.findChild<QCheckBox*>(QStringLiteral("noDueTimeBox"));
    ASSERT_TRUE(noTime && noTime->isChecked());
    // Turning the box off gives the field a time of day, and this is what makes the panel opened
    // next show its time part.
    QTest::mouseClick(noTime, Qt::LeftButton);

    QTest::mouseClick(editor.findChild<QToolButton*>(QStringLiteral("dueDateCalendarButton")),
                      Qt::LeftButton);
    // The panel is one shared object for the whole process, so it is found here and not through
    // Ann's window. It must start from the date the field holds.
    ZDCalendarPanel& panel = ZDCalendarPanel::sharedInstance();
    ASSERT_TRUE(panel.popoverWindow());
    EXPECT_TRUE(panel.popoverWindow()->isVisible());
    EXPECT_TRUE(panel.datePickerElements() & ZDCalendarPanel::kTimeElements)
        << "the field shows the time of day: the panel is the wide one";
    auto* time = panel.datePicker()->findChild<QTimeEdit*>(QStringLiteral("timeEdit"));
    ASSERT_TRUE(time);
    EXPECT_FALSE(time->isHidden());
    EXPECT_EQ(panel.date(), field->dateTime());

    // Two picks in the panel, each copied into the field at once; the popover stays.
    auto* month = panel.datePicker()->findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"));
    ASSERT_TRUE(month);
    // The picks are counted from the field's own date so that each one is a real change: a field
    // on the 10th goes to the 19th and then to the 22nd. setSelectedDate() makes the calendar
    // report the new selection just as a click does.
    const QDate first = field->date().addDays(9);
    month->setSelectedDate(first);
    EXPECT_EQ(field->date(), first);
    const QDate picked = first.addDays(3);
    month->setSelectedDate(picked);
    time->setTime(QTime(15, 45));
    EXPECT_EQ(field->dateTime(), QDateTime(picked, QTime(15, 45)));
    EXPECT_TRUE(panel.popoverWindow()->isVisible());
    // Ann's own document already has the new date while the edit is still open. Both sides are
    // compared in local time, so the zone the date is stored in doesn't matter.
    EXPECT_EQ(ann->document().taskForID(id)->date().toLocalTime(),
              QDateTime(picked, QTime(15, 45)));

    ann->ui().editTaskItem->trigger();
    ASSERT_TRUE(waitUntil([&] {
        const ZeltoTask* stored = server().document().taskForID(id);
        return stored && stored->date().toLocalTime() == QDateTime(picked, QTime(15, 45));
    }));
    settle(*ann, id);
    EXPECT_EQ(differenceFromServer(*ann), QString());
}

// A tag whose name holds a comma stays one tag through another member's edit: the editor
// shows it as one token and sends it back whole.
TEST_F(WindowTwoClients, ATagWithACommaStaysWholeThroughAnEdit)
{
    const quint64 id = tasks[1];
    ZeltoTask* stored = server().document().taskForID(id);
    // The tag is put straight into the server's document before Ann joins, so she gets it with the
    // document at login and not as a later change.
    server().document().tagTaskWithTag(stored, QStringLiteral("Paint, green"));
    server().taskChanged(id);
    server().documentChanged();
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    ann->select(id);
    ann->ui().editTaskItem->trigger();
    ASSERT_EQ(ann->commands().editedTaskID(), id);
    auto* field =
        ann->commands().inspector().editor().findChild<TokenStrip*>(QStringLiteral("tagField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->texts(), QStringList{QStringLiteral("Paint, green")});
    // Adding a second tag makes the editor send back a changed list, so the tag with the comma has
    // to survive being read out of the field again.
    QTest::keyClicks(field->input(), QStringLiteral("Brushes"));
    QTest::keyClick(field->input(), Qt::Key_Return);
    ann->ui().editTaskItem->trigger();
    const QStringList expected{QStringLiteral("Paint, green"), QStringLiteral("Brushes")};
    ASSERT_TRUE(waitUntil([&] { return server().document().taskForID(id)->tags() == expected; }))
        << server().document().taskForID(id)->tags().join(QLatin1Char('|')).toStdString();
    // Splitting at the comma would have left a tag "Paint" in the document, even if the task's own
    // list looked right.
    EXPECT_FALSE(server().document().tagByName(QStringLiteral("Paint")));
    settle(*ann, id);
    EXPECT_EQ(differenceFromServer(*ann), QString());
}
