/*
 * Drives the section and the panel by clicks and by drag events sent straight to the widgets,
 * collecting their alerts as strings. A storage with an empty folder yields no URL, which makes an
 * upload start and then fail, so the tests can look at the state during the transfer and at what
 * is taken back after it. Panel tests read from a temporary folder instead. Several checks rely on
 * no event loop running between a drop and the wait for transferEnded, so nothing that processes
 * events may be put between them.
 */
#include "AttachedPopupWindow.h"
#include "DocumentAttachmentRules.h"
#include "DocumentTestFiles.h"
#include "DocumentTransfers.h"
#include "DocumentViewItem.h"
#include "FolderZip.h"
#include "StoragePath.h"
#include "StorageTransferDelegate.h"
#include "TaskDocumentsSection.h"
#include "TaskDocumentViewController.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>

// The editor's documents section and the documents panel offscreen, with stored documents in
// a local folder: limits, drops, failures and their alerts, downloads, unzipping, previews.

namespace {

using namespace DocumentTestFiles;

struct Alerts
{
    QStringList shown;
    // Each alert becomes one string, title and text joined by a slash, in the order shown. The
    // callback writes into this very object, so a copy of it would not see later alerts.
    DocumentListView::Alert alert()
    {
        return [this](const QString& title, const QString& text) {
            shown << title + " / " + text;
        };
    }
};

// Stored documents as files of a local folder; no storage at all for an empty folder.
DocumentListView::Storage localStorage(const QString& folder)
{
    return {[folder](const QString& name) {
                // An empty folder and an invalid name end the same way, with an empty URL that the
                // transfer then reports as an error.
                if (folder.isEmpty() || !StoragePath::isValidStoredName(name))
                    return QUrl();
                return QUrl::fromLocalFile(folder + QLatin1Char('/') + name);
            },
            RemoteFileOptions(),
            [] {
                return Credential();
            }};
}

// Sends the enter event and, if drop is set and the enter was accepted, the drop. The result is
// that of the last event sent, so false with drop set can mean a refusal at either step.
bool dragAccepted(QWidget& target, const QList<QUrl>& urls, bool drop)
{
    // The events only point at this data. It may live on the stack because sendEvent() returns
    // after the event has been handled.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!drop || !enter.isAccepted())
        return enter.isAccepted();
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &dropped);
    return dropped.isAccepted();
}

} // namespace

TEST(TaskDocumentsSection, ItemsOverTheLimitAreRefusedWithTheAlert)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("Big.bin"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(10485761));
    file.close();
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    TaskDocumentsSection section(localStorage(QString()));
    Alerts alerts;
    section.setAlert(alerts.alert());
    section.setOpenPanel([big] { return big; });
    section.setEditedTask(&document, task.ID());

    QTest::mouseClick(section.addDocumentButton(), Qt::LeftButton);
    // The same file by the second way in: a drop has to apply the limit just as the button does.
    EXPECT_FALSE(dragAccepted(section, {QUrl::fromLocalFile(big)}, true));

    // Two equal alerts, one from the click and one from the drop.
    EXPECT_EQ(alerts.shown, QStringList(2, "File size exceed 10Mb limit / Big.bin is too big to "
                                           "be uploaded as a document."));
    EXPECT_TRUE(task.documentsFile().isEmpty());
    // An upload that had begun would have put its name on the task and into this record at once,
    // so both being empty shows that the file was refused before any transfer.
    EXPECT_TRUE(section.documentAdded().names().isEmpty());
}

TEST(TaskDocumentsSection, TenDocumentsDisableTheButtonButNotADrop)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    writeFile(small, "x");
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    // U0 to U8 are nine names, the highest number at which the button is still enabled.
    for (int i = 0; i < 9; ++i)
        task.addDocumentFile(QStringLiteral("U%1_old.txt").arg(i));
    TaskDocumentsSection section(localStorage(QString()));
    Alerts alerts;
    section.setAlert(alerts.alert());
    section.setEditedTask(&document, task.ID());
    EXPECT_TRUE(section.addDocumentButton()->isEnabled());
    task.addDocumentFile(QStringLiteral("U9_old.txt"));
    // The tenth name was added to the task directly, so the section is given the task again before
    // its button is checked.
    section.setEditedTask(&document, task.ID());
    EXPECT_FALSE(section.addDocumentButton()->isEnabled());

    // Only the enter event is sent: two files have to be refused while they still hover.
    EXPECT_FALSE(
        dragAccepted(section, {QUrl::fromLocalFile(small), QUrl::fromLocalFile(small)}, false))
        << "two files";
    QSignalSpy ended(&section, &DocumentListView::transferEnded);
    EXPECT_TRUE(dragAccepted(section, {QUrl::fromLocalFile(small)}, true));
    // Ten names and the dropped one. The limit of ten governs the button and not the drop.
    ASSERT_EQ(task.documentsFile().size(), 11);
    const QString stored = task.documentsFile().last();
    EXPECT_TRUE(stored.endsWith(QStringLiteral("_small.txt")));
    // The upload is bound to fail, but its end arrives through the event loop, which has not run
    // since the drop.
    EXPECT_TRUE(section.isTransferring(stored));

    // No storage here: the upload fails, and the document goes again.
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(task.documentsFile().size(), 10);
    EXPECT_FALSE(section.documentAdded().names().contains(stored));
    ASSERT_EQ(alerts.shown.size(), 1);
    // Only the start is compared, because the reason of the failure follows the colon.
    EXPECT_TRUE(alerts.shown.first().startsWith(
        "File upload error / There was an error while uploading the file to the server : "));
}

TEST(TaskDocumentsSection, ATaskAnotherMemberDeletedIsNotTouched)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    writeFile(small, "x");
    ZeltoDocument document;
    document.addTask(std::make_unique<ZeltoTask>(7));
    TaskDocumentsSection section(localStorage(QString()));
    Alerts alerts;
    section.setAlert(alerts.alert());
    section.setEditedTask(&document, 7);

    // The task goes while its upload runs (and fails: there is no storage here).
    QSignalSpy ended(&section, &DocumentListView::transferEnded);
    ASSERT_TRUE(dragAccepted(section, {QUrl::fromLocalFile(small)}, true));
    // From here on ID 7 leads to no task. When the upload ends, there is no list of names left to
    // take its name from, and only the alert remains to be given.
    document.removeTask(document.taskForID(7));
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(alerts.shown.size(), 1) << "the failure is still told";

    // A task that goes while the open panel is up gets nothing.
    document.addTask(std::make_unique<ZeltoTask>(8));
    section.setEditedTask(&document, 8);
    // The callback runs inside the click: the task exists when the button is pressed and is gone
    // when the path comes back. The section therefore has to look the task up again after the
    // panel closes.
    section.setOpenPanel([&] {
        document.removeTask(document.taskForID(8));
        return small;
    });
    QTest::mouseClick(section.addDocumentButton(), Qt::LeftButton);
    EXPECT_EQ(section.list()->count(), 0);
    EXPECT_TRUE(section.documentAdded().names().isEmpty());
}

TEST(TaskDocumentsSection, DeleteButtonFollowsTheSelection)
{
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    task.addDocumentFile(QStringLiteral("U1_a.txt"));
    task.addDocumentFile(QStringLiteral("U2_b.txt"));
    TaskDocumentsSection section(localStorage(QString()));
    section.setEditedTask(&document, task.ID());
    EXPECT_FALSE(section.deleteDocumentButton()->isEnabled());
    // Row 1 is U2_b.txt, so U1_a.txt has to be the name that is left.
    section.list()->setCurrentRow(1);
    EXPECT_TRUE(section.deleteDocumentButton()->isEnabled());
    QTest::mouseClick(section.deleteDocumentButton(), Qt::LeftButton);
    EXPECT_EQ(task.documentsFile(), QStringList{"U1_a.txt"});
    EXPECT_FALSE(section.deleteDocumentButton()->isEnabled()) << "selection cleared";
    // Without a document there is nothing to edit: the list empties and nothing can be added.
    section.setEditedTask(nullptr, 0);
    EXPECT_EQ(section.list()->count(), 0);
    EXPECT_FALSE(section.addDocumentButton()->isEnabled());
}

// A received update merged a document another member attached into the task while an upload of
// this edit runs: the list shows both, and the upload stays this edit's own.
TEST(TaskDocumentsSection, ShowingTheTaskAgainKeepsTheUploadsOfTheEdit)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    writeFile(small, "x");
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    TaskDocumentsSection section(localStorage(QString()));
    Alerts alerts;
    section.setAlert(alerts.alert());
    section.setEditedTask(&document, task.ID());
    QSignalSpy ended(&section, &DocumentListView::transferEnded);
    ASSERT_TRUE(dragAccepted(section, {QUrl::fromLocalFile(small)}, true));
    const QString uploading = task.documentsFile().first();

    // Added to the task itself, as a merge does it, so the section learns of it only through
    // showTaskAgain().
    task.addDocumentFile(QStringLiteral("U5_bob.txt"));
    section.showTaskAgain();
    ASSERT_EQ(section.list()->count(), 2);
    // The row keeps the full stored name under UserRole. The merged document follows the upload,
    // which is row 0.
    EXPECT_EQ(section.list()->item(1)->data(Qt::UserRole).toString(), QStringLiteral("U5_bob.txt"));
    EXPECT_TRUE(section.isTransferring(uploading));
    // Only the name uploaded here is recorded. Had showing the task again reset the record, or
    // taken in U5_bob.txt, the edit would no longer know which documents are its own.
    EXPECT_EQ(section.documentAdded().names(), QStringList{uploading});

    // No storage here: the upload fails, and only its document goes.
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(task.documentsFile(), QStringList{QStringLiteral("U5_bob.txt")});
}

TEST(DocumentTransfers, GoingAwayEndsEachOfItsDownloadsFirst)
{
    // A storage that takes connections and never answers: the downloads wait, their starts
    // queued behind one another.
    QTcpServer silent;
    // Listening is enough for a client to connect, as the system completes connections before the
    // program takes them. The port is picked by the system and read back with serverPort().
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    // Declared outside the block so that it outlives the transfers, which hold a pointer to it.
    StorageTransferDelegate delegate(nullptr, [] { return Credential(); });
    // Atomic, so that the count is right whichever thread a callback runs on.
    std::atomic_int ended = 0;
    {
        DocumentTransfers transfers(
            &delegate,
            [&](const QString& name) {
                return QUrl(
                    QStringLiteral("ftp://127.0.0.1:%1/%2").arg(silent.serverPort()).arg(name));
            },
            RemoteFileOptions());
        for (int n = 0; n < 3; ++n)
            transfers.download(QStringLiteral("U%1_a.txt").arg(n), dir.filePath(QString::number(n)),
                               {}, [&](std::optional<TransferError>) { ++ended; });
    }
    // The test runs no event loop of its own, so all three callbacks must have been made by the
    // time the destructor of transfers returns. A later one would find its manager gone.
    EXPECT_EQ(ended.load(), 3) << "each download ended before its manager went";
}

TEST(TaskDocumentViewController, DownloadsUnpackZippedFoldersAndKeepPeerNamesInside)
{
    QTemporaryDir storage, home;
    writeFile(storage.filePath("U1_Report.pdf"), "report");
    QTemporaryDir source;
    writeFile(source.filePath("Plans/a.txt"), "a");
    writeFile(source.filePath("Plans/sub/b.txt"), "b");
    ASSERT_TRUE(
        FolderZip::zipFolder(source.filePath("Plans"), storage.filePath("U2_Plans.zip")).ok());
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    // The third name holds path separators. Its proposal is cut down to evil.txt, and the storage
    // gives no URL for it.
    task.setDocumentsFile({"U1_Report.pdf", "U2_Plans.zip", "U3_../../evil.txt"});

    TaskDocumentViewController panel(localStorage(storage.path()));
    Alerts alerts;
    panel.setAlert(alerts.alert());
    QStringList proposals;
    panel.setSavePanel([&](const QString& proposed) {
        proposals << proposed;
        return home.filePath(proposed);
    });
    panel.setTask(&task);
    ASSERT_EQ(panel.list()->count(), 3);

    QSignalSpy ended(&panel, &DocumentListView::transferEnded);
    for (const QString& name : task.documentsFile()) {
        QTest::mouseClick(panel.itemFor(name)->findChild<QToolButton*>("downloadButton"),
                          Qt::LeftButton);
        // wait() counts only signals that arrive while it runs. The refused third name must
        // therefore also end its transfer after the click has returned, not during it.
        ASSERT_TRUE(ended.wait(20000)) << qPrintable(name);
        EXPECT_FALSE(panel.isTransferring(name));
    }
    EXPECT_EQ(proposals, (QStringList{"Report.pdf", "Plans.zip", "evil.txt"}));
    EXPECT_EQ(readFile(home.filePath("Report.pdf")), "report");
    EXPECT_EQ(readFile(home.filePath("Plans/a.txt")), "a");
    EXPECT_EQ(readFile(home.filePath("Plans/sub/b.txt")), "b");
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Plans.zip"))) << "the archive stays";
    // The stored name is no single path component: nothing is fetched, the user is told.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("evil.txt")));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.first().startsWith(
        "File download error / There was an error while downloading the file to the server : "));
    // The whole listing is compared, so any other visible file left behind in the folder would
    // fail the test.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"Plans", "Plans.zip", "Report.pdf"}));
}

namespace {
// Stands in for a translation table loaded from a .qm file.
class GermanDownloadAlerts : public QTranslator
{
public:
    // Matches the source text alone and ignores the context, so it works for whichever class asks.
    // The null string at the end tells Qt that there is no translation here, and other texts stay
    // as they are.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (text == DocumentAttachmentRules::kDownloadErrorTitle)
            return QStringLiteral("Fehler beim Herunterladen");
        if (text == DocumentAttachmentRules::kDownloadErrorText)
            return QStringLiteral("Die Datei konnte nicht geladen werden: %@");
        return QString();
    }
};
} // namespace

TEST(TaskDocumentViewController, APreviewThatCannotStartSaysSoInTheUsersLanguage)
{
    QTemporaryDir storage;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(storage.filePath("U1_Photo.png"), "PNG"));
    ZeltoTask task;
    task.setDocumentsFile({"U1_Photo.png"});
    TaskDocumentViewController panel(localStorage(storage.path()));
    Alerts alerts;
    panel.setAlert(alerts.alert());
    panel.setTask(&task);
    GermanDownloadAlerts german;
    QCoreApplication::installTranslator(&german);
    // No temporary folder can be made for the preview's copy: a file stands where the
    // temporary folder should be (which stops root too).
    QTemporaryDir blocked;
    writeFile(blocked.filePath("not a folder"), "x");
    const QByteArray temporary = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix. With a regular file at that path, no
    // folder can be created below it.
    qputenv("TMPDIR", blocked.filePath("not a folder").toUtf8());
    panel.showPreviewForItem(panel.itemFor("U1_Photo.png"));
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // would pass the blocked folder and the translator on to later tests.
    qputenv("TMPDIR", temporary);
    QCoreApplication::removeTranslator(&german);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.first().startsWith(
        "Fehler beim Herunterladen / Die Datei konnte nicht geladen werden: "))
        << alerts.shown.first().toStdString();
    EXPECT_FALSE(panel.previewWindow());
}

TEST(TaskDocumentViewController, PreviewsImagesInAnAttachedPopup)
{
    QTemporaryDir storage;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(storage.filePath("U1_Photo.PNG"), "PNG"));
    ASSERT_TRUE(image.save(storage.filePath("U2_second.jpg"), "JPG"));
    // The content is no real image, which does not matter because a gif is turned down by its name
    // before anything is read.
    writeFile(storage.filePath("U3_anim.gif"), "gif");
    ZeltoDocument document;
    ZeltoTask& task = *document.addTask(std::make_unique<ZeltoTask>(7));
    task.setDocumentsFile({"U1_Photo.PNG", "U2_second.jpg", "U3_anim.gif"});

    QWidget window;
    // The window owns the panel and deletes it. Being declared after the task and the storage
    // folder, the window goes before them.
    auto* panel = new TaskDocumentViewController(localStorage(storage.path()), &window);
    window.resize(300, 300);
    panel->resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel->setTask(&task);
    EXPECT_FALSE(panel->itemFor("U3_anim.gif")->previewButton()->isVisibleTo(panel));

    QSignalSpy ended(panel, &DocumentListView::transferEnded);
    panel->showPreviewForItem(panel->itemFor("U1_Photo.PNG"));
    ASSERT_TRUE(ended.wait(20000));
    // A QPointer turns null when its window is deleted, so the first popup can still be asked
    // about after the second has replaced it.
    QPointer<AttachedPopupWindow> first = panel->previewWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The image keeps its own 40 by 30 pixels and is not stretched to the window's 300.
    EXPECT_EQ(first->findChild<QLabel*>("previewView")->pixmap().size(), QSize(40, 30));

    panel->showPreviewForItem(panel->itemFor("U2_second.jpg"));
    ASSERT_TRUE(ended.wait(20000));
    ASSERT_TRUE(panel->previewWindow());
    EXPECT_NE(panel->previewWindow(), first.data()) << "a second preview replaces the first";
    // Either outcome is accepted: the first popup may be deleted already or only hidden.
    EXPECT_TRUE(!first || !first->isVisible());

    panel->showPreviewForItem(panel->itemFor("U3_anim.gif"));
    EXPECT_FALSE(panel->isTransferring("U3_anim.gif")) << "no preview of a gif";

    // Turning to an ordinary window hides the preview.
    ASSERT_TRUE(panel->previewWindow()->isVisible());
    QWidget other;
    other.show();
    other.activateWindow();
    // The change of active window arrives as an event, so the popup is given up to five seconds to
    // hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->previewWindow()->isVisible(); }, 5000));
}
