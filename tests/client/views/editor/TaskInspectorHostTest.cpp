/*
 * Checks the host that switches the inspector area between the task editor and the information
 * palette and sends protocol commands as it goes. The fixture starts a session with a document, an
 * account and a function that records each command, so tests can compare the commands by name and
 * order. Calling editSelectedTask() on a task opens its editor, and calling it again on the same
 * task ends the edit and shows the palette. Questions, alerts and settings come in as callbacks,
 * which lets a test answer them without a dialog.
 */
#include "TaskInspectorHost.h"

#include "CategoryInspectorViewController.h"
#include "InspectorArea.h"
#include "ProtocolConstants.h"
#include "TaskCommentViewController.h"
#include "TaskInformationPalette.h"
#include "TaskInfoViewController.h"
#include "TaskInspectorViewController.h"
#include "ViewsFixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The smallest area the host can work with: it shows one view at a time in a plain widget and
// remembers which.
class PaneArea : public InspectorArea
{
public:
    PaneArea() { pane.resize(460, 600); }
    void setInspectorView(QWidget* view) override
    {
        // The old view is hidden, not deleted, because the host may show it again. Passing the
        // same view twice must not hide it.
        if (m_view && m_view != view)
            m_view->hide();
        m_view = view;
        if (view) {
            // Changing a widget's parent hides it, so show() has to come after setParent(). A null
            // view just leaves the area empty.
            view->setParent(&pane);
            view->setGeometry(pane.rect());
            view->show();
        }
    }
    QWidget* inspectorView() const override { return m_view; }
    QWidget pane;

private:
    QWidget* m_view = nullptr;
};

class HostTest : public ::testing::Test
{
protected:
    HostTest() : host(area, editor, summary, comments, categorySheet)
    {
        host.startSession(*document, account,
                          [this](const QVariantMap& command) { sent.append(command); });
        area.pane.show();
    }
    ~HostTest() override
    {
        // The session ends while the document, the account and all the views still exist.
        host.endSession();
        area.setInspectorView(nullptr);
        // The views were parented to the pane for the test only.
        for (QWidget* view : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&summary),
                              static_cast<QWidget*>(&comments)})
            view->setParent(nullptr);
        // There is no palette to detach if the test never showed any information.
        if (host.palette())
            host.palette()->setParent(nullptr);
    }
    // Reduces the recorded commands to their names in the order they were sent, so one comparison
    // covers count, kind and order.
    QStringList names() const
    {
        QStringList result;
        for (const QVariantMap& command : sent)
            result.append(command.value(QStringLiteral("command")).toString());
        return result;
    }
    ZeltoTask& task() { return *document->taskForID(kTask); }

    std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    User account = annAccount();
    QList<QVariantMap> sent;
    PaneArea area;
    TaskInspectorViewController editor;
    TaskInfoViewController summary;
    TaskCommentViewController comments;
    CategoryInspectorViewController categorySheet;
    // Declared last, so it is built after everything it refers to and destroyed before it.
    TaskInspectorHost host;
};

} // namespace

TEST_F(HostTest, EndingAnEditSendsTheTaskItsEndAndTheReadMarkThenShowsThePalette)
{
    QSignalSpy editing(&host, &TaskInspectorHost::editingChanged);
    host.editSelectedTask(&task());
    EXPECT_EQ(area.inspectorView(), &editor);
    EXPECT_EQ(editor.editedTask(), &task());
    EXPECT_TRUE(host.isEditingTask());

    editor.titleField()->setText(QString());
    task().setTitle(QStringLiteral("Fence painted"));
    task().setDescription(QString());
    // The second call on the task under edit closes the editor. Its order of commands is fixed:
    // the update comes before the end of the edit, and the read mark comes last.
    host.editSelectedTask(&task());

    EXPECT_EQ(names(),
              (QStringList{kZDZeltoProtocol_StartTaskEditing, kZDZeltoProtocol_UpdateTask,
                           kZDZeltoProtocol_EndTaskEditing, kZDZeltoProtocol_UserReadTaskComment}));
    EXPECT_EQ(task().description(), QStringLiteral(""));
    EXPECT_EQ(area.inspectorView(), host.palette());
    EXPECT_EQ(host.shownInfoTaskID(), kTask);
    EXPECT_EQ(editor.editedTask(), nullptr);
    // The read mark is set on the fixture's own account as well as sent, so the host works on that
    // object and not on a copy.
    EXPECT_TRUE(account.commentFlags().contains(kTask));
    // One signal for the start and one for the end; the argument of the second must be false.
    ASSERT_EQ(editing.count(), 2);
    EXPECT_FALSE(editing.at(1).at(0).toBool());
}

TEST_F(HostTest, ALockedOrForeignTaskOpensNoEditor)
{
    // The attribute marks the task as being edited, which refuses the first call. The second task
    // is Bob's alone while the session is Ann's.
    task().attributes().insert(kZeltoTaskEditedAttribute, true);
    host.editSelectedTask(&task());
    ZeltoTask* bobs = document->addTask(std::make_unique<ZeltoTask>(40));
    document->assignTaskToUser(bobs, document->userForID(kBob));
    host.editSelectedTask(bobs);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(area.inspectorView(), nullptr);
}

TEST_F(HostTest, TheNewTasksEditorEndsTheRunningEditFirst)
{
    host.editSelectedTask(&task());
    ZeltoTask* created = document->addTask(std::make_unique<ZeltoTask>(41));
    document->assignTaskToUser(created, document->userForID(kAnn));
    // The first four commands belong to the edit that was running; only the last one starts the
    // edit of task 41.
    host.openEditorOnNewTask(*created);
    EXPECT_EQ(names(),
              (QStringList{kZDZeltoProtocol_StartTaskEditing, kZDZeltoProtocol_UpdateTask,
                           kZDZeltoProtocol_EndTaskEditing, kZDZeltoProtocol_UserReadTaskComment,
                           kZDZeltoProtocol_StartTaskEditing}));
    EXPECT_EQ(host.editedTaskID(), 41u);
}

TEST_F(HostTest, DeletionAsksWhenTheSettingSaysSo)
{
    struct Case
    {
        const char* label;
        bool confirmationOn;
        bool yes;
        bool sent;
        bool selectionEmptied;
    };
    const Case cases[] = {
        {"off", false, false, true, true},
        {"on, yes", true, true, true, true},
        {"on, no", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All rows use the same task. That works because deleting only sends a command and leaves
        // the task in the document.
        sent.clear();
        QStringList asked;
        host.setConfirmationSetting([&] { return c.confirmationOn; });
        host.setQuestion([&](const QString& title, const QString& text) {
            asked << title << text;
            return c.yes;
        });
        // The return value tells the caller whether to empty the selection, which follows the
        // answer: only "on, no" gives false, and then nothing is sent either.
        EXPECT_EQ(host.removeSelectedTask(&task()), c.selectionEmptied);
        EXPECT_EQ(names(), c.sent ? QStringList{kZDZeltoProtocol_DeleteTask} : QStringList{});
        if (c.confirmationOn) {
            EXPECT_EQ(asked, (QStringList{QStringLiteral("Confirm task deletion"),
                                          QStringLiteral("Do you really want to delete the "
                                                         "task?")}));
        }
    }
}

TEST_F(HostTest, ACategoryWithALockedTaskIsNotDeleted)
{
    QStringList alerts;
    host.setAlert([&](const QString& title, const QString& text) { alerts << title << text; });
    // The fixture's task is in Home, so marking it as edited blocks that category. Work does not
    // contain it and can be deleted afterwards.
    task().attributes().insert(kZeltoTaskEditedAttribute, true);
    host.deleteCategory(document->categoryForID(kHome));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("Delete category"),
                                   QStringLiteral("You can't delete this category because an "
                                                  "other user is currently editing on of its "
                                                  "task")}));
    host.deleteCategory(document->categoryForID(kWork));
    EXPECT_EQ(names(), QStringList{kZDZeltoProtocol_DeleteCategory});
}

TEST_F(HostTest, ThePaletteHasADocumentsSectionOnlyWithStorage)
{
    host.showInfoForTask(&task());
    TaskInformationPalette* palette = host.palette();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->sectionTitles(),
              (QStringList{QStringLiteral("Task"), QStringLiteral("Comments")}));
    QWidget documents;
    // The panel alone adds no section; it appears once storage is enabled as well.
    host.setDocumentsPanel(&documents);
    // Listens from before storage is enabled, so the single signal expected below covers that call
    // and showInfoForTask() together.
    QSignalSpy shown(&host, &TaskInspectorHost::infoShownForTask);
    host.setStorageEnabled(true);
    EXPECT_EQ(palette->sectionTitles(),
              (QStringList{QStringLiteral("Task"), QStringLiteral("Comments"),
                           QStringLiteral("Documents")}));
    host.showInfoForTask(&task());
    ASSERT_EQ(shown.count(), 1) << "the documents panel hears of the task";
    host.setStorageEnabled(false);
    EXPECT_EQ(palette->sectionTitles().size(), 2);
    // The panel belongs to the test, so the palette has to let go of it when the section is
    // removed; a Qt parent would delete it.
    EXPECT_EQ(documents.parent(), nullptr);
}

TEST(TaskInformationPalette, IsMade250By500)
{
    TaskInfoViewController summary;
    TaskCommentViewController comments;
    const TaskInformationPalette palette(summary, comments);
    EXPECT_EQ(palette.size(), QSize(250, 500));
}

TEST_F(HostTest, VeryLongNotesGetASummaryOfAtMost500Points)
{
    // 300 lines are far taller than 500, so the limit decides the height here.
    task().setDescription(QStringLiteral("A long note.\n").repeated(300));
    host.showInfoForTask(&task());
    EXPECT_EQ(summary.height(), 500);
    task().setDescription(QStringLiteral("Short."));
    // The height is worked out anew for the short text, so the limit reached before must not
    // stick.
    host.refreshInfo();
    EXPECT_LT(summary.height(), 500);
}

TEST_F(HostTest, CommentsGoOutWithTheAccountsEmail)
{
    host.showInfoForTask(&task());
    // Drops whatever showing the task has sent, so the comment is the only command left to
    // compare.
    sent.clear();
    // Called the way the comment view would call its delegate, with the text alone; the host adds
    // the task's ID and the account's email.
    host.taskCommentViewControllerSendComment(comments, QStringLiteral("Looks good"));
    ASSERT_EQ(names(), QStringList{kZDZeltoProtocol_CommentTask});
    const QVariantMap object = sent.first().value(QStringLiteral("object")).toMap();
    EXPECT_EQ(object.value(QStringLiteral("taskID")).toULongLong(), kTask);
    EXPECT_EQ(object.value(QStringLiteral("userEmail")), QStringLiteral("ann@example.com"));
    EXPECT_EQ(object.value(QStringLiteral("text")), QStringLiteral("Looks good"));
}
