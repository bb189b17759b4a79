/*
 * Builds in-memory accounts and fills a ZeltoDocument with members, categories and tasks. The add
 * functions create an object under a fresh ID from one shared counter, set its values, move it
 * into the document and return the plain pointer the document gives back. A test therefore adds
 * members and categories first and passes their pointers to addTask(), which links them once the
 * task is in the document.
 */
#pragma once

#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

// Small documents and accounts for the client's rule and view tests.
namespace ClientTestDocuments {

// The counter is shared by every caller in the program and steps before it returns, so the first
// ID is 1001. It isn't reset between tests, so no test can count on a particular value.
inline quint64 nextID()
{
    static quint64 next = 1000;
    return ++next;
}

// An account with every default right (all but editing every task), or an administrator.
inline User account(const QString& email, bool admin = false)
{
    User user;
    user.setEmail(email);
    user.setName(email.section(QLatin1Char('@'), 0, 0));
    if (admin)
        user.attributes().insert(kUserAttributesIsAdmin, true);
    return user;
}

// The user comes in by value, so the caller's account stays as it was and calls can be nested to
// set several rights. A refused right is stored as an explicit false.
inline User withRight(User user, const QString& right, bool granted)
{
    user.rights().insert(right, granted);
    return user;
}

inline ZeltoUser* addMember(ZeltoDocument& document, const QString& email, const QString& name)
{
    auto member = std::make_unique<ZeltoUser>(nextID());
    member->setEmail(email);
    member->setName(name);
    return document.addUser(std::move(member));
}

inline ZeltoCategory* addCategory(ZeltoDocument& document, const QString& title)
{
    auto category = std::make_unique<ZeltoCategory>(nextID());
    category->setTitle(title);
    return document.addCategory(std::move(category));
}

// The values of a test task, set by name: TaskSpec().title("a").done(true).
struct TaskSpec
{
    QString m_title = QStringLiteral("task");
    QDateTime m_date;
    bool m_noDueDate = false;
    bool m_done = false;
    bool m_flagged = false;
    bool m_locked = false;
    float m_priority = 0;
    QStringList m_tags;

    // The setters return the spec itself, so calls chain on a temporary, which lives long enough
    // to be passed straight to addTask().
    TaskSpec& title(const QString& value)
    {
        m_title = value;
        return *this;
    }
    TaskSpec& date(const QDateTime& value)
    {
        m_date = value;
        return *this;
    }
    TaskSpec& noDueDate(bool value)
    {
        m_noDueDate = value;
        return *this;
    }
    TaskSpec& done(bool value)
    {
        m_done = value;
        return *this;
    }
    TaskSpec& flagged(bool value)
    {
        m_flagged = value;
        return *this;
    }
    TaskSpec& locked(bool value)
    {
        m_locked = value;
        return *this;
    }
    TaskSpec& priority(float value)
    {
        m_priority = value;
        return *this;
    }
    TaskSpec& tags(const QStringList& value)
    {
        m_tags = value;
        return *this;
    }
};

// A task added to the document, in `category` (the uncategorized one when none) and assigned
// to `member` when given.
inline ZeltoTask* addTask(ZeltoDocument& document, const TaskSpec& spec,
                          ZeltoUser* member = nullptr, ZeltoCategory* category = nullptr)
{
    auto task = std::make_unique<ZeltoTask>(nextID());
    task->setTitle(spec.m_title);
    // A spec without a date gets the current time, also when noDueDate is set.
    task->setDate(spec.m_date.isValid() ? spec.m_date : QDateTime::currentDateTime());
    task->setNoDueDate(spec.m_noDueDate);
    task->setDone(spec.m_done);
    task->setFlagged(spec.m_flagged);
    task->setPriority(spec.m_priority);
    if (spec.m_locked)
        task->attributes().insert(kZeltoTaskEditedAttribute, true);
    // The move leaves `task` empty, so the links below go through `added`.
    ZeltoTask* added = document.addTask(std::move(task));
    if (category)
        document.addTaskToCategory(added, category);
    if (member)
        document.assignTaskToUser(added, member);
    for (const QString& tag : spec.m_tags)
        document.tagTaskWithTag(added, tag);
    return added;
}

} // namespace ClientTestDocuments
