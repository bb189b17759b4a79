/*
 * Fills a form from one task of the document and writes the user's changes straight back into that
 * task. Only the task's identifier is kept, and editedTask() looks the task up again at each use,
 * so an edit whose task has gone turns into a no-op. Field signals write values, while token and
 * menu actions go through the document or TaskEditorChoices and then redraw tokens and menus from
 * the task. Showing a task fires the same field signals as typing does; m_showing tells the two
 * apart. The document must be set before the task, because the lookup goes through it.
 */
#include "TaskInspectorViewController.h"

#include "ControlImages.h"
#include "Localization.h"
#include "TaskEditorChoices.h"
#include "ui_TaskInspectorViewController.h"
#include "User.h"
#include "ZDCalendarPanelControllerAdditions.h"
#include "ZeltoDocument.h"

#include <QMenu>

using Localization::localizedString;
using TaskEditorChoices::MenuEntry;

TaskInspectorViewController& TaskInspectorViewController::sharedInstance()
{
    // Created on the first call and never deleted here, so the widget is not torn down among the
    // static objects after the application object is gone.
    static auto* instance = new TaskInspectorViewController;
    return *instance;
}

TaskInspectorViewController::TaskInspectorViewController()
    : m_ui(std::make_unique<Ui::TaskInspectorViewController>())
{
    m_ui->setupUi(this);
    // The form's own format is the one with the time. It has to be read before showDueTime first
    // replaces it with the date-only format, or unticking "No due time" could not bring the time
    // back.
    m_dueFormatWithTime = m_ui->dueDateField->displayFormat();
    // The four menus must exist before setUser below, whose rebuildMenus clears two of them. As
    // children of this widget they are deleted with it.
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

    // Tags are tokens: a name is never cut up again, commas and all.
    m_ui->tagField->setEditable(true);
    m_ui->tagField->input()->setPlaceholderText(localizedString(QStringLiteral("Add a tag")));
    m_ui->tagField->setCompletionSource(
        [this](const QString& typed) { return tagCompletions(typed); });
    connectFields();
    // Without an account both pull-downs start disabled and their menus empty.
    setUser(nullptr);
}

// Defined here, where the generated Ui class is complete; the unique_ptr in the header only sees a
// forward declaration and could not delete it there.
TaskInspectorViewController::~TaskInspectorViewController() = default;

void TaskInspectorViewController::connectFields()
{
    // Wraps a setter as a slot for signals with one argument. The task is looked up when the
    // signal fires, not when it is connected, so one connection serves every later edit. Signals
    // raised while the fields are being filled are dropped, as is input when no task is edited.
    auto onTask = [this](auto change) {
        return [this, change](auto value) {
            ZeltoTask* task = m_showing ? nullptr : editedTask();
            if (task)
                change(*task, value);
        };
    };
    connect(m_ui->titleField, &QLineEdit::textEdited, this,
            onTask([](ZeltoTask& task, const QString& text) { task.setTitle(text); }));
    // With the date alone shown, the field's own time is midnight, so the time is taken from the
    // task. A task due on the 3rd at 14:30 that is moved to the 5th becomes the 5th at 14:30, not
    // 00:00. The task's time is converted to local first, because the new value is built as local
    // time.
    connect(m_ui->dueDateField, &QDateTimeEdit::dateTimeChanged, this,
            onTask([this](ZeltoTask& task, const QDateTime& date) {
                // A field that shows the date alone changes the date alone.
                if (m_ui->dueDateField->displayedSections() & QDateTimeEdit::TimeSections_Mask)
                    task.setDate(date);
                else
                    task.setDate(QDateTime(date.date(), task.date().toLocalTime().time()));
            }));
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
    // textChanged carries no argument, so onTask does not fit and its guard is repeated. The
    // signal also fires for setPlainText, which showValues calls.
    connect(m_ui->descriptionField, &QPlainTextEdit::textChanged, this, [this] {
        if (ZeltoTask* task = m_showing ? nullptr : editedTask())
            task->setDescription(m_ui->descriptionField->toPlainText());
    });
    // Connected after the slot that stores noDueTime; Qt calls slots in connection order, so the
    // task already has the new flag here. This one also runs while a task is being shown, as it
    // only touches the display.
    connect(m_ui->noDueTimeBox, &QCheckBox::toggled, this, [this](bool on) { showDueTime(!on); });
    connect(m_ui->noDueDateBox, &QCheckBox::toggled, m_ui->dueDateField, [this](bool on) {
        m_ui->dueDateField->setEnabled(!on);
        m_ui->dueDateCalendarButton->setEnabled(!on);
    });
    // The shared date panel, pointing at the field; each date picked there is the field's own
    // change.
    m_ui->dueDateCalendarButton->setIcon(ControlImages::icon(QStringLiteral("icon_calendar")));
    connect(m_ui->dueDateCalendarButton, &QToolButton::clicked, this,
            [this] { ZDCalendarPanelControllerAdditions::showCalendarPanel(*m_ui->dueDateField); });
    connect(m_ui->tagField, &TokenStrip::tokensTyped, this, &TaskInspectorViewController::addTags);
    // The token's object is the tag name itself, as showTags sets it. The task's list is copied
    // and shortened, and setTags makes the actual change.
    connect(m_ui->tagField, &TokenStrip::removeRequested, this, [this](const QVariant& name) {
        const ZeltoTask* task = editedTask();
        if (!task)
            return;
        QStringList rest = task->tags();
        rest.removeOne(name.toString());
        setTags(rest);
    });
    // The object is the category's identifier, put into the token by showTokens. The menu opens at
    // the button's lower left corner; without the right to assign there is none and the click does
    // nothing.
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
    m_ui->documentsListView->layout()->addWidget(section);
}

// Redraws tokens and menus but not the value fields, which follow with setEditedTask. Passing none
// makes editedTask() empty at once, even though the identifier is still held until then.
void TaskInspectorViewController::setDocument(ZeltoDocument* document)
{
    m_document = document;
    showTokens();
    rebuildMenus();
}

ZeltoTask* TaskInspectorViewController::editedTask() const
{
    return m_document && m_editedTaskID ? m_document->taskForID(m_editedTaskID) : nullptr;
}

// Identifier 0 stands for no task. The signal comes last, so its receivers find the form already
// showing the new task.
void TaskInspectorViewController::setEditedTask(ZeltoTask* task)
{
    m_editedTaskID = task ? task->ID() : 0;
    showTask();
    showTokens();
    rebuildMenus();
    emit editedTaskChanged(m_document, m_editedTaskID);
}

// The account is kept as a plain pointer and read again on later menu and token actions, so it has
// to be replaced with none before the account is destroyed.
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

// The choices are computed from the document's present contents, which may have changed while the
// editor was hidden.
void TaskInspectorViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuildMenus();
}

// For a change of task: a half-typed tag belongs to the previous one and is dropped. showTaskAgain
// leaves that input alone.
void TaskInspectorViewController::showTask()
{
    showValues();
    m_ui->tagField->input()->clear();
    showTags();
}

void TaskInspectorViewController::showTaskAgain()
{
    showValues();
    showTags();
    showTokens();
    rebuildMenus();
    emit editedTaskShownAgain();
}

void TaskInspectorViewController::showValues()
{
    // Setting a text field moves its cursor and drops its undo history: only what differs.
    m_showing = true;
    const ZeltoTask* task = editedTask();
    const QString title = task ? task->title() : QString();
    if (m_ui->titleField->text() != title)
        m_ui->titleField->setText(title);
    // Sets the format and the due date before the boxes. If noDueTimeBox then changes, its toggled
    // slot calls showDueTime again with the same value and finds nothing left to set.
    showDueTime(!(task && task->noDueTime()));
    m_ui->noDueDateBox->setChecked(task && task->noDueDate());
    m_ui->dueDateField->setEnabled(!(task && task->noDueDate()));
    m_ui->dueDateCalendarButton->setEnabled(!(task && task->noDueDate()));
    m_ui->noDueTimeBox->setChecked(task && task->noDueTime());
    const double priority = task ? task->priority() : 0;
    // The spin box rounds to its decimals and clamps to its range. As m_showing is set, that
    // adjusted value is not written into the task.
    if (m_ui->priorityField->value() != priority)
        m_ui->priorityField->setValue(priority);
    m_ui->doneBox->setChecked(task && task->done());
    m_ui->flaggedBox->setChecked(task && task->flagged());
    const QString description = task ? task->description() : QString();
    if (m_ui->descriptionField->toPlainText() != description)
        m_ui->descriptionField->setPlainText(description);
    m_showing = false;
}

void TaskInspectorViewController::showTags()
{
    QList<TokenStrip::Token> tokens;
    if (const ZeltoTask* task = editedTask()) {
        for (const QString& name : task->tags())
            tokens.append({name, name});
    }
    m_ui->tagField->setTokens(tokens);
}

void TaskInspectorViewController::showDueTime(bool shown)
{
    // The date panel opened from the field follows what the field shows. A field without time
    // sets its time to midnight: it shows the task's own again, which stays the task's.
    // Both are set only when they differ, as the field may be being typed in.
    const bool showing = m_showing;
    // Changing the format can itself emit dateTimeChanged with midnight; unguarded, that would
    // overwrite the task's time.
    m_showing = true;
    QDateTimeEdit& field = *m_ui->dueDateField;
    const QString format = shown ? m_dueFormatWithTime : locale().dateFormat(QLocale::ShortFormat);
    if (field.displayFormat() != format)
        field.setDisplayFormat(format);
    const ZeltoTask* task = editedTask();
    if (task && task->date().isValid()) {
        const QDateTime due = task->date().toLocalTime();
        // With the time shown the whole value is compared, otherwise just the date. For a task due
        // at 14:30, ticking "No due time" leaves the field at 00:00 because the dates agree;
        // unticking finds 00:00 against 14:30 and puts 14:30 back.
        if (shown ? field.dateTime() != due : field.date() != due.date())
            field.setDateTime(due);
    }
    // Restores the earlier value instead of false: when called from within showValues, the
    // remaining fields must still be filled under the guard.
    m_showing = showing;
}

void TaskInspectorViewController::showTokens()
{
    QList<TokenStrip::Token> categories;
    QList<TokenStrip::Token> members;
    if (const ZeltoTask* task = editedTask()) {
        for (quint64 identifier : task->categories()) {
            // m_document is not null here, since editedTask() returns a task only with a document.
            // Identifiers the document does not know get no token.
            const ZeltoCategory* category = m_document->categoryForID(identifier);
            // The uncategorized category has no display text.
            if (category && category != m_document->uncategorizedTasks())
                categories.append({category->title(), identifier});
        }
        for (quint64 identifier : task->users()) {
            if (const ZeltoUser* member = m_document->userForID(identifier))
                members.append({member->name(), identifier});
        }
    }
    m_ui->categoryField->setTokens(categories);
    m_ui->userField->setTokens(members);
}

// Clears first, so that without a task or an account the pull-downs stay empty instead of offering
// the last task's choices.
void TaskInspectorViewController::rebuildMenus()
{
    m_categoryAddMenu->clear();
    m_userAddMenu->clear();
    const ZeltoTask* task = editedTask();
    if (!task || !m_user)
        return;
    for (const MenuEntry& entry : TaskEditorChoices::categoryMenu(*m_document, *task, *m_user)) {
        switch (entry.kind) {
        case MenuEntry::Kind::NewCategory:
            // The action is connected to the signal createNewCategory, so choosing it changes
            // nothing in the task here.
            m_categoryAddMenu
                ->addAction(entry.title, this, &TaskInspectorViewController::createNewCategory)
                ->setObjectName(QStringLiteral("newCategoryAction"));
            break;
        case MenuEntry::Kind::Separator:
            m_categoryAddMenu->addSeparator();
            break;
        default: {
            // Copied for the lambda, which runs long after the loop's entry is gone.
            const quint64 identifier = entry.identifier;
            m_categoryAddMenu
                ->addAction(entry.title, this, [this, identifier] { addCategory(identifier); })
                ->setObjectName(QStringLiteral("addCategoryAction_%1").arg(identifier));
        }
        }
    }
    for (const MenuEntry& entry : TaskEditorChoices::memberMenu(*m_document, *task)) {
        const quint64 identifier = entry.identifier;
        m_userAddMenu->addAction(entry.title, this, [this, identifier] { addUser(identifier); })
            ->setObjectName(QStringLiteral("addUserAction_%1").arg(identifier));
    }
}

// One menu per kind is reused: clearing it removes the action of the token clicked before, so
// "Remove" acts on the latest identifier asked for. The caller opens the menu.
QMenu* TaskInspectorViewController::tokenMenuFor(bool category, quint64 identifier)
{
    if (!mayAssign())
        return nullptr;
    QMenu* menu = category ? m_categoryRemoveMenu : m_userRemoveMenu;
    menu->clear();
    QAction* remove = menu->addAction(localizedString(QStringLiteral("Remove")));
    remove->setObjectName(category ? QStringLiteral("removeCategoryAction")
                                   : QStringLiteral("removeUserAction"));
    connect(remove, &QAction::triggered, this, [this, category, identifier] {
        category ? removeCategory(identifier) : removeUser(identifier);
    });
    return menu;
}

// Follows each change of categories or assignees, since what can still be added and what is shown
// as a token both depend on them. The signal goes out once the editor itself is up to date.
void TaskInspectorViewController::changed()
{
    rebuildMenus();
    showTokens();
    emit refreshOutlineViewItem();
}

// The right is checked here as well as on the button, because this is also called directly. The
// three methods below follow the same pattern.
void TaskInspectorViewController::addCategory(quint64 categoryID)
{
    ZeltoTask* task = editedTask();
    if (!task || !mayAssign())
        return;
    m_document->addTaskToCategory(task, m_document->categoryForID(categoryID));
    changed();
}

void TaskInspectorViewController::removeCategory(quint64 categoryID)
{
    ZeltoTask* task = editedTask();
    if (!task || !mayAssign())
        return;
    m_document->removeTaskFromCategory(task, m_document->categoryForID(categoryID));
    changed();
}

void TaskInspectorViewController::addUser(quint64 memberID)
{
    ZeltoTask* task = editedTask();
    if (!task || !mayAssign())
        return;
    m_document->assignTaskToUser(task, m_document->userForID(memberID));
    changed();
}

void TaskInspectorViewController::removeUser(quint64 memberID)
{
    ZeltoTask* task = editedTask();
    if (!task || !mayAssign())
        return;
    m_document->unassignedTaskFromUser(task, m_document->userForID(memberID));
    changed();
}

QStringList TaskInspectorViewController::tagCompletions(const QString& typed) const
{
    return m_document ? TaskEditorChoices::tagCompletions(*m_document, typed) : QStringList();
}

// Tags appear in neither the pull-downs nor the other token fields, so changed() is not needed.
// The signal is sent even if the task already had all the names, and the field is then set back to
// the task's own tags.
void TaskInspectorViewController::addTags(const QStringList& names)
{
    ZeltoTask* task = editedTask();
    if (!task)
        return;
    TaskEditorChoices::addTags(*m_document, *task, names);
    emit refreshOutlineViewItem();
    showTags();
}

void TaskInspectorViewController::setTags(const QStringList& tags)
{
    ZeltoTask* task = editedTask();
    if (!task)
        return;
    // The sidebar is told only when the call reports a change; the field is reset either way, so
    // it matches the task.
    if (TaskEditorChoices::setTags(*m_document, *task, tags))
        emit refreshOutlineViewItem();
    showTags();
}

// Has to run while the task is still set: addTags ignores names without an edited task, and
// setEditedTask empties the input.
void TaskInspectorViewController::commitPendingEdits()
{
    m_ui->tagField->commitTyped();
}
