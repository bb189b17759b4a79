/*
 * Checks the task editor on two levels: the functions that work out menus and tags are called
 * directly on a document, and the editor widget is driven with keys, clicks and signals. The
 * widget tests share a fixture whose open() hands the editor a document, a task and a user before
 * showing it. The editor works on the document's own task, so the results are read from that task
 * and no save step comes in between. Tests also change the task behind the editor's back, and then
 * have to call setEditedTask() or showTaskAgain() before the widgets follow.
 */
#include "TaskEditorChoices.h"
#include "TaskInspectorViewController.h"
#include "TokenStrip.h"

#include "ProtocolConstants.h"
#include "ViewsFixture.h"
#include "ZDCalendarPanel.h"
#include "ZDCalendarPanelControllerAdditions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using TaskEditorChoices::MenuEntry;
using Kind = MenuEntry::Kind;

TEST(TaskEditorChoices, CategoryMenuFollowsTheRightAndTheTask)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    ZeltoTask* task = document->taskForID(kTask);
    User mayCreate = annAccount();
    User mayNotCreate = annAccount();
    // The two users differ in this right alone, so any difference between their menus comes from
    // it.
    mayNotCreate.rights().insert(kUserRightsCanCreateCategory, false);
    const MenuEntry newCategory{Kind::NewCategory, QStringLiteral("New Category")};
    const MenuEntry separator{Kind::Separator, QString()};
    const MenuEntry work{Kind::Category, QStringLiteral("Work"), kWork};
    const MenuEntry garden{Kind::Category, QStringLiteral("Garden"), kGarden};

    // Home is not offered because the task is in it already. Without the right, the next check
    // loses the separator along with the command.
    EXPECT_EQ(TaskEditorChoices::categoryMenu(*document, *task, mayCreate),
              (QList<MenuEntry>{newCategory, separator, work, garden}));
    EXPECT_EQ(TaskEditorChoices::categoryMenu(*document, *task, mayNotCreate),
              (QList<MenuEntry>{work, garden}));
    // With Home, Work and Garden all taken, no category remains to be offered.
    document->addTaskToCategory(task, document->categoryForID(kWork));
    document->addTaskToCategory(task, document->categoryForID(kGarden));
    EXPECT_EQ(TaskEditorChoices::categoryMenu(*document, *task, mayCreate),
              QList<MenuEntry>{newCategory})
        << "nothing left to offer: no separator";
    // Ann is assigned to the task already, which leaves Bob as the only choice.
    EXPECT_EQ(TaskEditorChoices::memberMenu(*document, *task),
              (QList<MenuEntry>{{Kind::Member, QStringLiteral("Bob"), kBob}}));
}

TEST(TaskEditorChoices, TagsCompleteByCaseAndAreNeverTwiceOnATask)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    ZeltoTask* task = document->taskForID(kTask);
    EXPECT_EQ(TaskEditorChoices::tagCompletions(*document, QStringLiteral("Pr")),
              (QStringList{QStringLiteral("Project"), QStringLiteral("Private")}));
    EXPECT_EQ(TaskEditorChoices::tagCompletions(*document, QStringLiteral("Pro")),
              QStringList{QStringLiteral("Project")});
    // The beginning has to match in case too, so "pro" finds neither Project nor Private.
    EXPECT_TRUE(TaskEditorChoices::tagCompletions(*document, QStringLiteral("pro")).isEmpty());

    // The return value lists only the tags that were really added. In the second call "Project" is
    // on the task already and drops out, while "project" counts as a different tag.
    EXPECT_EQ(TaskEditorChoices::addTags(*document, *task,
                                         {QStringLiteral("Project"), QStringLiteral("new")}),
              (QStringList{QStringLiteral("Project"), QStringLiteral("new")}));
    EXPECT_EQ(TaskEditorChoices::addTags(*document, *task,
                                         {QStringLiteral("Project"), QStringLiteral("project")}),
              QStringList{QStringLiteral("project")});
    // Reports whether the tags changed: handing the task its own three tags gives false, cutting
    // them down to one gives true.
    EXPECT_FALSE(TaskEditorChoices::setTags(*document, *task, task->tags())) << "same size";
    EXPECT_TRUE(TaskEditorChoices::setTags(*document, *task, {QStringLiteral("new")}));
    EXPECT_EQ(task->tags(), QStringList{QStringLiteral("new")});
}

class TaskEditorWidget : public ::testing::Test
{
protected:
    void open(const User& user)
    {
        // The editor is given a pointer to the user, and callers pass temporaries, so the copy has
        // to live in the fixture.
        m_user = user;
        editor.setDocument(document.get());
        editor.setEditedTask(document->taskForID(kTask));
        editor.setUser(&m_user);
        editor.show();
    }
    // The very object the editor works on, so a test can both read its edits and change the task
    // without the editor knowing.
    ZeltoTask& task() { return *document->taskForID(kTask); }
    template <typename T> T* child(const char* name)
    {
        return editor.findChild<T*>(QString::fromLatin1(name));
    }

    // Declared before the editor and so destroyed after it: the editor holds a pointer to this
    // document.
    std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    TaskInspectorViewController editor;
    User m_user;
};

TEST_F(TaskEditorWidget, FieldsChangeTheDocumentsOwnTask)
{
    open(annAccount());
    QLineEdit* title = editor.titleField();
    // With the old title selected, the first key replaces it instead of adding to it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Buy paint"));
    QTest::mouseClick(child<QCheckBox>("doneBox"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>("flaggedBox"), Qt::LeftButton);
    child<QPlainTextEdit>("descriptionField")->setPlainText(QStringLiteral("Two coats"));
    // Nothing is committed before these checks; each field has to write to the task as it changes.
    EXPECT_EQ(task().title(), QStringLiteral("Buy paint"));
    EXPECT_TRUE(task().done());
    EXPECT_TRUE(task().flagged());
    EXPECT_EQ(task().description(), QStringLiteral("Two coats"));
}

// While "No due time" is ticked the due field shows the date alone, and so does the date panel
// opened from it; the time the task holds stays.
TEST_F(TaskEditorWidget, TheDueFieldShowsNoTimeWhileNoDueTimeIsTicked)
{
    const QDateTime due(QDate(2026, 12, 20), QTime(16, 30));
    task().setDate(due);
    // Set before the editor opens, so the first display is tested and not only the reaction to a
    // click.
    task().setNoDueTime(true);
    open(annAccount());
    auto* field = child<QDateTimeEdit>("dueDateField");
    auto* noTime = child<QCheckBox>("noDueTimeBox");
    const auto showsTime = [&] {
        return bool(field->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    };
    EXPECT_FALSE(showsTime());
    EXPECT_FALSE(field->text().contains(u':')) << field->text().toStdString();
    // The date panel derives its elements from the field, so hiding the field's time sections must
    // take the panel's time elements away too.
    EXPECT_FALSE(ZDCalendarPanelControllerAdditions::datePickerElements(*field) &
                 ZDCalendarPanel::kTimeElements);

    // Only the date is changed here, and the hidden time must survive: 20 December 16:30 becomes
    // 22 December 16:30, not midnight.
    field->setDate(QDate(2026, 12, 22));
    EXPECT_EQ(task().date().toLocalTime().toString().toStdString(),
              QDateTime(QDate(2026, 12, 22), QTime(16, 30)).toString().toStdString());

    // This click unticks the box, and the one further down ticks it again.
    QTest::mouseClick(noTime, Qt::LeftButton);
    EXPECT_FALSE(task().noDueTime());
    EXPECT_TRUE(showsTime());
    EXPECT_EQ(field->time(), QTime(16, 30)) << "the task's time comes back";
    EXPECT_TRUE(ZDCalendarPanelControllerAdditions::datePickerElements(*field) &
                ZDCalendarPanel::kTimeElements);
    QTest::mouseClick(noTime, Qt::LeftButton);
    EXPECT_FALSE(showsTime());

    // Another task with a time shows it again.
    task().setNoDueTime(false);
    // The field is without a time at this point and the flag was changed on the task directly, so
    // the time can only return through this call, even though the task is the same one.
    editor.setEditedTask(&task());
    EXPECT_TRUE(showsTime());
}

TEST_F(TaskEditorWidget, MenusAddAndTokensRemoveWithTheAssignRight)
{
    open(annAccount());
    // Created after open(), so the signals of the first display do not count. The three expected
    // at the end are the added category, the added user and the removed user.
    QSignalSpy refreshes(&editor, &TaskInspectorViewController::refreshOutlineViewItem);
    QStringList offered;
    for (QAction* action : editor.categoryAddMenu()->actions())
        offered.append(action->text());
    // A separator is an action with an empty text and takes up a place in the list, which puts
    // Work at index 2.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("New Category"), QString(),
                                    QStringLiteral("Work"), QStringLiteral("Garden")}));
    editor.categoryAddMenu()->actions().at(2)->trigger();
    EXPECT_EQ(task().categories(), (QList<quint64>{kHome, kWork}));
    EXPECT_TRUE(document->categoryForID(kWork)->tasks().contains(kTask)) << "both sides";

    editor.userAddMenu()->actions().first()->trigger();
    EXPECT_EQ(task().users(), (QList<quint64>{kAnn, kBob}));
    // The flag tells the two token fields apart: false goes with a user's ID, true with a
    // category's, as the next test shows.
    QMenu* tokenMenu = editor.tokenMenuFor(false, kAnn);
    ASSERT_TRUE(tokenMenu);
    tokenMenu->actions().first()->trigger();
    EXPECT_EQ(task().users(), QList<quint64>{kBob});
    EXPECT_EQ(refreshes.count(), 3);
}

TEST_F(TaskEditorWidget, WithoutTheAssignRightNothingIsOffered)
{
    User user = annAccount();
    user.rights().insert(kUserRightsCanAssignTask, false);
    open(user);
    EXPECT_FALSE(child<QToolButton>("categoryPopUpButton")->isEnabled());
    EXPECT_FALSE(child<QToolButton>("userPopUpButton")->isEnabled());
    EXPECT_EQ(editor.tokenMenuFor(true, kHome), nullptr);
    EXPECT_EQ(editor.tokenMenuFor(false, kAnn), nullptr);
    // Called past the disabled buttons: the editor has to check the right here as well, not only
    // in its menus.
    editor.addCategory(kWork);
    EXPECT_EQ(task().categories(), QList<quint64>{kHome});
}

// The tag field is a token field: what is typed becomes tokens, existing tags are tokens that
// are never cut up again, and completions are the document's tags by exact beginning.
TEST_F(TaskEditorWidget, TheTagFieldIsATokenField)
{
    open(annAccount());
    auto* field = child<TokenStrip>("tagField");
    ASSERT_TRUE(field);
    QLineEdit* input = field->input();
    ASSERT_TRUE(input);
    // Leaves the text unfinished in the input, while enter() ends it with Return. Cases that need
    // a half-typed name use this one.
    const auto type = [&](const QString& text) {
        input->setFocus();
        QTest::keyClicks(input, text);
    };
    const auto enter = [&](const QString& text) {
        type(text);
        QTest::keyClick(input, Qt::Key_Return);
    };

    struct Completion
    {
        const char* typed;
        QStringList offered;
    };
    const Completion completions[] = {
        {"Pr", {"Project", "Private"}}, // the document's order
        {"Pro", {"Project"}},
        {"pro", {}}, // case counts
        {"ho", {"home"}},
        {"Ho", {}},
        {"Shed, Pri", {"Private"}}, // only what follows the last comma
    };
    for (const Completion& c : completions) {
        SCOPED_TRACE(c.typed);
        input->clear();
        type(QString::fromUtf8(c.typed));
        // Reads the offers from the completer's model, so the popup need not be visible. The cast
        // holds only while that model is a QStringListModel.
        EXPECT_EQ(static_cast<QStringListModel*>(field->completer()->model())->stringList(),
                  c.offered);
        // The next row must start with an empty input and no open popup.
        input->clear();
        field->completer()->popup()->hide();
    }

    // One row: the tags the task starts with, the action, and the tags that both the task and the
    // field must show afterwards.
    struct Case
    {
        const char* label;
        QStringList before;
        std::function<void()> act;
        QStringList after;
    };
    const Case cases[] = {
        {"a typed name becomes a token", {}, [&] { enter("Garden"); }, {"Garden"}},
        {"a comma ends a name", {}, [&] { enter("Shed, Fence"); }, {"Shed", "Fence"}},
        {"leaving the field keeps what was typed",
         {},
         [&] {
             type("Shed");
             child<QLineEdit>("titleField")->setFocus();
             // Sent by hand, so the case also works where the window never becomes active and the
             // change of focus gives no signal.
             emit input->editingFinished();
         },
         {"Shed"}},
        {"a tag the task carries is not added twice",
         {"Project"},
         [&] { enter("Project, Shed, Shed"); },
         {"Project", "Shed"}},
        {"case makes another tag", {"Project"}, [&] { enter("project"); }, {"Project", "project"}},
        {"a chosen completion is taken whole",
         {},
         [&] {
             type("Pr");
             // The chosen name has to replace the typed "Pr"; a leftover would show up as a second
             // token or as text in the input.
             emit field->completer()->activated(QStringLiteral("Private"));
         },
         {"Private"}},
        {"a comma in a name is kept whole over an edit",
         {"Paint, green"},
         [&] { enter("Brushes"); },
         {"Paint, green", "Brushes"}},
        {"Backspace in the empty field removes the last token",
         {"Paint, green", "Brushes"},
         [&] {
             input->setFocus();
             QTest::keyClick(input, Qt::Key_Backspace);
         },
         {"Paint, green"}},
        {"Backspace on a token removes that one",
         {"A", "B"},
         [&] {
             // A token is a button that can take the focus. "A" is not the last token, so this
             // differs from Backspace in the empty input, which would remove "B".
             QToolButton* token = field->buttonFor(QStringLiteral("A"));
             token->setFocus();
             QTest::keyClick(token, Qt::Key_Backspace);
         },
         {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A copy: untagging changes the task's own list.
        const QStringList carried = task().tags();
        // Each row resets the same task: first its old tags go, then the row's tags come. This
        // bypasses the editor, so setEditedTask() has to follow before the field can show them.
        for (const QString& tag : carried)
            document->untagTaskForTag(&task(), tag);
        for (const QString& tag : c.before)
            document->tagTaskWithTag(&task(), tag);
        editor.setEditedTask(&task());
        EXPECT_EQ(field->texts(), c.before) << "each tag one token, as it stands";
        // Created after the reset, so only signals caused by the row's action count. One is the
        // minimum, since an action may add several tags.
        QSignalSpy refreshes(&editor, &TaskInspectorViewController::refreshOutlineViewItem);
        c.act();
        EXPECT_EQ(task().tags(), c.after);
        EXPECT_EQ(field->texts(), c.after);
        EXPECT_TRUE(input->text().isEmpty());
        EXPECT_GE(refreshes.count(), 1) << "the sidebar follows";
    }
    // The last row left the task with "B" alone, so completion draws on the document's tags and
    // not on those of the task.
    EXPECT_EQ(editor.tagCompletions(QStringLiteral("Pro")), QStringList{QStringLiteral("Project")});
}

// A received update merged into the task under edit: the editor shows the task again, and the
// fields the user is typing in (which hold the task's values already) keep their text, cursor
// and undo history; so does the tag still being typed.
TEST_F(TaskEditorWidget, ShowingTheTaskAgainLeavesWhatIsBeingTyped)
{
    open(annAccount());
    QLineEdit* title = editor.titleField();
    title->setFocus();
    title->end(false);
    QTest::keyClicks(title, QStringLiteral(" today"));
    // Leaves the cursor at the start on purpose: QLineEdit::setText would move it to the end, so
    // position 0 later shows that the field was not filled again.
    title->home(false);
    auto* notes = child<QPlainTextEdit>("descriptionField");
    QTest::keyClicks(notes, QStringLiteral(" Two coats."));
    // Read back instead of spelled out, because the result depends on the text and cursor position
    // the field began with.
    const QString typedNotes = notes->toPlainText();
    QLineEdit* tagInput = child<TokenStrip>("tagField")->input();
    // No Return follows, so this stays plain text in the input and is not yet a tag.
    QTest::keyClicks(tagInput, QStringLiteral("Sh"));

    // What the merge took from the server.
    task().setDone(true);
    task().setFlagged(true);
    task().setPriority(2);
    document->tagTaskWithTag(&task(), QStringLiteral("blue"));
    document->addTaskToCategory(&task(), document->categoryForID(kWork));
    document->assignTaskToUser(&task(), document->userForID(kBob));
    QSignalSpy shownAgain(&editor, &TaskInspectorViewController::editedTaskShownAgain);
    // The changes above went to the document and the task, past the editor, so its widgets are out
    // of date until this call.
    editor.showTaskAgain();

    EXPECT_TRUE(child<QCheckBox>("doneBox")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("flaggedBox")->isChecked());
    EXPECT_EQ(child<QDoubleSpinBox>("priorityField")->value(), 2.0);
    // Only the merged tag is a token; the "Sh" being typed must not be turned into one by the
    // refresh.
    EXPECT_EQ(child<TokenStrip>("tagField")->texts(), QStringList{QStringLiteral("blue")});
    EXPECT_EQ(child<TokenStrip>("categoryField")->texts(),
              (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    EXPECT_EQ(child<TokenStrip>("userField")->texts(),
              (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    QStringList offered;
    for (QAction* action : editor.categoryAddMenu()->actions())
        offered.append(action->text());
    EXPECT_FALSE(offered.contains(QStringLiteral("Work"))) << "the menus follow";
    EXPECT_EQ(shownAgain.count(), 1) << "the documents section follows";

    EXPECT_EQ(title->cursorPosition(), 0);
    // Filling a field again with setText or setPlainText clears its undo history, so this is the
    // second sign that both fields were left alone.
    EXPECT_TRUE(title->isUndoAvailable());
    EXPECT_TRUE(notes->document()->isUndoAvailable());
    EXPECT_EQ(tagInput->text(), QStringLiteral("Sh"));
    // With the cursor still at 0 the keys go in front of "Paint the fence today", and typing after
    // the refresh still reaches the task.
    QTest::keyClicks(title, QStringLiteral("Re: "));
    EXPECT_EQ(task().title(), QStringLiteral("Re: Paint the fence today"));
    EXPECT_EQ(notes->toPlainText(), typedNotes);
    EXPECT_EQ(task().description(), typedNotes);
    // Turns the waiting "Sh" into a tag as Return would, placed after the merged "blue".
    editor.commitPendingEdits();
    EXPECT_EQ(task().tags(), (QStringList{QStringLiteral("blue"), QStringLiteral("Sh")}));
}
