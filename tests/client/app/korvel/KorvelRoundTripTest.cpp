// A Korvel package through a real server: a category exported by one client and imported
// into another category comes back to every client as new tasks, in one AddTasks.

#include "ClientService.h"
#include "ClientServiceDelegate.h"
#include "EventLoopWait.h"
#include "KorvelPackage.h"
#include "ProtocolConstants.h"
#include "ReceivedCommandApplier.h"
#include "ServerFixture.h"
#include "ZeltoDocument.h"

#include <QTemporaryDir>

#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");

// One logged-in client with its own copy of the document. The copy comes from the login answer and
// changes afterwards only through commands the server sends, so comparing two members compares
// what the server told each of them.
class Member : public ClientServiceDelegate
{
public:
    Member(quint16 port, DocumentUploader& uploader, const QString& email, const QString& password)
        : service(kHost, port, uploader)
    {
        service.setDelegate(this);
        service.setEmail(email);
        service.setPassword(password);
        // Comes last, when the delegate and the login data are in place.
        service.start();
    }
    // The document, the applier and the command list are declared after the service and so are
    // destroyed before it. Stopping first keeps a late callback from reaching them.
    ~Member() override { service.stop(); }

    void serviceDidConnectToServer(ClientService& from, const QVariantMap& info) override
    {
        document = ZeltoDocument::initFromDictionnary(info.value("document").toMap());
        // The applier works on this document by reference, so the document has to be there first
        // and has to outlive it.
        applier = std::make_unique<ReceivedCommandApplier>(*document);
        context.userID = from.userID();
    }
    void serviceReceivedCommand(ClientService&, const QVariantMap& command) override
    {
        // Recorded even when there is no applier yet, so the list holds every command received,
        // applied or not.
        commands.append(command);
        if (applier)
            applier->apply(command, context);
    }

    // Looks the identifiers up in this member's own document, so the category must come from that
    // same copy. The titles keep the category's order.
    QStringList titlesIn(const ZeltoCategory& category) const
    {
        QStringList titles;
        for (quint64 id : category.tasks())
            titles.append(document->taskForID(id)->title());
        return titles;
    }

    ClientService service;
    std::unique_ptr<ZeltoDocument> document;
    std::unique_ptr<ReceivedCommandApplier> applier;
    ReceivedCommandContext context;
    QList<QVariantMap> commands;
};

class KorvelRoundTripTest : public ServerFixture
{
protected:
    std::unique_ptr<Member> logIn(const QString& email, const QString& password)
    {
        auto member = std::make_unique<Member>(server().port(), uploader(), email, password);
        // The document appears only with an accepted login. After a timeout the member is still
        // returned, but without a document, which startTeam checks before using it.
        EXPECT_TRUE(waitUntil([&] { return member->document != nullptr; }));
        return member;
    }

    // Ann and Bob logged in to a document whose category "Work" holds `taskCount` tasks.
    void startTeam(int taskCount)
    {
        // Accounts and tasks are laid down before the server starts, so that the first login
        // already gets them.
        addTeam();
        seedDocument(taskCount, false, kAnnEmail);
        startServer();
        ann = logIn(kAnnEmail, "ann-pw");
        bob = logIn(kBobEmail, "bob-pw");
        ASSERT_TRUE(ann->document && bob->document);
        for (const auto& category : ann->document->categories())
            if (category->title() == "Work")
                work = category.get();
        ASSERT_TRUE(work);
    }

    std::unique_ptr<Member> ann;
    std::unique_ptr<Member> bob;
    ZeltoCategory* work = nullptr; // in Ann's copy
};

TEST_F(KorvelRoundTripTest, ExportedTodosReturnAsNewTasksOfTheChosenCategory)
{
    // An ASSERT inside startTeam leaves only startTeam. This wrapper ends the test as well, before
    // it uses a null category.
    ASSERT_NO_FATAL_FAILURE(startTeam(3));
    const QStringList titles = ann->titlesIn(*work);
    ASSERT_EQ(titles.size(), 3);

    QTemporaryDir dir;
    const QString folder = dir.filePath("Work.kvl");
    ASSERT_EQ(KorvelPackage::exportCategory(*work, *ann->document, folder), std::nullopt);

    const auto command = KorvelPackage::importCommand(folder, *ann->document->uncategorizedTasks());
    ASSERT_TRUE(command);
    // Ann's own copy does not change here. Her new tasks arrive with the command the server sends
    // back, just as Bob's do.
    ann->service.sendUserCommand(*command);
    // Looks at the last command only, and the checks after the wait expect all three tasks to be
    // there: they must have come in a single AddTasks.
    const auto arrived = [](const Member& member) {
        return !member.commands.isEmpty() &&
               member.commands.last().value("command") == kZDZeltoProtocol_AddTasks;
    };
    ASSERT_TRUE(waitUntil([&] { return arrived(*ann) && arrived(*bob); }));
    for (Member* member : {ann.get(), bob.get()}) {
        EXPECT_EQ(member->titlesIn(*member->document->uncategorizedTasks()), titles);
        // Three seeded tasks plus three copies. A command applied twice would give more.
        EXPECT_EQ(member->document->tasks().size(), 6u);
    }
    // The originals stay where they were; the copies are new tasks.
    EXPECT_EQ(ann->titlesIn(*work), titles);
    for (quint64 id : ann->document->uncategorizedTasks()->tasks())
        EXPECT_FALSE(work->tasks().contains(id));
}

// The target is the category that was exported, so the copy lands beside its original and "Task 0"
// appears twice.
TEST_F(KorvelRoundTripTest, AOneTodoPackageIsTheUsersOwnAddTasksOfOneTask)
{
    ASSERT_NO_FATAL_FAILURE(startTeam(1));

    QTemporaryDir dir;
    ASSERT_EQ(KorvelPackage::exportCategory(*work, *ann->document, dir.filePath("One.kvl")),
              std::nullopt);
    const auto command = KorvelPackage::importCommand(dir.filePath("One.kvl"), *work);
    ASSERT_TRUE(command);
    ann->service.sendUserCommand(*command);
    ASSERT_TRUE(waitUntil([&] { return !ann->commands.isEmpty() && !bob->commands.isEmpty(); }));

    const QVariantMap echo = ann->commands.last();
    EXPECT_EQ(echo.value("command"), kZDZeltoProtocol_AddTasks);
    const QVariantMap object = echo.value("object").toMap();
    EXPECT_EQ(object.value("userID").toString(), ann->service.userID());
    EXPECT_EQ(object.value("tasks").toList().size(), 1);
    const QStringList twice = {"Task 0", "Task 0"};
    EXPECT_EQ(ann->titlesIn(*work), twice);
    // Bob's document has its own category objects, so the pointer into Ann's copy can't be used;
    // the identifier is what both copies share.
    EXPECT_EQ(bob->titlesIn(*bob->document->categoryForID(work->ID())), twice);
}

// Needs no server, because no command is made in the first place. The first path does not exist;
// the second is a folder that exists but is empty.
TEST_F(KorvelRoundTripTest, ANonPackageSendsNothing)
{
    QTemporaryDir dir;
    ZeltoCategory target(1);
    EXPECT_EQ(KorvelPackage::importCommand(dir.filePath("nothing-here.kvl"), target), std::nullopt);
    EXPECT_EQ(KorvelPackage::importCommand(dir.path(), target), std::nullopt);
}

} // namespace
