// The kept codings never go stale: after each kind of change the document's coding, for the
// file and for a login answer (plain or compressed), is byte for byte what a fresh coding makes.

#include "DocumentCoder.h"

#include "LoginAnswerCoding.h"
#include "PropertyListCoder.h"
#include "ZeltoDocument.h"
#include "ZlibStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One parameter of the suite. The name becomes the end of the test's name, so it must be unique in
// the list below and hold nothing but letters, digits and underscores.
struct Change
{
    const char* name;
    // Changes the document and reports the tasks it changed, as the server does.
    std::function<void(ZeltoDocument&, DocumentCoder&)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change; without it a failure would print the parameter as raw bytes.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

// GoogleTest builds a new fixture for each parameter, so a change applied in one test never
// reaches the document of another.
class DocumentCoderChanges : public ::testing::TestWithParam<Change>
{
protected:
    // Both tasks share the category, the member and the tag "urgent", while "sketch" and "review"
    // each belong to one task. The changes below rely on this to tell a shared record from one
    // that a single task uses.
    void SetUp() override
    {
        auto category = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
        category->setTitle(QStringLiteral("Design"));
        // Ownership passes to the document; the pointer kept here is only borrowed.
        design = document.addCategory(std::move(category));
        auto member = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        member->setName(QStringLiteral("Ann"));
        member->setEmail(QStringLiteral("ann@example.com"));
        ann = document.addUser(std::move(member));
        for (const QString& title : {QStringLiteral("Sketch"), QStringLiteral("Review")}) {
            auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
            task->setTitle(title);
            task->setTags({QStringLiteral("urgent"), title.toLower()});
            ZeltoTask* added = document.addTask(std::move(task));
            document.addTaskToCategory(added, design);
            document.assignTaskToUser(added, ann);
        }
    }

    // Compares each kind of coding with one made from scratch. The document ends as it began, so
    // calls can follow one another on the same coder. A failed ASSERT leaves this helper only, and
    // the test goes on.
    void expectFresh(DocumentCoder& coder, const char* when)
    {
        const std::optional<QList<QByteArray>> file = coder.codeFile(document);
        ASSERT_TRUE(file) << when;
        EXPECT_EQ(file->join(), PropertyListCoder::serializeToXMLData(document.toDictionnary()))
            << when;
        // The second argument has to be the same here, in the fresh coding and in codeLater, or
        // the bytes could not be compared.
        const std::optional<PropertyListFragment> answer = coder.code(document, 1);
        ASSERT_TRUE(answer) << when;
        const QByteArray fresh =
            PropertyListCoder::serializeFragment(document.toDictionnary(), 1)->xml;
        EXPECT_EQ(answer->xml, fresh) << when;
        // Written later, as the login answers' worker writes it, after the document changed
        // and was coded again: it still shows the document as it was.
        const std::optional<QVariant> later = coder.codeLater(document, 1);
        ASSERT_TRUE(later) << when;
        // front() on an empty list would be undefined. The rename is coded in between so that the
        // coder's kept coding really moves on while `later` is still unwritten.
        if (!document.tasks().empty()) {
            ZeltoTask& task = *document.tasks().front();
            const QString title = task.title();
            task.setTitle(QStringLiteral("Changed meanwhile"));
            coder.taskChanged(task.ID());
            ASSERT_TRUE(coder.code(document, 1)) << when;
            // Putting the title back needs a report of its own: the coder has just coded the
            // temporary title and would otherwise not be told that it is outdated.
            task.setTitle(title);
            coder.taskChanged(task.ID());
        }
        // `fresh` was made before the temporary rename, so a match shows that `later` did not
        // follow the live task.
        EXPECT_EQ(PropertyListCoder::serializeFragment(*later, 1)->xml, fresh) << when;
        expectFreshLoginAnswers(later, when);
    }

    // A login's answer as the shared coding makes it, plain and compressed, is the answer
    // coded afresh.
    void expectFreshLoginAnswers(const std::optional<QVariant>& later, const char* when)
    {
        // Everything in the answer except the document. QVariantMap sorts its keys, so in `whole`
        // "document" comes ahead of "error" and the rest; the shared coding has to put its part in
        // the same place to match byte for byte.
        const QVariantMap fields{
            {QStringLiteral("error"), QStringLiteral("kZDProtocolNoError")},
            {QStringLiteral("userID"), QStringLiteral("ann@example.com_42")},
            {QStringLiteral("user"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Ann")}}},
            {QStringLiteral("ftpInfo"), QVariantMap{{QStringLiteral("ftpPort"), 21}}},
            {QStringLiteral("users"), QVariantList{QVariantMap{{"email", "ann@example.com"}}}}};
        QVariantMap whole = fields;
        whole.insert(QStringLiteral("document"), document.toDictionnary());
        // The size of the whole answer, not of the document alone, is what the bounds below are
        // measured against.
        const QByteArray fresh = PropertyListCoder::serializeToXMLData(whole).value();
        // Plain; compressed; compressed just over the bound, where both forms are kept.
        for (const qint64 compressAbove : {qint64(1) << 40, qint64(0), fresh.size() - 1}) {
            // Made from the document alone; the fields of one login come in with bodyFor, so one
            // coding can serve several logins.
            const std::shared_ptr<const LoginAnswerCoding> coding =
                LoginAnswerCoding::make(later, compressAbove);
            const std::optional<LoginAnswerCoding::Body> body = coding->bodyFor(fields);
            ASSERT_TRUE(body) << when;
            // The comparison is strict. If `fresh` had 5000 bytes, the last bound would be 4999
            // and the answer compressed, while a bound of 5000 would leave it plain.
            EXPECT_EQ(body->compressed, fresh.size() > compressAbove) << when;
            const QByteArray wire = body->pieces.join();
            // An answer that does not inflate, or would exceed the limit of 1 << 30 bytes, becomes
            // "?", which cannot equal the XML, so it shows as a mismatch.
            EXPECT_EQ(body->compressed ? ZlibStream::inflate(wire, 1 << 30).value_or("?") : wire,
                      fresh)
                << when << " compressing above " << compressAbove;
        }
    }

    ZeltoDocument document;
    // Borrowed from the document and used only while SetUp fills it. The changes look their
    // records up again through the document.
    ZeltoCategory* design = nullptr;
    ZeltoUser* ann = nullptr;
};

TEST_P(DocumentCoderChanges, TheNextCodingShowsTheChange)
{
    DocumentCoder coder;
    // Fills the coder with codings of the old state. Without this the check after the change would
    // start from an empty coder and could not catch a stale one.
    expectFresh(coder, "before");
    GetParam().apply(document, coder);
    expectFresh(coder, "after");
    // Kept codings of what did not change stay right too.
    expectFresh(coder, "again");
}

// Needs a document with at least one task. It is looked up anew at each call, so it names the same
// task only while that one stays in front.
ZeltoTask* first(ZeltoDocument& document)
{
    return document.tasks().front().get();
}

// Takes the last category, which is the one from SetUp until another is added behind it.
ZeltoCategory* design(ZeltoDocument& document)
{
    return document.categories().back().get();
}

// Changes to an existing task's category, member or tags are reported by its ID, and removing a
// category or member reports everything. The other cases report nothing: the coder has to notice
// by itself a renamed category, member or tag and an added or removed task.
INSTANTIATE_TEST_SUITE_P(
    EveryRecord, DocumentCoderChanges,
    ::testing::Values(Change{"CategoryRenamed",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 design(d)->setTitle("Research");
                             }},
                      Change{"TaskMovedToTheUncategorized",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 d.removeTaskFromCategory(first(d), design(d));
                                 coder.taskChanged(first(d)->ID());
                             }},
                      Change{"CategoryRemoved",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 d.removeCategory(design(d));
                                 // Both tasks were filed in the removed category, so a report of
                                 // one task would not be enough.
                                 coder.allChanged();
                             }},
                      Change{"CategoryAdded",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 auto category = std::make_unique<ZeltoCategory>(7);
                                 category->setTitle("Later");
                                 d.addCategory(std::move(category));
                             }},
                      Change{"MemberRenamed",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 d.users().front()->setName("Annie");
                             }},
                      Change{"MemberAddressChanged",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 d.updateUserWithEmail(d.users().front().get(),
                                                       "annie@example.com");
                             }},
                      Change{"MemberIconSet",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 d.users().front()->setIconBase64("iVBORw0KGgo=");
                             }},
                      Change{"TaskUnassigned",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 d.unassignedTaskFromUser(first(d), d.users().front().get());
                                 coder.taskChanged(first(d)->ID());
                             }},
                      Change{"MemberRemoved",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 d.removeUser(d.users().front().get());
                                 // Both tasks were assigned to this member, so both are affected.
                                 coder.allChanged();
                             }},
                      Change{"TaskTaggedAnew",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 // The second task already carries "review", so the first one
                                 // joins an existing tag.
                                 d.tagTaskWithTag(first(d), "review");
                                 coder.taskChanged(first(d)->ID());
                             }},
                      Change{"TaskUntaggedOfASharedTag",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 // The second task keeps "urgent", so the tag is still in use
                                 // afterwards.
                                 d.untagTaskForTag(first(d), "urgent");
                                 coder.taskChanged(first(d)->ID());
                             }},
                      Change{"TaskUntaggedOfItsOwnTags",
                             [](ZeltoDocument& d, DocumentCoder& coder) {
                                 // These are all the tags the first task has, so it is coded with
                                 // none left.
                                 d.untagTaskForTags(first(d), {"sketch", "urgent"});
                                 coder.taskChanged(first(d)->ID());
                             }},
                      Change{"TagRenamed",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 d.tags().back()->setName("soon");
                             }},
                      Change{"TaskRemoved",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 // One task remains, so the temporary rename in expectFresh still
                                 // runs, now on the other task.
                                 d.removeTask(first(d));
                             }},
                      Change{"TaskAddedAndFiled",
                             [](ZeltoDocument& d, DocumentCoder&) {
                                 auto task = std::make_unique<ZeltoTask>(
                                     ZeltoDocument::generateNewObjectID());
                                 task->setTags({"urgent"});
                                 // The task is filed and assigned only once the document owns it.
                                 // No report is needed for these steps, since the coder has not
                                 // coded this task yet.
                                 ZeltoTask* added = d.addTask(std::move(task));
                                 d.addTaskToCategory(added, design(d));
                                 d.assignTaskToUser(added, d.users().front().get());
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
