/*
 * Runs full clients for two members against a running server and checks that what one does reaches
 * the other in the right form and order. Each Member logs in through its service, builds its own
 * document from the login reply and then passes each received command to its controller, while the
 * names of sent and received commands are logged. The tests drive the inspector host directly and
 * wait on the event loop until an effect shows. At the end the copies are compared with the
 * server's, which only makes sense after settle, as commands may still be under way before it.
 */
#include "CategoryInspectorViewController.h"
#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "DesktopNotifier.h"
#include "EventLoopWait.h"
#include "InspectorArea.h"
#include "ProtocolConstants.h"
#include "ServerFixture.h"
#include "TaskCommandsController.h"
#include "TaskCommentViewController.h"
#include "TaskInformationPalette.h"
#include "TaskInfoViewController.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "TaskWindow.h"
#include "TimerCallScheduler.h"
#include "ZeltoDocument.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");

// Keeps the text of each notification in a list, so nothing pops up on the desktop while the tests
// run.
class SilentNotifier : public DesktopNotifier
{
public:
    void deliver(const QString&, const QString& text) override { delivered.append(text); }
    QStringList delivered;
};

// One member's client as the window runs it: the logged-in service, its own copy of the
// document, the task views and the controller between them.
class Member : public ClientServiceDelegate, public TaskWindow, public InspectorArea
{
public:
    // Members are built in the order of their declaration, so the views exist before the host that
    // is given them, and the host, notifier and scheduler before the controller. The constructor
    // only starts the login; join waits for ready() before the member is used.
    Member(quint16 port, DocumentUploader& uploader, const QString& email, const QString& password)
        : service(kHost, port, uploader), host(*this, editor, summary, comments, sheet),
          controller(host, *this, notifier, scheduler, [] { return false; })
    {
        // The confirmation setting reads as off, because nobody is there to answer a question
        // during a test.
        host.setConfirmationSetting([] { return false; });
        pane.resize(460, 600);
        // Connected before the service starts, so no sent command is missed. Only the name is
        // kept, which is enough to compare the order.
        QObject::connect(&controller, &TaskCommandsController::userCommandSent,
                         [this](const QVariantMap& command) {
                             sent.append(command.value(QStringLiteral("command")).toString());
                         });
        // The delegate has to be set before start, since the document reaches this object only
        // through serviceDidConnectToServer.
        service.setDelegate(this);
        service.setEmail(email);
        service.setPassword(password);
        service.start();
    }
    ~Member() override
    {
        // The session was started with the service and the document, so it is closed while both
        // still exist.
        controller.endSession();
        setInspectorView(nullptr);
        // setInspectorView made these views children of pane, and a QWidget deletes the children
        // it still has when it goes. The views are members of this object, so they are taken out
        // first and their lifetime depends on the member order alone.
        for (QWidget* view : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&summary),
                              static_cast<QWidget*>(&comments)})
            view->setParent(nullptr);
        // The palette may have been put into pane too, but it can also be null.
        if (host.palette())
            host.palette()->setParent(nullptr);
        service.stop();
    }

    void serviceDidConnectToServer(ClientService& from, const QVariantMap& info) override
    {
        // The reply carries the whole document as a dictionary. The copy must be stored before the
        // session starts, because the controller works on it.
        document =
            ZeltoDocument::initFromDictionnary(info.value(QStringLiteral("document")).toMap());
        controller.startSession(from, *document);
    }
    void serviceReceivedCommand(ClientService&, const QVariantMap& command) override
    {
        // The name is noted and the command handled in the same call, so by the time a waitUntil
        // condition sees the new entry the controller has already had the command.
        received.append(command.value(QStringLiteral("command")).toString());
        controller.receivedCommand(command);
    }

    // There is no sidebar or task list here, so these requests are dropped. Only the activity text
    // is kept, for a test to read.
    void rebuildSidebar() override {}
    void refreshTaskList() override {}
    void redrawTask(quint64) override {}
    void showActivity(const QString& text) override { activity = text; }
    void hideActivity() override { activity.clear(); }
    void updateCommentStatus() override {}
    // Reports success for any id, as there is no list that could lack the row.
    bool selectTaskRow(quint64) override { return true; }

    // Shows one view at a time. The former view is hidden but stays a child of pane, the new one
    // is moved into pane and fills it, and null leaves pane empty.
    void setInspectorView(QWidget* view) override
    {
        if (m_view && m_view != view)
            m_view->hide();
        m_view = view;
        if (view) {
            view->setParent(&pane);
            view->setGeometry(pane.rect());
            // Changing the parent hides a widget, so it has to be shown again afterwards.
            view->show();
        }
    }
    QWidget* inspectorView() const override { return m_view; }

    bool ready() const { return document != nullptr; }
    // The id must be in this member's copy, as the result of the lookup is dereferenced as it is.
    ZeltoTask& task(quint64 id) { return *document->taskForID(id); }
    bool locked(quint64 id) { return ClientCommandRights::isLocked(task(id)); }

    QWidget pane;
    ClientService service;
    // Null until the login reply arrives, which is what ready() tests.
    std::unique_ptr<ZeltoDocument> document;
    TaskInspectorViewController editor;
    TaskInfoViewController summary;
    TaskCommentViewController comments;
    CategoryInspectorViewController sheet;
    TaskInspectorHost host;
    SilentNotifier notifier;
    TimerCallScheduler scheduler;
    TaskCommandsController controller;
    QStringList sent;
    // Also holds this member's own commands when the server sends them back; settle relies on that
    // for its comment.
    QStringList received;
    QString activity;

private:
    QWidget* m_view = nullptr;
};

// The first path where two forms differ, for a readable failure.
QString firstDifference(const QVariant& left, const QVariant& right, const QString& path = {})
{
    // Maps are walked by key and lists by position, and the path grows on the way down. If the
    // first task's title differs, the calls go through "/tasks" and "/tasks[0]" and return
    // "/tasks[0]/title".
    if (left.typeId() == QMetaType::QVariantMap && right.typeId() == QMetaType::QVariantMap) {
        const QVariantMap l = left.toMap();
        const QVariantMap r = right.toMap();
        // Both key sets are joined so that a key found on one side only is visited too; on the
        // other side its value is then an invalid QVariant.
        QStringList keys = l.keys() + r.keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            const QString found = firstDifference(l.value(key), r.value(key), path + "/" + key);
            if (!found.isEmpty())
                return found;
        }
        return {};
    }
    if (left.typeId() == QMetaType::QVariantList && right.typeId() == QMetaType::QVariantList) {
        const QVariantList l = left.toList();
        const QVariantList r = right.toList();
        // The common part is compared first, so a differing element is reported before a differing
        // length. Lists of 2 and 3 elements that agree in the first 2 pass the loop and give
        // "sizes differ".
        for (qsizetype n = 0; n < std::min(l.size(), r.size()); ++n) {
            const QString found = firstDifference(l[n], r[n], path + QStringLiteral("[%1]").arg(n));
            if (!found.isEmpty())
                return found;
        }
        return l.size() == r.size() ? QString() : path + QStringLiteral(": sizes differ");
    }
    // Plain values and pairs of different kinds end here. An empty path means equal, so the two
    // values given at the top have to be maps, as they are in the calls here.
    return left == right ? QString() : path;
}

// Loading drops ended locks the same way on every copy, so only content counts.
QVariantMap normalised(const QVariantMap& dictionary)
{
    QVariantMap result = ZeltoDocument::initFromDictionnary(dictionary)->toDictionnary();
    QVariantList tasks = result.value(QStringLiteral("tasks")).toList();
    for (QVariant& entry : tasks) {
        QVariantMap form = entry.toMap();
        QVariantMap attributes = form.value(QStringLiteral("attributes")).toMap();
        // A false attribute and a missing one both read as unlocked, so the false one is removed
        // to make them compare equal. A lock still held is kept and counts as content.
        if (!attributes.value(kZeltoTaskEditedAttribute).toBool())
            attributes.remove(kZeltoTaskEditedAttribute);
        // QVariant hands out copies of its maps, so the change is written back level by level: the
        // attributes into the form, the form into the entry, the list into the result.
        form.insert(QStringLiteral("attributes"), attributes);
        entry = form;
    }
    result.insert(QStringLiteral("tasks"), tasks);
    return result;
}

} // namespace

class TwoClients : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        addTeam();
        // Carl may neither assign nor delete.
        User carl;
        carl.setName(QStringLiteral("Carl"));
        carl.setEmail(kCarlEmail);
        carl.setPassword(QStringLiteral("carl-pw"));
        // Only these two rights are switched off; Carl keeps whatever else a new User may do.
        carl.rights().insert(kUserRightsCanAssignTask, false);
        carl.rights().insert(kUserRightsCanDeleteTask, false);
        accounts().addUser(carl.toDictionnaryWithPassword(true));
        tasks = seedDocument({kAnnEmail, kBobEmail, kCarlEmail});
        // Started last, when accounts and document are in place, so no client can log in before
        // they are there.
        startServer();
    }

    std::unique_ptr<Member> join(const QString& email, const QString& password)
    {
        auto member = std::make_unique<Member>(server().port(), m_uploader, email, password);
        // EXPECT is used because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(waitUntil([&] { return member->ready(); }));
        return member;
    }

    // The server has handled everything sent so far once a marker comment comes back.
    void settle(Member& member, quint64 taskID)
    {
        // Markers from earlier calls stay in the list, so the count has to grow; finding a comment
        // there would prove nothing.
        const int before = int(member.received.count(kZDZeltoProtocol_CommentTask));
        member.host.sender()->sendComment(taskID, QStringLiteral("marker"));
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(waitUntil(
            [&] { return member.received.count(kZDZeltoProtocol_CommentTask) > before; }));
    }

    QVariantMap serverCopy() { return normalised(server().document().toDictionnary()); }

    // The ids of the seeded tasks: index 1 is Bob's task, index 2 is Carl's and index 0 belongs to
    // neither of them.
    QList<quint64> tasks;
    DocumentUploader m_uploader{HostedStorageAccount{}};
};

// Bob tries command after command on a task that Ann is editing, and none may leave his client.
// Once Ann is done he must see her change and be able to edit the task himself.
TEST_F(TwoClients, AnEditLocksTheTaskForTheOtherUntilItEnds)
{
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    std::unique_ptr<Member> bob = join(kBobEmail, QStringLiteral("bob-pw"));
    // Bob's own task, which Ann as administrator may edit too.
    const quint64 id = tasks[1];

    ann->host.editSelectedTask(&ann->task(id));
    ASSERT_TRUE(ann->host.isEditingTask());
    // The lock reaches Bob through the server; until then his copy would still treat the task as
    // free.
    ASSERT_TRUE(waitUntil([&] { return bob->locked(id); }));

    ZeltoTask& bobs = bob->task(id);
    bob->host.editSelectedTask(&bobs);
    EXPECT_TRUE(bob->host.removeSelectedTask(&bobs)) << "the selection empties, nothing goes";
    EXPECT_FALSE(bob->host.toggleTaskState(bobs));
    EXPECT_FALSE(bob->host.sender()->startMovingTask(bobs));
    EXPECT_FALSE(bob->host.sender()->moveTaskToDate(bobs, QDateTime::currentDateTime()));
    EXPECT_FALSE(
        bob->host.sender()->moveTaskToMember(bobs, *bob->document->userForEmail(kAnnEmail)));
    // An empty list proves that the refusals happen in Bob's client, before anything is sent. It
    // also shows that the true returned by removeSelectedTask does not stand for a deletion.
    EXPECT_TRUE(bob->sent.isEmpty()) << bob->sent.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(bob->host.isEditingTask());

    ann->editor.titleField()->setText(QStringLiteral("Fence painted"));
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is given by hand
    // to let the editor notice the change.
    emit ann->editor.titleField()->textEdited(QStringLiteral("Fence painted"));
    // Selecting nothing ends the edit. The change goes out before the lock is released, and the
    // read mark follows last.
    ann->host.editSelectedTask(nullptr);
    EXPECT_EQ(ann->sent,
              (QStringList{kZDZeltoProtocol_StartTaskEditing, kZDZeltoProtocol_UpdateTask,
                           kZDZeltoProtocol_EndTaskEditing, kZDZeltoProtocol_UserReadTaskComment}));

    ASSERT_TRUE(waitUntil([&] { return !bob->locked(id); }));
    EXPECT_EQ(bob->task(id).title(), QStringLiteral("Fence painted"));
    const int updateAt = int(bob->received.indexOf(kZDZeltoProtocol_UpdateTask));
    // indexOf gives -1 if no update came, and -1 would pass the comparison below, so this check
    // has to stand beside it.
    EXPECT_GE(updateAt, 0);
    EXPECT_LT(updateAt, bob->received.lastIndexOf(kZDZeltoProtocol_EndTaskEditing));
    EXPECT_TRUE(bob->activity.startsWith(QStringLiteral("Ann"))) << bob->activity.toStdString();

    bob->host.editSelectedTask(&bob->task(id));
    EXPECT_TRUE(bob->host.isEditingTask()) << "free again";
    // The edit is ended before the copies are compared, since normalised keeps a lock that is
    // still held.
    bob->host.endTaskEditing();
    settle(*ann, id);
    EXPECT_EQ(firstDifference(normalised(ann->document->toDictionnary()), serverCopy()), QString());
    EXPECT_EQ(firstDifference(normalised(bob->document->toDictionnary()), serverCopy()), QString());
}

// Carl tries actions he may and may not do. The proof is that no delete was sent, that the
// server's log shows no refusal and that the copies agree in the end.
TEST_F(TwoClients, AMemberWithoutARightNeverSendsWhatTheServerRefuses)
{
    std::unique_ptr<Member> carl = join(kCarlEmail, QStringLiteral("carl-pw"));
    std::unique_ptr<Member> ann = join(kAnnEmail, QStringLiteral("ann-pw"));
    const quint64 own = tasks[2];
    const quint64 foreign = tasks[0];
    ZeltoDocument& document = *carl->document;
    ZeltoCategory* category = document.uncategorizedTasks();

    // Every path, with and without the rights it needs.
    carl->host.removeSelectedTask(&carl->task(own));
    // The task is Carl's own, so only the missing right to assign stands in the way.
    carl->host.sender()->moveTaskToMember(carl->task(own), *document.userForEmail(kAnnEmail));
    // These three attempts fail for another reason: the task belongs to someone else.
    carl->host.editSelectedTask(&carl->task(foreign));
    carl->host.toggleTaskState(carl->task(foreign));
    carl->host.sender()->startMovingTask(carl->task(foreign));
    carl->host.toggleTaskState(carl->task(own));
    // Carl may edit his own task. Within the edit, the category and the member need the right to
    // assign, while the tag does not and has to arrive, as the last check of the test shows.
    carl->host.editSelectedTask(&carl->task(own));
    carl->editor.addCategory(category->ID());
    carl->editor.addUser(document.userForEmail(kBobEmail)->ID());
    carl->editor.applyTagText(QStringLiteral("Garden"));
    carl->host.endTaskEditing();
    ZeltoTask& moved = carl->task(own);
    carl->host.sender()->startMovingTask(moved);
    carl->host.sender()->moveTaskToDate(moved, QDateTime::currentDateTime().addDays(3));
    carl->controller.addTask(0, document.userForEmail(kCarlEmail)->ID());
    carl->host.taskCommentViewControllerSendComment(carl->comments, QStringLiteral("Hi"));

    EXPECT_FALSE(carl->sent.contains(kZDZeltoProtocol_DeleteTask));
    // The new task comes back and opens in the editor; its assignment goes with the edit's end.
    ASSERT_TRUE(waitUntil([&] { return carl->host.isEditingTask(); }));
    // Three seeded tasks and the one just added.
    EXPECT_EQ(carl->document->tasks().size(), 4u);
    carl->host.endTaskEditing();
    settle(*carl, own);
    settle(*ann, own);
    // The log is read only after both markers have come back, when the server has dealt with
    // everything sent before them.
    for (const QString& line : log().debugLines())
        EXPECT_FALSE(line.startsWith(QStringLiteral("Refused"))) << line.toStdString();
    EXPECT_EQ(firstDifference(normalised(carl->document->toDictionnary()), serverCopy()),
              QString());
    EXPECT_EQ(firstDifference(normalised(ann->document->toDictionnary()), serverCopy()), QString());
    EXPECT_EQ(carl->task(own).tags(), QStringList{QStringLiteral("Garden")});
}
