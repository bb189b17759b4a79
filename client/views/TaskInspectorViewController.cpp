/*
 * Binds the editor's fields to the edited task: what the user changes is written straight into the
 * task, and showTask() fills the fields from it. m_showing keeps the two directions apart.
 * Categories and members are changed through the document instead, and each such change ends in
 * changed(), which renews menus and tokens and signals the outline. Tags stay plain text until
 * editing finishes or commitPendingEdits() is called. Document, task and user can be set in any
 * order; the add menus stay empty until all three are present.
 */
#include "TaskInspectorViewController.h"

#include "ControlImages.h"
#include "Localization.h"
#include "TaskEditorChoices.h"
#include "ui_TaskInspectorViewController.h"
#include "User.h"
#include "ZDCalendarPanelControllerAdditions.h"
#include "ZeltoDocument.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QMenu>
#include <QStringListModel>

using Localization::localizedString;
using TaskEditorChoices::MenuEntry;

namespace {

const QString kTagSeparator = QStringLiteral(",");

// Trims each part and drops empty ones, so "work, , home," gives "work" and "home". Order and
// duplicates are kept.
QStringList tagNames(const QString& text)
{
    QStringList names;
    for (const QString& part : text.split(kTagSeparator)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

// Created on the first call, which needs a running application, and not deleted here, so no static
// destructor touches widgets after the application object is gone.
TaskInspectorViewController& TaskInspectorViewController::sharedInstance()
{
    static auto* instance = new TaskInspectorViewController;
    return *instance;
}

TaskInspectorViewController::TaskInspectorViewController()
    : m_ui(std::make_unique<Ui::TaskInspectorViewController>())
{
    m_ui->setupUi(this);
    // The two add menus hang on their buttons and are refilled by rebuildMenus(); the two remove
    // menus are refilled for the clicked token by tokenMenuFor().
    m_categoryAddMenu = new QMenu(this);
    m_categoryAddMenu->setObjectName(QStringLiteral("categoryAddMenu"));
    m_userAddMenu = new QMenu(this);
    m_userAddMenu->setObjectName(QStringLiteral("userAddMenu"));
    m_categoryRemoveMenu = new QMenu(this);
    m_categoryRemoveMenu->setObjectName(QStringLiteral("categoryRemoveMenu"));
    m_userRemoveMenu = new QMenu(this);
    m_userRemoveMenu->setObjectName(QStringLiteral("userRemoveMenu"));
    m_ui->categoryPopUpButton->setMenu(m_categoryAddMenu);
    m_ui->userPopUpButton->setMenu(m_userAddMenu);

    m_tagModel = new QStringListModel(this);
    m_tagCompleter = new QCompleter(m_tagModel, this);
    // The model holds the matches already, in the document's order and by exact case.
    m_tagCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_tagCompleter->setCaseSensitivity(Qt::CaseSensitive);
    // Attached with setWidget() and not as the line edit's own completer, which would match and
    // replace the whole text. Here only the last tag is completed, so tagTextEdited() and
    // completeTag() do that work.
    m_tagCompleter->setWidget(m_ui->tagField);
    connect(m_tagCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            &TaskInspectorViewController::completeTag);
    connectFields();
    setUser(nullptr);
}

TaskInspectorViewController::~TaskInspectorViewController() = default;

void TaskInspectorViewController::connectFields()
{
    // Wraps a change so that it reaches the task only if there is one and the fields are not just
    // being filled. The task is looked up when the signal arrives, so the connections made once
    // serve every task edited later.
    auto onTask = [this](auto change) {
        return [this, change](auto value) {
            if (!m_showing && m_editedTask)
                change(*m_editedTask, value);
        };
    };
    // textEdited comes only from the user's typing, never from setText(). The date, box, number
    // and notes signals below also fire when the program sets a value, and depend on m_showing.
    connect(m_ui->titleField, &QLineEdit::textEdited, this,
            onTask([](ZeltoTask& task, const QString& text) { task.setTitle(text); }));
    connect(m_ui->dueDateField, &QDateTimeEdit::dateTimeChanged, this,
            onTask([](ZeltoTask& task, const QDateTime& date) { task.setDate(date); }));
    connect(m_ui->noDueDateBox, &QCheckBox::toggled, this,
            onTask([](ZeltoTask& task, bool on) { task.setNoDueDate(on); }));
    connect(m_ui->noDueTimeBox, &QCheckBox::toggled, this,
            onTask([](ZeltoTask& task, bool on) { task.setNoDueTime(on); }));
    connect(m_ui->priorityField, &QDoubleSpinBox::valueChanged, this,
            onTask([](ZeltoTask& task, double value) { task.setPriority(float(value)); }));
    connect(m_ui->doneBox, &QCheckBox::toggled, this,
            onTask([](ZeltoTask& task, bool on) { task.setDone(on); }));
    connect(m_ui->flaggedBox, &QCheckBox::toggled, this,
            onTask([](ZeltoTask& task, bool on) { task.setFlagged(on); }));
    // textChanged carries no text, so this one cannot use onTask and repeats its check.
    connect(m_ui->descriptionField, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing && m_editedTask)
            m_editedTask->setDescription(m_ui->descriptionField->toPlainText());
    });
    connect(m_ui->noDueDateBox, &QCheckBox::toggled, m_ui->dueDateField, [this](bool on) {
        m_ui->dueDateField->setEnabled(!on);
        m_ui->dueDateCalendarButton->setEnabled(!on);
    });
    // The shared date panel, pointing at the field; each date picked there is the field's own
    // change.
    m_ui->dueDateCalendarButton->setIcon(ControlImages::icon(QStringLiteral("icon_calendar")));
    connect(m_ui->dueDateCalendarButton, &QToolButton::clicked, this,
            [this] { ZDCalendarPanelControllerAdditions::showCalendarPanel(*m_ui->dueDateField); });
    connect(m_ui->tagField, &QLineEdit::textEdited, this,
            &TaskInspectorViewController::tagTextEdited);
    // Return or leaving the field applies the tags; until then the task keeps its old ones.
    connect(m_ui->tagField, &QLineEdit::editingFinished, this,
            [this] { applyTagText(m_ui->tagField->text()); });
    // The token's object is the ID that showTokens() gave it. No menu comes back when the account
    // may not assign, and the click then does nothing.
    connect(m_ui->categoryField, &TokenStrip::tokenClicked, this,
            [this](const QVariant& object, QToolButton* button) {
                if (QMenu* menu = tokenMenuFor(true, object.toULongLong()))
                    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            });
    connect(m_ui->userField, &TokenStrip::tokenClicked, this,
            [this](const QVariant& object, QToolButton* button) {
                if (QMenu* menu = tokenMenuFor(false, object.toULongLong()))
                    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            });
}

QLineEdit* TaskInspectorViewController::titleField() const
{
    return m_ui->titleField;
}

QWidget* TaskInspectorViewController::documentsListView() const
{
    return m_ui->documentsListView;
}

void TaskInspectorViewController::setDocumentsSection(QWidget* section)
{
    // Adding it to the layout makes the section a child of documentsListView, which from then on
    // deletes it with itself.
    m_ui->documentsListView->layout()->addWidget(section);
}

// Tokens and menu entries are looked up in the document, so both are made anew when it changes,
// also when it becomes null.
void TaskInspectorViewController::setDocument(ZeltoDocument* document)
{
    m_document = document;
    showTokens();
    rebuildMenus();
}

// Tag text not yet applied is overwritten here, so commitPendingEdits() has to come before a
// change of task. The signal is sent last, when the fields, tokens and menus already show the new
// task.
void TaskInspectorViewController::setEditedTask(ZeltoTask* task)
{
    m_editedTask = task;
    showTask();
    showTokens();
    rebuildMenus();
    emit editedTaskChanged(task);
}

// The user is observed, not copied, and must stay valid while set. Null means that nothing can be
// assigned.
void TaskInspectorViewController::setUser(const User* user)
{
    m_user = user;
    m_ui->categoryPopUpButton->setEnabled(mayAssign());
    m_ui->userPopUpButton->setEnabled(mayAssign());
    rebuildMenus();
}

bool TaskInspectorViewController::mayAssign() const
{
    return m_user && m_user->canAssignTask();
}

void TaskInspectorViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changes made to the document elsewhere do not reach the menus by themselves, so each showing
    // takes them in.
    rebuildMenus();
}

void TaskInspectorViewController::showTask()
{
    // The setters below emit the same signals as the user's input. Without the flag, filling the
    // fields would write into the task, for example a priority rounded to the spin box's decimals.
    m_showing = true;
    const ZeltoTask* task = m_editedTask;
    m_ui->titleField->setText(task ? task->title() : QString());
    m_ui->dueDateField->setDateTime(task && task->date().isValid() ? task->date().toLocalTime()
                                                                   : QDateTime());
    m_ui->noDueDateBox->setChecked(task && task->noDueDate());
    // Set here as well as in the box's toggled handler, because toggled is not emitted when the
    // box keeps its state from one task to the next.
    m_ui->dueDateField->setEnabled(!(task && task->noDueDate()));
    m_ui->dueDateCalendarButton->setEnabled(!(task && task->noDueDate()));
    m_ui->noDueTimeBox->setChecked(task && task->noDueTime());
    m_ui->priorityField->setValue(task ? task->priority() : 0);
    m_ui->doneBox->setChecked(task && task->done());
    m_ui->flaggedBox->setChecked(task && task->flagged());
    m_ui->descriptionField->setPlainText(task ? task->description() : QString());
    m_ui->tagField->setText(task ? task->tags().join(kTagSeparator + QLatin1Char(' ')) : QString());
    m_showing = false;
}

// IDs the document does not know are left out. Without a document or a task both lists stay empty,
// which clears the strips.
void TaskInspectorViewController::showTokens()
{
    QList<TokenStrip::Token> categories;
    QList<TokenStrip::Token> members;
    if (m_document && m_editedTask) {
        for (quint64 identifier : m_editedTask->categories()) {
            const ZeltoCategory* category = m_document->categoryForID(identifier);
            // The uncategorized category has no display text.
            if (category && category != m_document->uncategorizedTasks())
                categories.append({category->title(), identifier});
        }
        for (quint64 identifier : m_editedTask->users()) {
            if (const ZeltoUser* member = m_document->userForID(identifier))
                members.append({member->name(), identifier});
        }
    }
    m_ui->categoryField->setTokens(categories);
    m_ui->userField->setTokens(members);
}

void TaskInspectorViewController::rebuildMenus()
{
    // Cleared before the early return, so that no entry for an earlier task or user can still be
    // chosen.
    m_categoryAddMenu->clear();
    m_userAddMenu->clear();
    if (!m_document || !m_editedTask || !m_user)
        return;
    for (const MenuEntry& entry :
         TaskEditorChoices::categoryMenu(*m_document, *m_editedTask, *m_user)) {
        switch (entry.kind) {
        case MenuEntry::Kind::NewCategory:
            m_categoryAddMenu
                ->addAction(entry.title, this, &TaskInspectorViewController::createNewCategory)
                ->setObjectName(QStringLiteral("newCategoryAction"));
            break;
        case MenuEntry::Kind::Separator:
            m_categoryAddMenu->addSeparator();
            break;
        default: {
            // Copied out of the entry, because the action runs long after the list behind the loop
            // is gone.
            const quint64 identifier = entry.identifier;
            m_categoryAddMenu
                ->addAction(entry.title, this, [this, identifier] { addCategory(identifier); })
                ->setObjectName(QStringLiteral("addCategoryAction_%1").arg(identifier));
        }
        }
    }
    for (const MenuEntry& entry : TaskEditorChoices::memberMenu(*m_document, *m_editedTask)) {
        const quint64 identifier = entry.identifier;
        m_userAddMenu->addAction(entry.title, this, [this, identifier] { addUser(identifier); })
            ->setObjectName(QStringLiteral("addUserAction_%1").arg(identifier));
    }
}

QMenu* TaskInspectorViewController::tokenMenuFor(bool category, quint64 identifier)
{
    if (!mayAssign())
        return nullptr;
    QMenu* menu = category ? m_categoryRemoveMenu : m_userRemoveMenu;
    // The menu is shared by all tokens of its kind. Clearing it deletes the previous action
    // together with its connection, so only the token clicked now can be removed.
    menu->clear();
    QAction* remove = menu->addAction(localizedString(QStringLiteral("Remove")));
    remove->setObjectName(category ? QStringLiteral("removeCategoryAction")
                                   : QStringLiteral("removeUserAction"));
    connect(remove, &QAction::triggered, this, [this, category, identifier] {
        category ? removeCategory(identifier) : removeUser(identifier);
    });
    return menu;
}

void TaskInspectorViewController::changed()
{
    rebuildMenus();
    showTokens();
    emit refreshOutlineViewItem();
}

// Like the three methods after it, this checks the right to assign itself and does not rely on the
// button being disabled. The ID is resolved only now, against the current document.
void TaskInspectorViewController::addCategory(quint64 categoryID)
{
    if (!m_document || !m_editedTask || !mayAssign())
        return;
    m_document->addTaskToCategory(m_editedTask, m_document->categoryForID(categoryID));
    changed();
}

void TaskInspectorViewController::removeCategory(quint64 categoryID)
{
    if (!m_document || !m_editedTask || !mayAssign())
        return;
    m_document->removeTaskFromCategory(m_editedTask, m_document->categoryForID(categoryID));
    changed();
}

void TaskInspectorViewController::addUser(quint64 memberID)
{
    if (!m_document || !m_editedTask || !mayAssign())
        return;
    m_document->assignTaskToUser(m_editedTask, m_document->userForID(memberID));
    changed();
}

void TaskInspectorViewController::removeUser(quint64 memberID)
{
    if (!m_document || !m_editedTask || !mayAssign())
        return;
    m_document->unassignedTaskFromUser(m_editedTask, m_document->userForID(memberID));
    changed();
}

QStringList TaskInspectorViewController::tagCompletions(const QString& typed) const
{
    return m_document ? TaskEditorChoices::tagCompletions(*m_document, typed) : QStringList();
}

void TaskInspectorViewController::tagTextEdited(const QString& text)
{
    // Only the part after the last comma is completed: "work, ho" looks for "ho", while "work, "
    // leaves nothing to look for and hides the popup.
    const QString typed = text.section(kTagSeparator, -1).trimmed();
    const QStringList matches = typed.isEmpty() ? QStringList() : tagCompletions(typed);
    m_tagModel->setStringList(matches);
    if (matches.isEmpty())
        m_tagCompleter->popup()->hide();
    else
        m_tagCompleter->complete();
}

void TaskInspectorViewController::completeTag(const QString& completion)
{
    QStringList parts = m_ui->tagField->text().split(kTagSeparator);
    // For "work, ho" and the completion "home" the parts are "work" and " ho"; the last becomes "
    // home" and the text "work, home". A lone tag gets no leading space. Splitting empty text
    // still gives one part, so last() is valid.
    parts.last() = (parts.size() > 1 ? QStringLiteral(" ") : QString()) + completion;
    m_ui->tagField->setText(parts.join(kTagSeparator));
}

void TaskInspectorViewController::applyTagText(const QString& text)
{
    if (!m_document || !m_editedTask)
        return;
    const QStringList names = tagNames(text);
    TaskEditorChoices::addTags(*m_document, *m_editedTask, names);
    emit refreshOutlineViewItem();
    if (TaskEditorChoices::setTags(*m_document, *m_editedTask, names))
        emit refreshOutlineViewItem();
    // Read back from the task, so that the field shows the tags it really holds, separated in the
    // same way as showTask() does it.
    m_ui->tagField->setText(m_editedTask->tags().join(kTagSeparator + QLatin1Char(' ')));
}

// Takes in tag text for which editingFinished has not come yet, as when the focus is still in the
// field. Parsed names are compared, not raw text: "a,b" against the tags "a" and "b" changes
// nothing, but "b, a" is applied because order counts.
void TaskInspectorViewController::commitPendingEdits()
{
    if (m_editedTask && tagNames(m_ui->tagField->text()) != m_editedTask->tags())
        applyTagText(m_ui->tagField->text());
}
