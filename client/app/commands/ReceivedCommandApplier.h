#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class ZeltoDocument;

// What this client knows of itself when a command arrives.
struct ReceivedCommandContext
{
    // The client identifier received at login; a command whose "userID" equals it is our own.
    QString userID;
    // The member that the task this client last created is to be assigned to; 0 for none.
    quint64 newTaskUserAssignement = 0;
    // The task this client is editing; 0 when no edit runs.
    quint64 editedTaskID = 0;
    // A category this client creates during the edit joins the edited task only when the
    // account may assign tasks: the server refuses the update otherwise.
    bool mayAssignEditedTask = true;
    // The edited task as the server holds it, as far as this client knows: an UpdateTask of it
    // is merged against this form, so that what the edit changed meanwhile stays.
    QVariantMap editedTaskServerForm = {};
};

// What the user interface has to do after a command was applied. All false or empty when the
// command changed nothing.
struct ReceivedCommandEffect
{
    // Localised and filled with the sender's name; empty for no activity line.
    QString activityText;
    // The task that changed; 0 for none.
    quint64 changedTaskID = 0;
    // Every task added, removed, or changed in its values or links, so that the views file
    // and count just these again.
    QList<quint64> touchedTaskIDs;
    // The sidebar follows: its rows (categories, members, tags and their titles) and the
    // counts and lists of the touched tasks.
    bool rebuildSidebar = false;
    // The sidebar is counted and filled afresh: a change of members can change whose tasks
    // are "mine".
    bool recountSidebar = false;
    // A task edit running here is to get the document again (categories changed under it).
    bool refreshTaskEditor = false;
    // The task's rows and the calendar redraw ("ZeltoTaskDidUpdateNotification").
    bool taskDidUpdate = false;
    // The calendar's task boxes are built again and the task selection is set again, so that
    // the toolbar follows the edit locks. Rebuilding the sidebar refills the list anyway.
    bool refreshTaskList = false;
    // A comment was added to changedTaskID: its thread and the unread badge follow.
    bool commentAdded = false;
    // An UpdateTask was merged into the task being edited here (empty: none): the server holds
    // this form of it now, and the editor shows the task again.
    QVariantMap editedTaskServerForm;
    // The task the editor is to open on, 0.2 seconds later; 0 for none.
    quint64 openEditorOnTaskID = 0;
    // What left the document (0 or empty: nothing): a window that shows it lets go of it.
    quint64 removedTaskID = 0;
    quint64 removedCategoryID = 0;
    quint64 removedMemberID = 0;
    QString removedMemberEmail;
    // A member's name, e-mail or picture changed (0: none), and the e-mail it had before, by
    // which a window that lists accounts finds it.
    quint64 updatedMemberID = 0;
    QString updatedMemberPreviousEmail;
};

// Applies each user command that the server sends on to the local copy of the document, by
// identifier and through the document's relation operations, in the same order as the server
// did, so that every copy stays equal. Unknown commands, missing keys, values of the wrong kind
// and identifiers the copy does not hold change nothing. Keeps no state; main thread only.
class ReceivedCommandApplier
{
public:
    // The document is observed, not owned, and must outlive the applier.
    explicit ReceivedCommandApplier(ZeltoDocument& document);

    // `command` as received: {"command", "object"}.
    ReceivedCommandEffect apply(const QVariantMap& command, const ReceivedCommandContext& context);

    // The eight activity formats, English text as key.
    static QString activityText(const QString& format, const QString& userName);

private:
    using Handler = bool (ReceivedCommandApplier::*)(const QVariant& object);

    bool userLoggedIn(const QVariant& object);
    bool userLoggedOut(const QVariant& object);
    bool addCategory(const QVariant& object);
    bool deleteCategory(const QVariant& object);
    bool startCategoryEditing(const QVariant& object);
    bool endCategoryEditing(const QVariant& object);
    bool updateCategory(const QVariant& object);
    bool addTasks(const QVariant& object);
    bool deleteTask(const QVariant& object);
    bool startTaskEditing(const QVariant& object);
    bool endTaskEditing(const QVariant& object);
    bool updateTask(const QVariant& object);
    bool addUser(const QVariant& object);
    bool deleteUser(const QVariant& object);
    bool updateUser(const QVariant& object);
    bool commentTask(const QVariant& object);

    bool isOwn(const QVariantMap& object) const;
    // The activity line, shown only for other members' commands.
    void reportOthers(const QVariantMap& object, const QString& format);
    bool setCategoryEdited(quint64 categoryID, bool edited, const QString* title);

    ZeltoDocument& m_document;
    // Valid during apply only.
    const ReceivedCommandContext* m_context = nullptr;
    ReceivedCommandEffect m_effect;
};
