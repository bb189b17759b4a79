// Draws ZeltoClient's window logged in to a real server on this machine, and saves it as a
// PNG: the picture in docs/. Run it on a real display or under Xvfb
// (docs/make-screenshot.sh).

#include "AlertPresenter.h"
#include "AttachedPopupWindow.h"
#include "BlackStyle.h"
#include "ClientComposition.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "MemoryKeychain.h"
#include "PlaceholderPanes.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "QuickSearchController.h"
#include "QuickSearchPanel.h"
#include "ServerSettings.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "ui_ConnectSheet.h"
#include "User.h"
#include "UserInfoViewController.h"
#include "UserManager.h"
#include "ZeltoClientAppDelegate.h"
#include "ZeltoDocument.h"
#include "ZeltoOutlineView.h"
#include "ZeltoSidebarArea.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Runs a document server and a client in one process, their files in a temporary directory, and
// saves up to four pictures. main seeds the accounts and the document, logs in and enters the
// event loop; there a poll waits for the document, and single-shot timers then draw the window,
// the member card and the search panel one after the other. The callbacks share status, which
// becomes the exit code, and capture main's locals by reference, which holds because main stays in
// exec() while they run. Questions are answered with no and notices go to stderr, so no alert
// waits for a click.
class NoAlerts : public AlertPresenter
{
public:
    bool confirm(const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    void inform(const QString& title, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
};

// The accounts share one password, which has to match the text main puts into the connect sheet,
// and their e-mail addresses have to match the members writeDocument adds.
void addAccount(UserManager& accounts, const QString& name, const QString& email, bool admin)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(QStringLiteral("secret"));
    if (admin)
        user.attributes().insert(kUserAttributesIsAdmin, true);
    accounts.addUser(user.toDictionnaryWithPassword(true));
}

// Draws a head and shoulders in a lighter shade and returns the picture as base64 PNG text, the
// form setIconBase64 is given. The lower ellipse reaches from y 40 to y 88 in an image 64 high, so
// the bottom edge cuts it off.
QString avatar(const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.lighter(160));
    painter.drawEllipse(QRect(18, 8, 28, 28));
    painter.drawEllipse(QRect(6, 40, 52, 48));
    // Painting has to end before the image is read for saving.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// A small team's list across every section: dated, late, undated and done tasks, tags,
// comments, attachments and avatars.
void writeDocument(const QString& path)
{
    ZeltoDocument document;
    // Hands the new user over to the document and returns the pointer the document gives back,
    // which the table below uses for assigning tasks. category works the same way.
    const auto member = [&](const QString& name, const QString& email, const QColor& colour) {
        auto added = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        added->setName(name);
        added->setEmail(email);
        added->setIconBase64(avatar(colour));
        return document.addUser(std::move(added));
    };
    ZeltoUser* ann = member("Ann", QStringLiteral("ann@example.com"), QColor(70, 120, 200));
    ZeltoUser* bob = member("Bob", QStringLiteral("bob@example.com"), QColor(200, 110, 60));
    ZeltoUser* carl = member("Carl", QStringLiteral("carl@example.com"), QColor(90, 160, 90));
    const auto category = [&](const QString& title) {
        auto added = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
        added->setTitle(title);
        return document.addCategory(std::move(added));
    };
    ZeltoCategory* launch = category("Product launch");
    ZeltoCategory* office = category("Office");
    ZeltoCategory* web = category("Website");
    // Due dates count from the day of the run, so late tasks are late and coming ones still to
    // come whenever the picture is made.
    const QDateTime today = QDate::currentDate().startOfDay();
    struct Spec
    {
        const char* title;
        // Days from today; a negative number makes the task late, as -3 does for the press kit.
        int days;
        // Hour of the due time. 0 means that the task has a day but no time, so a task due at
        // midnight cannot be written in this table.
        int hour;
        ZeltoCategory* category;
        ZeltoUser* member;
        float priority;
        bool done;
        bool flagged;
        QStringList tags;
        // Marks the task as undated. It still gets a date from days and hour, and only this flag
        // says that the date does not count.
        bool noDate;
        int comments;
        bool attachment;
    };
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
        // For the demo script, days 2 and hour 9 give midnight today plus two days plus 32400
        // seconds, which is nine in the morning the day after tomorrow.
        task->setDate(today.addDays(spec.days).addSecs(spec.hour * 3600));
        task->setNoDueTime(spec.hour == 0);
        task->setNoDueDate(spec.noDate);
        task->setPriority(spec.priority);
        task->setDone(spec.done);
        task->setFlagged(spec.flagged);
        if (spec.attachment)
            task->addDocumentFile(QStringLiteral("1b2c_notes.pdf"));
        // The task goes into the document first, because the calls that categorise, assign, tag
        // and comment it all take the pointer returned here.
        ZeltoTask* added = document.addTask(std::move(task));
        document.addTaskToCategory(added, spec.category);
        document.assignTaskToUser(added, spec.member);
        for (const QString& tag : spec.tags)
            document.tagTaskWithTag(added, tag);
        for (int n = 0; n < spec.comments; ++n) {
            auto comment = std::make_unique<ZeltoTaskComment>();
            comment->setID(ZeltoDocument::generateNewObjectID());
            // A comment refers to its task and its author by ID. Bob writes all of them, and the
            // tasks commented on are all Ann's.
            comment->setTaskID(added->ID());
            comment->setUserID(bob->ID());
            comment->setText(QStringLiteral("Looks good"));
            document.commentTaskWithComment(added, std::move(comment));
        }
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The file is flushed and closed when it goes out of scope at the end of this function, before
    // main builds the server that is given the same path.
    file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
}

} // namespace

// Returns 2 when no output is named. Otherwise the result follows the pictures drawn in the event
// loop: 0 when each one asked for was saved, 1 when a save failed or the login did not come in
// time.
int main(int argc, char* argv[])
{
    // The look ZeltoClient's own start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoClient"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.1"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SHEET.png [CARD.png [SEARCH.png]]]\n", argv[0]);
        return 2;
    }
    // The outputs go by position, so a later picture needs an argument in each place before it; an
    // empty SHEET or CARD argument passes over that picture.
    const QString output = QString::fromLocal8Bit(argv[1]);
    // Also the connect sheet as it opens at a later launch, before the login.
    const QString sheetOutput = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // And the member card beside the sidebar.
    const QString cardOutput = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // And the quick search's panel over the window's search field.
    const QString searchOutput = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    // Declared before the objects that keep files in it, so it is destroyed, and the directory
    // removed, after them.
    QTemporaryDir dir;
    ServerSettings serverSettings(dir.filePath(QStringLiteral("server.ini")));
    UserManager accounts(dir.filePath(QStringLiteral("users.xml")),
                         dir.filePath(QStringLiteral("none")), PasswordHasher::Limits::minimum());
    addAccount(accounts, QStringLiteral("Ann"), QStringLiteral("ann@example.com"), true);
    addAccount(accounts, QStringLiteral("Bob"), QStringLiteral("bob@example.com"), false);
    addAccount(accounts, QStringLiteral("Carl"), QStringLiteral("carl@example.com"), false);
    const QString documentPath = dir.filePath(QStringLiteral("document.xml"));
    writeDocument(documentPath);
    DocumentUploader serverUploader{HostedStorageAccount{}};
    DocumentServerSetup setup;
    setup.settings = &serverSettings;
    setup.accounts = &accounts;
    setup.uploader = &serverUploader;
    setup.documentFilePath = documentPath;
    setup.listenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so a server already running on this machine is not
    // in the way. It must be set before the server is built; the client's settings then take the
    // real number from server.port().
    serverSettings.setServerPort(0);
    DocumentServer server(setup);

    ClientSettings settings(dir.filePath(QStringLiteral("client.ini")));
    // Makes this count as a later launch. On a first launch the connect sheet stays closed, and
    // there would be no sheet to draw.
    settings.setValue(QStringLiteral("noFirstLaunch"), true);
    settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("serverIPPort"), QString::number(server.port()));
    settings.setValue(QStringLiteral("userEmail"), QStringLiteral("ann@example.com"));
    DocumentUploader uploader{HostedStorageAccount{}};
    NoAlerts alerts;
    MemoryKeychain keychain;
    // The program's sidebar and task list.
    ClientComposition composition(settings, uploader,
                                  {.calendar = PlaceholderPanes::calendar,
                                   .commands = PlaceholderPanes::commands,
                                   .serverSettings = PlaceholderPanes::serverSettings,
                                   .setupAssistant = PlaceholderPanes::noSetupAssistant});
    // The environment holds plain pointers. What they point to is declared before the delegate and
    // so outlives it; keep that order when adding to it.
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = &settings;
    environment.uploader = &uploader;
    environment.alerts = &alerts;
    environment.keychain = &keychain;
    environment.areas = &composition;
    ZeltoClientAppDelegate delegate(environment);
    // This is also the size of the first picture in logical pixels, since grab() draws the whole
    // widget.
    delegate.window().resize(1180, 720);
    delegate.applicationDidFinishLaunching();
    // The keychain starts empty, so the password has to be put into the sheet by hand before
    // connectToServer.
    delegate.connection().connectSheet().ui().passwordField->setText(QStringLiteral("secret"));
    if (!sheetOutput.isEmpty()) {
        // exec() has not started yet, so events are run here for the full three seconds to let the
        // sheet open and paint. The 50 is the most milliseconds one round may take.
        QDeadlineTimer shown(3000);
        while (!shown.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        delegate.connection().connectSheet().grab().save(sheetOutput);
    }
    // Comes after the sheet's picture, which is to show the state before the login.
    delegate.connection().connectToServer();

    // Starts as a failure, so leaving the loop before any picture is drawn gives 1.
    int status = 1;
    // The last picture: a search typed into the window's field, drawn with the window around.
    const auto drawSearch = [&] {
        if (searchOutput.isEmpty()) {
            application.exit(status);
            return;
        }
        delegate.window().searchField().setText(QStringLiteral("re"));
        // The search and its panel need time in the event loop after the text is set, so the
        // drawing is put off instead of following directly.
        QTimer::singleShot(600, &application, [&] {
            const QRect panel = delegate.quickSearch().searchResultPanel().frameGeometry();
            const QRect field(delegate.window().searchField().mapToGlobal(QPoint(0, 0)),
                              delegate.window().searchField().size());
            // Takes in both the panel and the field, then adds a margin: 160 on the left and 40 on
            // the other sides, so the picture is 200 wider and 80 taller than the two together.
            const QRect area = panel.united(field).adjusted(-160, -40, 40, 40);
            // The panel is a window of its own and would be missing from the main window's grab(),
            // so the picture is cut from the screen. This is why a real or virtual display is
            // needed.
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            if (!screen.copy(area).save(searchOutput))
                status = 1;
            application.exit(status);
        });
    };
    // Ten seconds for the login, looked at on each tick of the poll that finds no document yet.
    QDeadlineTimer deadline(10000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (delegate.session().document()) {
            // Has to stop before the waits below: at one tick every 20 ms, a running poll would
            // start the whole chain some 25 more times during the first 500 ms.
            poll.stop();
            // The sidebar and the list as a member sees them at work: a category chosen.
            auto& sidebar = static_cast<ZeltoSidebarArea&>(delegate.sidebar());
            const QList<SidebarItem>& rows = sidebar.pane().model()->items();
            for (qsizetype row = 0; row < rows.size(); ++row) {
                if (rows[row].title == QStringLiteral("Product launch"))
                    sidebar.selectRow(int(row));
            }
            // Let the window settle before drawing it.
            QTimer::singleShot(500, &application, [&] {
                // The only place where status can become 0. The later pictures only ever set it to
                // 1, so a failure here is not covered up by a good save afterwards.
                status = delegate.window().grab().save(output) ? 0 : 1;
                if (cardOutput.isEmpty()) {
                    drawSearch();
                    return;
                }
                // The member card beside Bob's row, as after a rest of the pointer there.
                auto& sidebar = static_cast<ZeltoSidebarArea&>(delegate.sidebar());
                QWidget* viewport = sidebar.pane().outlineView()->viewport();
                const QList<SidebarItem>& items = sidebar.pane().model()->items();
                for (qsizetype row = 0; row < items.size(); ++row) {
                    if (items[row].title != QStringLiteral("Bob"))
                        continue;
                    // visualRect answers in the viewport's coordinates, so the viewport is passed
                    // along with the point below, which lies 60 pixels in from the row's right
                    // edge.
                    const QRect rect = sidebar.pane().outlineView()->visualRect(
                        sidebar.pane().model()->index(int(row)));
                    UserInfoViewController& card = UserInfoViewController::sharedInstance();
                    card.setRepresentedUser(items[row].member);
                    card.showAtPoint(QPoint(rect.right() - 60, rect.center().y()), viewport);
                }
                QTimer::singleShot(600, &application, [&] {
                    const QRect card =
                        UserInfoViewController::sharedInstance().containerWindow()->frameGeometry();
                    const QRect window = delegate.window().frameGeometry();
                    // Reaches from the window's left edge to 30 pixels past the card, with 60
                    // above and below it: a card 200 high gives a strip 320 high.
                    const QRect area(window.x(), card.y() - 60, card.right() - window.x() + 30,
                                     card.height() + 120);
                    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
                    if (!screen.copy(area).save(cardOutput))
                        status = 1;
                    // The search picture is also cut from the screen, so the card must be gone
                    // before it is taken.
                    UserInfoViewController::sharedInstance().hide();
                    drawSearch();
                });
            });
        } else if (deadline.hasExpired()) {
            std::fprintf(stderr, "no login\n");
            application.exit(1);
        }
    });
    poll.start(20);
    // The code given to exit() is not read here; main answers with status, which is still 1 when
    // the login ran out of time.
    application.exec();
    return status;
}
