// Not a test: draws a populated client window against a real server and saves its picture
// (docs/make-screenshot.sh).

#include "ClientMainWindow.h"
#include "PropertyListCoder.h"
#include "ServerFixture.h"
#include "SidebarPane.h"
#include "WindowClient.h"
#include "ZeltoDocument.h"
#include "ZeltoSidebarArea.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

// The fixture's server outside a test run.
class ScreenshotServer : public ServerFixture
{
public:
    // TestBody is pure virtual in the test framework; an empty one lets main create the fixture as
    // an ordinary object. The using lines below make inherited members callable from there.
    void TestBody() override {}
    using ServerFixture::addAccount;
    using ServerFixture::documentPath;
    using ServerFixture::server;
    using ServerFixture::SetUp;
    using ServerFixture::startServer;
    using ServerFixture::TearDown;
};

// Draws a lighter head and shoulders on a square of the given colour and returns the PNG as base64
// text, the form setIconBase64 is given.
QString avatar(const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the whole square is filled before anything is drawn.
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.lighter(160));
    painter.drawEllipse(QRect(18, 8, 28, 28));
    // This ellipse runs from y 40 to 88 in an image 64 high; the cut-off lower part leaves the
    // shape of shoulders.
    painter.drawEllipse(QRect(6, 40, 52, 48));
    // Painting is ended before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Fills a document with three members, three categories and the tasks listed below, then writes it
// as an XML property list to the path given.
void writeDocument(const QString& path)
{
    ZeltoDocument document;
    // The document takes ownership of the new user; the returned pointer is for assigning tasks
    // later and is valid only as long as the document.
    const auto member = [&](const QString& name, const QString& email, const QColor& colour) {
        auto added = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        added->setName(name);
        added->setEmail(email);
        added->setIconBase64(avatar(colour));
        return document.addUser(std::move(added));
    };
    ZeltoUser* ann = member("Ann", kAnnEmail, QColor(70, 120, 200));
    ZeltoUser* bob = member("Bob", kBobEmail, QColor(200, 110, 60));
    ZeltoUser* carl = member("Carl", kCarlEmail, QColor(90, 160, 90));
    const auto category = [&](const QString& title) {
        auto added = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
        added->setTitle(title);
        return document.addCategory(std::move(added));
    };
    ZeltoCategory* launch = category("Product launch");
    ZeltoCategory* office = category("Office");
    ZeltoCategory* web = category("Website");
    // Dates are counted from midnight of the current day, so overdue, current and later tasks keep
    // their places whenever the picture is made.
    const QDateTime today = QDate::currentDate().startOfDay();
    struct Spec
    {
        const char* title;
        // Days are relative to today and may be negative. Hour 0 stands for no due time, so a task
        // due at midnight can't be expressed.
        int days;
        int hour;
        ZeltoCategory* category;
        ZeltoUser* member;
        float priority;
        bool done;
        bool flagged;
        QStringList tags;
        bool noDate;
        int comments;
        bool attachment;
    };
    // The days run from -5 to 20, with one task done and one without a date, so that the window
    // has varied rows to show. Most tasks are Ann's, because the picture is taken from her client.
    const Spec specs[] = {
        {"Send the press kit to the agency",
         -3,
         10,
         launch,
         ann,
         8,
         false,
         true,
         {"press"},
         false,
         2,
         true},
        {"Book the venue for the launch party",
         -1,
         0,
         launch,
         ann,
         6,
         false,
         false,
         {"event"},
         false,
         0,
         false},
        {"Review the landing page copy",
         0,
         14,
         web,
         ann,
         5,
         false,
         false,
         {"web"},
         false,
         3,
         false},
        {"Call the printer about the flyers",
         0,
         16,
         launch,
         ann,
         3,
         false,
         false,
         {},
         false,
         0,
         false},
        {"Prepare the demo script", 2, 9, launch, ann, 9, false, true, {"demo"}, false, 1, true},
        {"Order new chairs", 4, 0, office, ann, 2, false, false, {"office"}, false, 0, false},
        {"Plan the newsletter", 9, 0, web, ann, 4, false, false, {"web"}, false, 0, false},
        {"Quarterly review slides", 20, 0, launch, ann, 7, false, false, {}, false, 0, false},
        {"Tidy up the shared drive", 0, 0, office, ann, 1, false, false, {}, true, 0, false},
        {"Sign the lease extension",
         -5,
         0,
         office,
         ann,
         6,
         true,
         false,
         {"office"},
         false,
         1,
         false},
        {"Translate the product sheet",
         1,
         0,
         launch,
         bob,
         5,
         false,
         false,
         {"press"},
         false,
         0,
         false},
        {"Fix the contact form", 0, 11, web, carl, 8, false, false, {"web"}, false, 0, false},
        {"Photograph the prototype",
         3,
         0,
         launch,
         carl,
         4,
         false,
         false,
         {"demo"},
         false,
         0,
         false},
    };
    for (const Spec& spec : specs) {
        auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
        task->setTitle(QString::fromUtf8(spec.title));
        // Days -3 and hour 10 give ten o'clock three days ago: midnight moved back three days,
        // then forward 36000 seconds.
        task->setDate(today.addDays(spec.days).addSecs(spec.hour * 3600));
        task->setNoDueTime(spec.hour == 0);
        // An undated task still gets the date set above; this flag marks it as having none.
        task->setNoDueDate(spec.noDate);
        task->setPriority(spec.priority);
        task->setDone(spec.done);
        task->setFlagged(spec.flagged);
        // Only a file name is recorded here; this code supplies no file content.
        if (spec.attachment)
            task->addDocumentFile(QStringLiteral("1b2c_notes.pdf"));
        // The task now belongs to the document and the local pointer is empty. The category,
        // member, tags and comments are attached through the returned pointer.
        ZeltoTask* added = document.addTask(std::move(task));
        document.addTaskToCategory(added, spec.category);
        document.assignTaskToUser(added, spec.member);
        for (const QString& tag : spec.tags)
            document.tagTaskWithTag(added, tag);
        for (int n = 0; n < spec.comments; ++n) {
            auto comment = std::make_unique<ZeltoTaskComment>();
            comment->setID(ZeltoDocument::generateNewObjectID());
            comment->setTaskID(added->ID());
            // Every comment is Bob's, whoever the task is assigned to.
            comment->setUserID(bob->ID());
            comment->setText(QStringLiteral("Looks good"));
            document.commentTaskWithComment(added, std::move(comment));
        }
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
}

} // namespace

// Returns 0 once the picture is saved, 1 when the login or the saving fails, and 2 when the output
// path is missing.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    ScreenshotServer server;
    // No test runner is at work here, so SetUp and TearDown are called by hand around the server's
    // use.
    server.SetUp();
    // The accounts use the same email constants as the document's users, which ties each login to
    // a member.
    server.addAccount(QStringLiteral("Ann"), kAnnEmail, QStringLiteral("ann-pw"), true);
    server.addAccount(QStringLiteral("Bob"), kBobEmail, QStringLiteral("bob-pw"));
    server.addAccount(QStringLiteral("Carl"), kCarlEmail, QStringLiteral("carl-pw"));
    // The document is put in place before the server starts, so the client's login finds it
    // populated.
    writeDocument(server.documentPath());
    server.startServer();

    // Failure is assumed until the picture has been written.
    int status = 1;
    {
        // The inner block destroys the client, and with it its connection, before TearDown is
        // called on the server.
        WindowClient ann;
        if (ann.logIn(server.server().port(), kAnnEmail, QStringLiteral("ann-pw"))) {
            ClientMainWindow& window = ann.delegate().window();
            window.resize(1180, 720);
            window.show();
            ann.select(QStringLiteral("Product launch"));
            // A local event loop runs for 800 milliseconds so that outstanding layout, painting
            // and network events are handled before the window is grabbed.
            QEventLoop settle;
            QTimer::singleShot(800, &settle, &QEventLoop::quit);
            settle.exec();
            // The image format follows from the extension of the output path, and a failed save
            // becomes exit status 1.
            status = window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        }
    }
    server.TearDown();
    return status;
}
