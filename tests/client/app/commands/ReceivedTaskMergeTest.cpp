/*
 * Checks what becomes of a local task when the server's form of it arrives, both during an edit
 * and outside one. Each case is a set of functions that alter a form, the QVariantMap a task is
 * built from. The test applies them to a fresh start form to get the start, local and received
 * tasks, and passes these to ReceivedTaskMerge::taken. The result must equal the received form
 * after the values that should survive from this client are written over it.
 */
#include "ReceivedTaskMerge.h"

#include "ProtocolConstants.h"
#include "ZeltoTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Change = std::function<void(QVariantMap&)>;

const QDateTime kCreated(QDate(2026, 3, 1), QTime(9, 0));
const QDateTime kDue(QDate(2026, 3, 20), QTime(16, 30));

// The task as the server held it when the edit started.
QVariantMap startForm()
{
    // Each list holds a single entry, so a case can show an addition, a removal or a replacement
    // against it. Tags, for instance, go from red to red and blue, or to none.
    return QVariantMap{
        {"ID", 30},
        {"title", "Paint"},
        {"date", kDue},
        {"description", "Two coats"},
        {"noDueDate", false},
        {"noDueTime", false},
        {"priority", 1.0},
        {"done", false},
        {"flagged", false},
        {"categories", QVariantList{10}},
        {"users", QVariantList{20}},
        {"documentsFile", QVariantList{"A_plan.pdf"}},
        {"tags", QVariantList{"red"}},
        {"comments", QVariantList{50}},
        {"attributes", QVariantMap{{kZeltoTaskCreationDateAttribute, kCreated}}},
    };
}

Change none()
{
    // Does nothing but is still callable, so the test can run each Change without checking for an
    // empty std::function, which would throw.
    return [](QVariantMap&) {
    };
}

Change set(const char* key, const QVariant& value)
{
    // Key and value are captured by copy, because the function runs long after the call that made
    // it, when the case table is already built.
    return [key = QString::fromLatin1(key), value](QVariantMap& form) {
        form.insert(key, value);
    };
}

Change removed(const char* key)
{
    return [key = QString::fromLatin1(key)](QVariantMap& form) {
        form.remove(key);
    };
}

Change all(std::initializer_list<Change> changes)
{
    // The list is copied into a vector because the array behind an initializer_list ends with the
    // expression that made it. The changes run in the order given, so a later one wins over an
    // earlier one for the same key.
    return [list = std::vector<Change>(changes)](QVariantMap& form) {
        for (const Change& change : list)
            change(form);
    };
}

Change attribute(const QString& key, const QVariant& value)
{
    return [key, value](QVariantMap& form) {
        // The value comes out of the form as a copy, so the altered map has to be put back. The
        // other attributes, such as the creation date, are kept.
        QVariantMap attributes = form.value("attributes").toMap();
        attributes.insert(key, value);
        form.insert("attributes", attributes);
    };
}

Change everyValue(const char* title, const QDateTime& date, bool flags, double priority)
{
    // One flag sets all four booleans and the title doubles as the description, so two calls with
    // different titles, dates and priorities differ in those values even when their flags agree.
    return all({set("title", title), set("date", date), set("description", title),
                set("noDueDate", flags), set("noDueTime", flags), set("priority", priority),
                set("done", flags), set("flagged", flags)});
}

// One row of the table. The changes here and there each start from the start form, while kept is
// applied on top of the received form, so none() as kept means that the server's version wins
// entirely.
struct MergeCase
{
    const char* name;
    // When false, the merge gets a null start task, which stands for no edit running.
    bool editing;
    Change here;  // what this client's edit changed in the local task
    Change there; // what the server's update holds, from the start form
    Change kept;  // the expected task: the server's update with these values
    // The start form, for the cases that need another one.
    Change start = none();
};

// These must stand before the table, since constants in one file are initialized from top to
// bottom and the table copies them.
const QDateTime kLater = kDue.addDays(2);
const QDateTime kEarlier = kDue.addDays(-2);

// Lists merge by entry, not as a whole. In ACategoryMovedOnBothSides the start is 10, this client
// has 11 and the server 12: 10 is gone, the server's 12 comes first and the local addition 11
// follows. The priority case starts from NaN, which is unequal even to itself, so a plain
// comparison would take the untouched value for an edited one and lose the server's 3.
const MergeCase kMergeCases[] = {
    {"NothingChangedAnywhere", true, none(), none(), none()},
    {"ValueEditedHereAndThere", true, set("title", "Ann's"), set("title", "Bob's"),
     set("title", "Ann's")},
    {"ValueEditedHereOnly", true, set("title", "Ann's"), none(), set("title", "Ann's")},
    // The echo of the done box ticked just before the edit started.
    {"DoneToggledThereWhileAnotherValueIsEditedHere", true, set("title", "Ann's"),
     set("done", true), set("title", "Ann's")},
    {"EveryUntouchedValueFollowsTheServer", true, none(), everyValue("Bob's", kLater, true, 3),
     none()},
    {"EveryEditedValueStays", true, everyValue("Ann's", kEarlier, true, 2),
     everyValue("Bob's", kLater, true, 3), everyValue("Ann's", kEarlier, true, 2)},
    {"AValueEditedBackToTheStartFollowsTheServer", true, set("title", "Paint"),
     set("title", "Bob's"), none()},
    // The start form always holds a description; the local task may hold none.
    {"AMissingDescriptionIsTheEmptyOne", true, all({removed("description"), set("title", "Ann's")}),
     set("description", "Bob's notes"), set("title", "Ann's"), set("description", "")},
    {"AnUnreadablePriorityCountsAsUnchanged", true, none(), set("priority", 3.0), none(),
     set("priority", std::nan(""))},
    {"AListUntouchedHereFollowsTheServer", true, set("title", "Ann's"),
     all({set("categories", QVariantList{11}), set("users", QVariantList{21}),
          set("documentsFile", QVariantList{}), set("tags", QVariantList{"red", "blue"})}),
     set("title", "Ann's")},
    {"TagsAddedOnBothSides", true, set("tags", QVariantList{"red", "blue"}),
     set("tags", QVariantList{"red", "green"}), set("tags", QVariantList{"red", "green", "blue"})},
    {"ATagRemovedHereStaysRemoved", true, set("tags", QVariantList{}),
     set("tags", QVariantList{"green", "red"}), set("tags", QVariantList{"green"})},
    {"AMemberAddedHereWhileTheOtherLeftThere", true, set("users", QVariantList{20, 21}),
     set("users", QVariantList{}), set("users", QVariantList{21})},
    {"ACategoryMovedOnBothSides", true, set("categories", QVariantList{11}),
     set("categories", QVariantList{12}), set("categories", QVariantList{12, 11})},
    // Neither brings back a document whose stored file the server deleted, nor drops the one
    // uploaded during the edit.
    {"ADocumentDroppedThereWhileOneIsUploadedHere", true,
     set("documentsFile", QVariantList{"A_plan.pdf", "B_photo.jpg"}),
     set("documentsFile", QVariantList{"C_list.txt"}),
     set("documentsFile", QVariantList{"C_list.txt", "B_photo.jpg"})},
    {"TheStampsComeInAndTheLockStays", true,
     all({set("title", "Ann's"), attribute(kZeltoTaskEditedAttribute, false)}),
     all({attribute(kZeltoTaskModificationDateAttribute, kLater),
          attribute(kZeltoTaskEditedAttribute, true)}),
     all({set("title", "Ann's"), attribute(kZeltoTaskEditedAttribute, false)})},
    {"AnAbsentLockStaysAbsent", true, none(), attribute(kZeltoTaskEditedAttribute, true),
     [](QVariantMap& form) {
         // Removes the key instead of setting it to false, because the expected task must not have
         // the attribute at all and the final check also compares the keys.
         QVariantMap attributes = form.value("attributes").toMap();
         attributes.remove(kZeltoTaskEditedAttribute);
         form.insert("attributes", attributes);
     }},
    {"OutsideAnEditEverythingIsTheServers", false,
     all({set("title", "Ann's"), set("tags", QVariantList{}),
          attribute(kZeltoTaskEditedAttribute, true)}),
     all({set("title", "Bob's"), attribute(kZeltoTaskEditedAttribute, false)}),
     attribute(kZeltoTaskEditedAttribute, true)},
};

class ReceivedTaskMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

QVariantMap changed(const MergeCase& c, const Change& change)
{
    // The case's own start change runs first, so the edit acts on the form that this case really
    // starts from.
    QVariantMap form = startForm();
    c.start(form);
    change(form);
    return form;
}

TEST_P(ReceivedTaskMergeTest, KeepsWhatTheEditChangedAndTakesTheRest)
{
    const MergeCase& c = GetParam();
    const std::unique_ptr<ZeltoTask> start = ZeltoTask::initFromDictionnary(changed(c, none()));
    const std::unique_ptr<ZeltoTask> local = ZeltoTask::initFromDictionnary(changed(c, c.here));
    const QVariantMap receivedForm = changed(c, c.there);
    const std::unique_ptr<ZeltoTask> received = ZeltoTask::initFromDictionnary(receivedForm);

    const std::unique_ptr<ZeltoTask> taken =
        ReceivedTaskMerge::taken(*local, *received, c.editing ? start.get() : nullptr);

    // The expectation grows out of the server's form, so a value that kept does not mention must
    // come from the server.
    QVariantMap expected = receivedForm;
    c.kept(expected);
    const QVariantMap got = taken->toDictionnary();
    // A trip through ZeltoTask gives the expected form the same conversions and defaults as the
    // result, so that only differences in the merge show up.
    expected = ZeltoTask::initFromDictionnary(expected)->toDictionnary();
    // Comparing entry by entry puts the key in the failure message. It can't notice extra keys in
    // the result, which is why the key lists are compared afterwards.
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry)
        EXPECT_EQ(got.value(entry.key()), entry.value()) << entry.key().toStdString();
    EXPECT_EQ(got.keys(), expected.keys());
}

// GoogleTest finds this by argument lookup, so it has to be in the namespace of MergeCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceivedTaskMergeTest, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             // GoogleTest requires these names to be unique and made of letters
                             // and digits, so a new case needs a name without spaces or
                             // punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
