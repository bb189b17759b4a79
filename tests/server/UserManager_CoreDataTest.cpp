/*
 * Feeds Core Data XML stores to readUsers and checks the accounts that come back. Stores come from
 * a fixture on disk or from store(), which wraps object elements in a declaration, doctype and
 * root; read() writes that text into the test's own directory and passes the path on, and single()
 * narrows the result to one account with one column. The tests keep two outcomes apart: no value
 * means the store could not be read, an empty list means it was readable but held no account. A
 * log capture shared by the fixture shows what the reader reports.
 */
#include "UserManager_CoreData.h"

#include "LogCapture.h"
#include "ProtocolConstants.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The macro has to expand to a string literal, because it is joined with the file name at compile
// time; a path held in a variable would not compile here.
const QString kFixture = QStringLiteral(ZELTO_SERVER_FIXTURES "/Zelto.storedata");

// The objects go in unescaped, so a caller can pass broken markup on purpose. An empty doctype
// selects the Core Data one; a test that needs its own declarations passes a complete line.
QByteArray store(const QByteArray& objects, const QByteArray& doctype = {})
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n" +
           (doctype.isEmpty()
                ? QByteArray(
                      "<!DOCTYPE database SYSTEM \"file:///System/Library/DTDs/CoreData.dtd\">\n")
                : doctype) +
           "<database><databaseInfo><version>134481920</version></databaseInfo>" + objects +
           "</database>\n";
}

class CoreDataStore : public ::testing::Test
{
protected:
    // Reuses one path, and Truncate replaces the previous store, so a test can call this in a
    // loop. The file is closed before reading because QFile buffers writes, and the reader opens
    // the path on its own.
    std::optional<QList<User>> read(const QByteArray& contents)
    {
        const QString path = dir.filePath(QStringLiteral("Zelto.storedata"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        return UserManager_CoreData::readUsers(path);
    }

    // The one account of a store holding one USER object with that column.
    User single(const QByteArray& column, const QByteArray& text)
    {
        const std::optional<QList<User>> users =
            read(store("<object type=\"USER\" id=\"z1\"><attribute name=\"" + column +
                       "\" type=\"bool\">" + text + "</attribute></object>"));
        // ASSERT macros need a function returning void, so a failure is only recorded here and the
        // next line still runs. It must therefore fall back to a default User instead of
        // dereferencing an empty result.
        EXPECT_TRUE(users && users->size() == 1);
        return users && !users->isEmpty() ? users->first() : User();
    }

    QTemporaryDir dir;
    LogCapture log{"zelto.accounts"};
};

} // namespace

TEST_F(CoreDataStore, UsersComeSortedByNameDescendingWithTheirColumns)
{
    const std::optional<QList<User>> users = UserManager_CoreData::readUsers(kFixture);
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 3) << "the TASK object is no account";
    EXPECT_EQ((*users)[0].name(), QStringLiteral("Zoe"));
    EXPECT_EQ((*users)[1].name(), QStringLiteral("Max"));
    EXPECT_EQ((*users)[2].name(), QStringLiteral("Ann"));

    const User& ann = (*users)[2];
    EXPECT_EQ(ann.email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(ann.password(), QStringLiteral("secret"));
    EXPECT_EQ(ann.attributes().value(kUserAttributesBase64Icon),
              QVariant(QStringLiteral("iVBORw0KGgo=")));
    EXPECT_EQ((*users)[0].password(), QStringLiteral("zoe pass"));
    // In XML text, "<" and "&" can stand only escaped or inside CDATA, so this password shows that
    // the reader gives back the plain characters.
    EXPECT_EQ((*users)[1].password(), QStringLiteral("m<a>x & co"));
    EXPECT_FALSE((*users)[0].attributes().contains(kUserAttributesBase64Icon));
    EXPECT_FALSE((*users)[1].attributes().contains(kUserAttributesBase64Icon))
        << "an empty icon column is no icon";
    for (const User& user : *users) {
        EXPECT_FALSE(user.canEditAllTask()) << user.name().toStdString();
        EXPECT_EQ(user.settings(), User().settings()) << "notifications keep their defaults";
        EXPECT_TRUE(user.commentFlags().isEmpty());
    }
}

TEST_F(CoreDataStore, RightsAndAdminMapOntoTheirKeys)
{
    const std::optional<QList<User>> users = UserManager_CoreData::readUsers(kFixture);
    ASSERT_TRUE(users && users->size() == 3);
    const User& zoe = (*users)[0];
    const User& max = (*users)[1];
    const User& ann = (*users)[2];

    struct Case
    {
        const QString& key;
        // The values follow the sort order of the accounts, not the alphabet: {false, true, true}
        // means off for Zoe, on for Max and Ann. Max's values are the defaults, on for seven
        // rights and off for kUserRightsCanEditAllTask.
        bool zoe, max, ann;
    };
    // Max's columns are absent, empty or unreadable: the defaults stay.
    const Case cases[] = {
        {kUserRightsCanAddTask, true, true, false},
        {kUserRightsCanCreateCategory, false, true, true},
        {kUserRightsCanDeleteTask, true, true, true},
        {kUserRightsCanDeleteCategory, false, true, false},
        {kUserRightsCanAssignTask, false, true, true},
        {kUserRightsCanEditCategory, true, true, false},
        {kUserRightsCanSeeOtherMember, false, true, true},
        {kUserRightsCanEditAllTask, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(zoe.rights().value(c.key), QVariant(c.zoe));
        EXPECT_EQ(max.rights().value(c.key), QVariant(c.max));
        EXPECT_EQ(ann.rights().value(c.key), QVariant(c.ann));
    }
    // Equals the number of rows in the table, so a right added to the map without a row here makes
    // this fail.
    EXPECT_EQ(zoe.rights().size(), 8);
    EXPECT_EQ(zoe.attributes().value(kUserAttributesIsAdmin), QVariant(false));
    EXPECT_EQ(max.attributes().value(kUserAttributesIsAdmin), QVariant(false));
    EXPECT_EQ(ann.attributes().value(kUserAttributesIsAdmin), QVariant(true));
}

TEST_F(CoreDataStore, BooleanColumnsReadTheirSpellingsAndOtherTextKeepsTheDefault)
{
    struct Case
    {
        QByteArray text;
        bool admin;
    };
    const Case cases[] = {
        {"1", true},    {"YES", true}, {"yes", true},    {"true", true},
        {" 1\n", true}, {"0", false},  {"NO", false},    {"false", false},
        {"", false},    {"2", false},  {"maybe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(single("admin", c.text).isAdmin(), c.admin);
        // A right defaults to on, so only the "off" spellings turn it off.
        const bool off = c.text.trimmed() == "0" || c.text.toLower() == "no" || c.text == "false";
        // Reads the same text again under a column with the opposite default, which tells "off"
        // from "not understood": "0" gives false for both columns, while "maybe" gives false for
        // admin but true for canDeleteTask.
        EXPECT_EQ(single("canDeleteTask", c.text).canDeleteTask(), !off);
    }
}

TEST_F(CoreDataStore, StoreWithoutAccountsGivesAnEmptyList)
{
    const std::optional<QList<User>> users = read(
        store("<object type=\"TASK\" id=\"z1\"><attribute name=\"name\">x</attribute></object>"));
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->isEmpty());
}

TEST_F(CoreDataStore, UnreadableStoresGiveNoneAndLogNoContent)
{
    // Left without its closing object tag so that each case can add an ending or leave the object
    // open. The password doubles as the marker searched for in the log below.
    const QByteArray user =
        "<object type=\"USER\" id=\"z1\"><attribute name=\"password\">hunter2</attribute>";
    const QByteArray cases[] = {
        "",
        "not xml at all",
        store(user),                               // unclosed object
        store(user + "</object>") + "<trailing/>", // content after the root
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
        // Entities: declared ones (the "billion laughs" form) and undeclared ones.
        store(user + "&lol;</attribute></object>", "<!DOCTYPE database [<!ENTITY lol \"lol\">]>\n"),
        store(user + "&nope;</attribute></object>", "<!DOCTYPE database>\n"),
        store("<object type=\"USER\" id=\"z1\"><attribute "
              "name=\"password\">&ext;</attribute></object>",
              "<!DOCTYPE database [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n"),
    };
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(read(cases[i]));
    }
    // One warning per rejected store, so a silent failure and a double report both fail. The count
    // is taken before the missing file is tried, which leaves the logging of that case open.
    EXPECT_EQ(log.count(QtWarningMsg), int(std::size(cases)));
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("hunter2"))) << line.toStdString();
    EXPECT_FALSE(UserManager_CoreData::readUsers(dir.filePath(QStringLiteral("missing"))));
}
