// Draws the task editor and the information palette on a small sample document and saves them
// as PNG files: the pictures in docs/. Run it on a real display or under Xvfb
// (docs/make-screenshot.sh).

#include "BlackStyle.h"
#include "CategoryInspectorViewController.h"
#include "DocumentViewItem.h"
#include "InspectorArea.h"
#include "ProtocolConstants.h"
#include "TaskCommentViewController.h"
#include "TaskDocumentsSection.h"
#include "TaskDocumentViewController.h"
#include "TaskInformationPalette.h"
#include "TaskInfoViewController.h"
#include "TaskInspectorHost.h"
#include "TaskInspectorViewController.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The inspector pane of the main window, 460 points wide.
class Pane : public QWidget, public InspectorArea
{
public:
    Pane()
    {
        resize(460, 640);
        setLayout(new QVBoxLayout);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
    // Swaps the view shown. The old one is taken out of the layout, hidden and left without a
    // parent, so the pane doesn't delete it in its destructor: the controllers shown here are
    // locals of main(). Null leaves the pane empty, and passing the current view again skips the
    // removal.
    void setInspectorView(QWidget* view) override
    {
        if (m_view && m_view != view) {
            layout()->removeWidget(m_view);
            m_view->hide();
            m_view->setParent(nullptr);
        }
        m_view = view;
        if (view) {
            layout()->addWidget(view);
            view->show();
        }
    }
    QWidget* inspectorView() const override { return m_view; }

private:
    QWidget* m_view = nullptr;
};

// Draws one white letter on a coloured square and returns it as Base64 text of a PNG, the form
// setIconBase64() is given. Drawing text needs Qt's fonts, so the QApplication must exist before
// this runs.
QString avatar(const QColor& color, const QString& letter)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    // The painter has to let go of the image before it is saved, or drawing could still be pending
    // on it.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(png.toBase64());
}

// Builds the document for the pictures and appends its task's identifier to the list passed in.
// The document owns what is added to it; the raw task pointer used below is just a way into it.
std::unique_ptr<ZeltoDocument> sampleDocument(QList<quint64>& taskIDs)
{
    auto document = std::make_unique<ZeltoDocument>();
    // One counter numbers everything in the order it is made: categories 100 to 102, people 103 to
    // 105, the task 106, the comments from 107. The literal numbers further down rely on this: 100
    // is Garden, 103 Ann, 104 Bob and 105 Carl. Another category or person shifts them, so those
    // literals must then change as well.
    quint64 next = 100;
    for (const char* title : {"Garden", "House", "Office"}) {
        auto category = std::make_unique<ZeltoCategory>(next++);
        category->setTitle(QString::fromLatin1(title));
        document->addCategory(std::move(category));
    }
    // Carl's colour is left invalid on purpose of the loop below, which then sets no icon for him,
    // so the sample holds members with and without a picture.
    const QList<std::pair<const char*, QColor>> people = {
        {"Ann", QColor(0x3b, 0x82, 0xc4)}, {"Bob", QColor(0xd0, 0x6a, 0x2c)}, {"Carl", {}}};
    for (const auto& [name, color] : people) {
        auto member = std::make_unique<ZeltoUser>(next++);
        member->setName(QString::fromLatin1(name));
        member->setEmail(QString::fromLatin1(name).toLower() + QStringLiteral("@example.com"));
        if (color.isValid())
            member->setIconBase64(avatar(color, QString::fromLatin1(name).left(1)));
        document->addUser(std::move(member));
    }
    ZeltoTask* task = document->addTask(std::make_unique<ZeltoTask>(next++));
    task->setTitle(QStringLiteral("Paint the garden fence"));
    // Dates are counted from the day of the run, so the task is always due tomorrow and the
    // comments stay recent in a later run.
    task->setDate(QDateTime(QDate::currentDate().addDays(1), QTime(16, 30)));
    task->setNoDueTime(false);
    task->setPriority(7);
    task->setFlagged(true);
    task->setDescription(QStringLiteral("Two coats of the green paint from the shed.\n"
                                        "Sand the rough boards first."));
    document->addTaskToCategory(task, document->categoryForID(100));
    document->assignTaskToUser(task, document->userForEmail(QStringLiteral("ann@example.com")));
    document->assignTaskToUser(task, document->userForEmail(QStringLiteral("bob@example.com")));
    task->setDocumentsFile(
        {QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E_Fence plan.pdf"),
         QStringLiteral("5C1E2B7A-0D44-4C8B-9A61-3F2E7D9B1C20_Boards.jpg"),
         QStringLiteral("9A2D4E6F-1B3C-4D5E-8F70-A1B2C3D4E5F6_Paint colours.zip")});
    for (const char* tag : {"Outdoor", "Weekend"})
        document->tagTaskWithTag(task, QString::fromLatin1(tag));
    task->attributes().insert(kZeltoTaskCreationDateAttribute,
                              QDateTime::currentDateTime().addDays(-3));
    task->attributes().insert(kZeltoTaskCreationUserAttribute, quint64(103));
    task->attributes().insert(kZeltoTaskModificationDateAttribute, QDateTime::currentDateTime());
    task->attributes().insert(kZeltoTaskModificationUserAttribute, quint64(104));
    // Author, seconds from now, and text. The offsets give differing ages: -90000 is 25 hours ago,
    // -2000 about 33 minutes, -20 a few seconds.
    const QList<std::tuple<quint64, qint64, const char*>> comments = {
        {103, -90000, "Do we still have the green paint?"},
        {104, -2000, "Yes, two tins in the shed. I can bring brushes on Saturday."},
        {105, -20, "Great, I'll sand the boards tomorrow."},
    };
    for (const auto& [author, offset, text] : comments) {
        auto comment = std::make_unique<ZeltoTaskComment>();
        comment->setID(next++);
        comment->setUserID(author);
        comment->setDate(QDateTime::currentDateTime().addSecs(offset));
        comment->setText(QString::fromUtf8(text));
        document->commentTaskWithComment(task, std::move(comment));
    }
    taskIDs.append(task->ID());
    return document;
}

// Paints the widget into a pixmap and writes it, with the format taken from the file name's
// suffix. A failure is reported on stderr and returned, so the caller can go on with the next
// picture.
bool save(QWidget& widget, const QString& path)
{
    const bool saved = widget.grab().save(path);
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    // The look ZeltoClient's start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    // QApplication takes its own options out of argc and argv first, so an option such as
    // -platform isn't counted as a picture path. Two paths are required and the third is optional.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s EDITOR.png PALETTE.png [DOCUMENTS.png]\n", argv[0]);
        return 2;
    }
    QList<quint64> ids;
    std::unique_ptr<ZeltoDocument> document = sampleDocument(ids);
    User account;
    account.setName(QStringLiteral("Ann"));
    // The same address as the document's member Ann, which is what ties the account to her.
    account.setEmail(QStringLiteral("ann@example.com"));
    account.attributes().insert(kUserAttributesIsAdmin, true);

    Pane pane;
    TaskInspectorViewController editor;
    TaskInfoViewController summary;
    TaskCommentViewController comments;
    CategoryInspectorViewController sheet;
    TaskInspectorHost host(pane, editor, summary, comments, sheet);
    // No storage behind the pictures: nothing is transferred.
    const DocumentListView::Storage none{[](const QString&) { return QUrl(); }, RemoteFileOptions(),
                                         [] {
                                             return Credential();
                                         }};
    auto* section = new TaskDocumentsSection(none);
    editor.setDocumentsSection(section);
    // Connected before the session and the edit start, so the section hears of the first edited
    // task too; the documents panel below is connected early in the same way.
    QObject::connect(&editor, &TaskInspectorViewController::editedTaskChanged, section,
                     &TaskDocumentsSection::setEditedTask);
    TaskDocumentViewController documents(none);
    host.setDocumentsPanel(&documents);
    QObject::connect(&host, &TaskInspectorHost::infoShownForTask, &documents,
                     &TaskDocumentViewController::setTask);
    host.setStorageEnabled(true);
    // The callback drops each message it is given, as there is no server to send it to.
    host.startSession(*document, account, [](const QVariantMap&) {});
    pane.show();

    ZeltoTask* task = document->taskForID(ids.first());
    int status = 0;
    // Each step waits 300 ms in the event loop so that layout and painting catch up before a
    // picture is taken: the edit starts at about 300 ms, the editor is saved at 600 and the
    // palette at 900. The lambdas capture main()'s locals by reference, which works because exec()
    // below keeps this scope alive until quit().
    QTimer::singleShot(300, [&] {
        host.startTaskEditing(*task);
        QTimer::singleShot(300, [&] {
            // A failed save sets the exit status to 1, and a later success can't clear it again.
            status |= save(pane, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
            host.endTaskEditing();
            // A download halfway through, as the panel shows it.
            if (DocumentViewItem* item = documents.itemFor(task->documentsFile().first())) {
                item->setUploading(true);
                item->setProgress(0.45);
            }
            QTimer::singleShot(300, [&] {
                status |= save(pane, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
                if (argc > 3) {
                    documents.resize(documents.width(), 150);
                    status |= save(documents, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
                }
                // The session ends while its document and views still exist, then the pane lets go
                // of its view, and just then the event loop is told to stop.
                host.endSession();
                pane.setInspectorView(nullptr);
                application.quit();
            });
        });
    });
    application.exec();
    // A QWidget deletes its children when it is destroyed, but these views are locals that end
    // with this scope. Without a parent they are destroyed once, by leaving main().
    for (QWidget* view : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&summary),
                          static_cast<QWidget*>(&comments), static_cast<QWidget*>(&documents)})
        view->setParent(nullptr);
    return status;
}
