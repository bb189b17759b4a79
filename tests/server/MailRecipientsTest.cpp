// Who is told of a change and with which mail, over plain accounts.

#include "MailRecipients.h"
#include "ProtocolConstants.h"
#include "TaskUpdateMerge.h"
#include "User.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// kNoAccount has no entry in Team's accounts, so looking it up gives null. Cases use it as a
// member id without an account, which must be passed over.
constexpr quint64 kAnn = 1, kBob = 2, kCarl = 3, kNoAccount = 9;
const QString kAnnMail = QStringLiteral("ann@example.com");
const QString kBobMail = QStringLiteral("bob@example.com");
const QString kCarlMail = QStringLiteral("carl@example.com");

// Ann is the administrator; everybody wants every mail unless a case says otherwise.
struct Team
{
    // Sorted by id, which fixes the order of administrators(). A std::map does not move its
    // elements, so the pointers and references handed out below stay good while accounts are
    // added.
    std::map<quint64, User> accounts;

    Team()
    {
        // No mail setting is written for these users. The cases therefore also rely on a missing
        // setting meaning that the mail is wanted.
        for (const auto& [id, email] :
             {std::pair{kAnn, kAnnMail}, std::pair{kBob, kBobMail}, std::pair{kCarl, kCarlMail}}) {
            User user;
            user.setEmail(email);
            accounts[id] = user;
        }
        accounts[kAnn].attributes().insert(kUserAttributesIsAdmin, true);
    }
    // Creates an empty user for an unknown id. Indexing with kNoAccount would turn it into a real
    // account and spoil the cases that count on it being absent.
    User& operator[](quint64 id) { return accounts[id]; }
    MailRecipients::AccountOf accountOf() const
    {
        // Holds a pointer to this team, so the function must not outlive it. It uses find() rather
        // than operator[], so a lookup adds no account.
        return [this](quint64 id) -> const User* {
            const auto found = accounts.find(id);
            return found == accounts.end() ? nullptr : &found->second;
        };
    }
    QList<const User*> administrators() const
    {
        // Built anew on each call, so an administrator made by a case's change is in the list as
        // long as the change ran before.
        QList<const User*> list;
        for (const auto& [id, user] : accounts) {
            if (user.isAdmin())
                list.append(&user);
        }
        return list;
    }
};

enum class Event
{
    Added,
    Updated,
    Commented,
};

// The cases fill this by position, so the order of the fields is part of every entry below.
// Trailing fields that are left out take the defaults given here.
struct RecipientCase
{
    // Becomes the last part of the test's name. GoogleTest accepts letters, digits and underscores
    // there and wants each name once per suite, so no spaces as in a trace text.
    const char* name;
    Event event;
    // The members after the change. A removed member is not listed here but in the outcome's
    // removedMembers.
    QList<quint64> members;
    // Read for Event::Updated alone; the other two events leave it empty.
    TaskUpdateOutcome outcome = {};
    // Not passed on for Event::Added, which is why Ann is mailed about a task she added herself.
    quint64 sender = kAnn;
    // Run on the fresh team before anything is asked of it; empty means the team stays as built.
    std::function<void(Team&)> change = {};
    QList<MailRecipient> expected = {};
};

TaskUpdateOutcome completed()
{
    TaskUpdateOutcome outcome;
    outcome.completedNow = true;
    return outcome;
}

// Sets the rescheduled flag whatever the list holds, so rescheduledAdding({}) stands for a new
// date without new members.
TaskUpdateOutcome rescheduledAdding(QList<quint64> added)
{
    TaskUpdateOutcome outcome;
    outcome.rescheduled = true;
    outcome.addedMembers = std::move(added);
    return outcome;
}

TaskUpdateOutcome removing(QList<quint64> removed)
{
    TaskUpdateOutcome outcome;
    outcome.removedMembers = std::move(removed);
    return outcome;
}

// Stores an explicit false under the setting's key, which is different from the key being absent.
void turnOff(Team& team, quint64 id, const QString& setting)
{
    team[id].settings().insert(setting, false);
}

class MailRecipientsTest : public ::testing::TestWithParam<RecipientCase>
{
};

TEST_P(MailRecipientsTest, MailsInOrder)
{
    const RecipientCase& test = GetParam();
    Team team;
    // Calling an empty std::function throws, hence the test. The change has to come before the
    // calls below, because they read settings and administrators from the team.
    if (test.change)
        test.change(team);
    const User& sender = team[test.sender];
    QList<MailRecipient> mails;
    switch (test.event) {
    case Event::Added:
        mails = MailRecipients::forAddedTask(test.members, team.accountOf());
        break;
    case Event::Updated:
        mails = MailRecipients::forUpdatedTask(test.members, test.outcome, sender, team.accountOf(),
                                               team.administrators());
        break;
    case Event::Commented:
        mails = MailRecipients::forComment(test.members, sender, team.accountOf());
        break;
    }
    // QList equality compares the order as well. Members come in the order of their first mention,
    // so Bob, Bob, Ann, Bob gives Bob then Ann, and the administrators' notices follow the
    // members' mails.
    EXPECT_EQ(mails, test.expected);
}

using K = MailKind;

// The update cases trace a chain in which a member gets the first mail that applies and is
// switched on: Assigned, then Rescheduled, then Edited. With Carl added and the date moved, Ann as
// sender gets nothing, Bob gets Rescheduled and Carl Assigned. A completion also goes to the
// administrators whatever their settings, unless an administrator was already told as a member. So
// Ann with that setting off gets Edited as a member and Completed as administrator.
INSTANTIATE_TEST_SUITE_P(
    Rules, MailRecipientsTest,
    ::testing::Values(
        RecipientCase{"NewTaskTellsTheSenderToo",
                      Event::Added,
                      {kAnn, kBob, kNoAccount},
                      {},
                      kAnn,
                      {},
                      {{K::Assigned, kAnnMail}, {K::Assigned, kBobMail}}},
        RecipientCase{"NewTaskSkipsAssignmentOff",
                      Event::Added,
                      {kAnn, kBob},
                      {},
                      kAnn,
                      [](Team& t) { turnOff(t, kBob, kUserSettingsAssignNotification); },
                      {{K::Assigned, kAnnMail}}},
        RecipientCase{"AddedMemberGetsOnlyTheAssignment",
                      Event::Updated,
                      {kAnn, kBob, kCarl},
                      rescheduledAdding({kCarl}),
                      kAnn,
                      {},
                      {{K::Rescheduled, kBobMail}, {K::Assigned, kCarlMail}}},
        RecipientCase{"AssignmentOffLetsReschedulingTry",
                      Event::Updated,
                      {kCarl},
                      rescheduledAdding({kCarl}),
                      kAnn,
                      [](Team& t) { turnOff(t, kCarl, kUserSettingsAssignNotification); },
                      {{K::Rescheduled, kCarlMail}}},
        RecipientCase{"RescheduleOffBringsTheEditedMail",
                      Event::Updated,
                      {kBob},
                      rescheduledAdding({}),
                      kAnn,
                      [](Team& t) { turnOff(t, kBob, kUserSettingsRescheduleNotification); },
                      {{K::Edited, kBobMail}}},
        RecipientCase{"EverythingOffNoMail",
                      Event::Updated,
                      {kBob},
                      rescheduledAdding({}),
                      kAnn,
                      [](Team& t) {
                          // Switching this one off alone brings the Edited mail, as the case
                          // before shows, so both settings must be off for Bob to get nothing. The
                          // expected list is left out, which means no mail.
                          turnOff(t, kBob, kUserSettingsRescheduleNotification);
                          turnOff(t, kBob, kUserSettingsEditionNotification);
                      }},
        RecipientCase{"CompletionByAnnTellsBobAndTheAdministrators",
                      Event::Updated,
                      {kAnn, kBob},
                      completed(),
                      kAnn,
                      {},
                      {{K::Completed, kBobMail}, {K::Completed, kAnnMail}}},
        RecipientCase{"CompletionToldToAnAdministratorMember",
                      Event::Updated,
                      {kAnn, kBob},
                      completed(),
                      kAnn,
                      [](Team& t) { t[kBob].attributes().insert(kUserAttributesIsAdmin, true); },
                      {{K::Completed, kBobMail}}},
        RecipientCase{"AdministratorNoticeIgnoresSettings",
                      Event::Updated,
                      {kBob},
                      completed(),
                      kBob,
                      [](Team& t) { turnOff(t, kAnn, kUserSettingsCompletedNotification); },
                      {{K::Completed, kAnnMail}}},
        RecipientCase{"AdministratorWithCompletionOffIsNotTold",
                      Event::Updated,
                      {kAnn},
                      completed(),
                      kBob,
                      [](Team& t) { turnOff(t, kAnn, kUserSettingsCompletedNotification); },
                      {{K::Edited, kAnnMail}, {K::Completed, kAnnMail}}},
        RecipientCase{"RemovedMemberGetsOnlyTheRemovedMail",
                      Event::Updated,
                      {kAnn},
                      removing({kBob}),
                      kAnn,
                      [](Team& t) { turnOff(t, kBob, kUserSettingsEditionNotification); },
                      {{K::Removed, kBobMail}}},
        RecipientCase{"RemovedMailOff",
                      Event::Updated,
                      {kAnn},
                      removing({kBob}),
                      kAnn,
                      [](Team& t) {
                          // Ann is the sender and the one member left, so with Bob's mail off the
                          // expected list is empty.
                          turnOff(t, kBob, kUserSettingsUnassignNotification);
                      }},
        RecipientCase{"SenderRemovingHimselfIsNotTold",
                      Event::Updated,
                      {kBob},
                      removing({kAnn}),
                      kAnn,
                      {},
                      {{K::Edited, kBobMail}}},
        RecipientCase{"CommentSkipsTheSender",
                      Event::Commented,
                      {kAnn, kBob, kNoAccount},
                      {},
                      kAnn,
                      {},
                      {{K::Comment, kBobMail}}},
        RecipientCase{"CommentOff",
                      Event::Commented,
                      {kAnn, kBob},
                      {},
                      kAnn,
                      [](Team& t) {
                          // Bob is the only member besides the sender, so no mail at all is
                          // expected.
                          turnOff(t, kBob, kUserSettingsCommentNotification);
                      }},
        // A member listed many times is one member.
        RecipientCase{"RepeatedMembersOfANewTaskAreToldOnce",
                      Event::Added,
                      {kBob, kBob, kAnn, kBob},
                      {},
                      kAnn,
                      {},
                      {{K::Assigned, kBobMail}, {K::Assigned, kAnnMail}}},
        RecipientCase{"RepeatedMembersOfAnUpdateAreToldOnce",
                      Event::Updated,
                      {kBob, kCarl, kBob, kCarl, kBob},
                      rescheduledAdding({kCarl, kCarl}),
                      kAnn,
                      {},
                      {{K::Rescheduled, kBobMail}, {K::Assigned, kCarlMail}}},
        RecipientCase{"RepeatedRemovalsAreToldOnce",
                      Event::Updated,
                      {kAnn},
                      removing({kBob, kBob, kBob}),
                      kAnn,
                      {},
                      {{K::Removed, kBobMail}}},
        RecipientCase{"RepeatedMembersOfACommentedTaskAreToldOnce",
                      Event::Commented,
                      {kBob, kBob, kBob},
                      {},
                      kAnn,
                      {},
                      {{K::Comment, kBobMail}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
