// Korvel project packages: the written property lists against golden files, the todos read
// back as new tasks, the files on disk and the proposed package name.

#include "DictionaryValues.h"
#include "KorvelExport.h"
#include "KorvelImport.h"
#include "KorvelPackageFiles.h"
#include "PackageFileName.h"
#include "PropertyListCoder.h"
#include "ZeltoDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DictionaryValues::toList;
using DictionaryValues::toMap;

// A file that can't be opened gives an empty array, so a missing golden file shows up as a
// mismatch in the comparison and not as an error of its own.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Category "Launch plan" with tasks 5, 9 and 7 (and one identifier that no task has): 5 is
// due on Sunday 2024-03-10 at 00:02:05 and flagged, 9 is done, 7 has no due date.
struct LaunchPlan
{
    ZeltoDocument document;
    // Borrowed: the document owns the category from addCategory on. It has to be set before the
    // first call of add, which puts its tasks here.
    ZeltoCategory* category = nullptr;

    LaunchPlan()
    {
        auto owned = std::make_unique<ZeltoCategory>(3);
        owned->setTitle(QStringLiteral("Launch plan"));
        category = document.addCategory(std::move(owned));
        // The tasks go in as 5, 9, 7 and not by rising identifier. An export or import that sorted
        // by identifier would put "Send invitations" (7) before "Print flyers" (9) and fail the
        // order check of the import test.
        add(5, "Book the hall", "Ask for the big room",
            QDateTime(QDate(2024, 3, 10), QTime(0, 2, 5)));
        document.taskForID(5)->setFlagged(true);
        document.taskForID(5)->setPriority(7.5f);
        add(9, "Print flyers", "", QDateTime(QDate(2024, 3, 12), QTime(14, 30)));
        document.taskForID(9)->setDone(true);
        add(7, "Send invitations", "Everyone on the list\nand the press",
            QDateTime(QDate(2024, 3, 16), QTime(23, 59, 59)));
        // The task was given a date by add, so this is a task that has been handed both a date and
        // the mark for having none.
        document.taskForID(7)->setNoDueDate(true);
        category->_addTask(ZeltoTask(404));
    }

    // The document takes ownership first, and addTask returns the pointer that addTaskToCategory
    // needs. The last step takes the task out of the uncategorized ones, so that the plan's
    // category is the one place where it is listed.
    void add(quint64 id, const char* title, const char* notes, const QDateTime& date)
    {
        auto task = std::make_unique<ZeltoTask>(id);
        task->setTitle(QString::fromUtf8(title));
        task->setDescription(QString::fromUtf8(notes));
        task->setDate(date);
        document.addTaskToCategory(document.addTask(std::move(task)), category);
        document.removeTaskFromCategory(document.taskForID(id), document.uncategorizedTasks());
    }
};

// The comparison is byte for byte, so the order of the keys, the spacing and the way numbers are
// written all count as part of the format, not just the values.
TEST(KorvelExportTest, PackageMatchesTheGoldenFiles)
{
    LaunchPlan plan;
    const KorvelExport::Package package = KorvelExport::package(*plan.category, plan.document);
    const QString golden = QStringLiteral(ZELTO_GOLDEN_DIR);
    const std::pair<const char*, QVariantMap> files[] = {
        {"/korvel-project.xml", package.project}, {"/korvel-metadata.xml", package.metadata}};
    for (const auto& [name, dictionary] : files) {
        const QByteArray written = PropertyListCoder::serializeToXMLData(dictionary).value();
        const QString path = golden + QString::fromLatin1(name);
        // Set to rewrite the files after a deliberate change of the format; read the diff.
        if (qEnvironmentVariableIsSet("ZELTO_WRITE_GOLDEN")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed, and so flushed, when it goes out of scope at the end of this
            // block. The comparison below opens the same path and would otherwise risk reading an
            // incomplete file.
            file.write(written);
        }
        EXPECT_EQ(written, readFile(path)) << name;
    }
}

// Qt numbers the weekdays from 1 for Monday to 7 for Sunday, while the package counts from 0 for
// Sunday. Only Sunday changes its number (7 to 0), so Monday and Saturday are tested beside it to
// show that the others are not shifted.
TEST(KorvelExportTest, DateComponentsCountSundayAsZero)
{
    struct Case
    {
        QDateTime date;
        int dayOfWeek;
        // Seconds since midnight, from 0 to 86399.
        int secondOfDay;
    };
    // 00:02:05 is 2 * 60 + 5 = 125, midnight is 0, and 23:59:59 is 23 * 3600 + 59 * 60 + 59 =
    // 86399, the last second of a day.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 10), QTime(0, 2, 5)), 0, 125},
        {QDateTime(QDate(2024, 3, 11), QTime(0, 0)), 1, 0},
        {QDateTime(QDate(2024, 3, 16), QTime(23, 59, 59)), 6, 86399},
    };
    for (const Case& c : cases) {
        const QVariantMap date = KorvelExport::dateComponents(c.date);
        EXPECT_EQ(date.value("dayOfWeek").toInt(), c.dayOfWeek) << c.date.toString().toStdString();
        EXPECT_EQ(date.value("secondOfDay").toInt(), c.secondOfDay);
        EXPECT_EQ(date.value("year").toInt(), c.date.date().year());
    }
}

TEST(KorvelExportTest, AnEmptyCategoryWritesNoTodo)
{
    ZeltoDocument document;
    const KorvelExport::Package package =
        KorvelExport::package(*document.uncategorizedTasks(), document);
    EXPECT_EQ(package.project.value("lastObjectID").toULongLong(), 0u);
    EXPECT_EQ(package.metadata.value("todoCount").toInt(), 0);
    EXPECT_TRUE(toList(toMap(package.project.value("todoContainer")).value("todos")).isEmpty());
    // A null value wraps to an empty map, not to a map that holds a null. The tag list of the
    // import test contains such an empty map and expects it to be skipped.
    EXPECT_EQ(KorvelExport::wrapped(QVariant()), QVariantMap());
}

// Fixes the argument type, so that a braced list at the call becomes a QVariantMap.
// KorvelExport::wrapped is also given strings, numbers, booleans and lists, so the braces alone
// would not say what is meant.
QVariantMap wrappedMap(const QVariantMap& map)
{
    return KorvelExport::wrapped(map);
}

QVariantMap project(const QVariantList& todos)
{
    return {{"todoContainer", QVariantMap{{"todos", todos}}}};
}

std::unique_ptr<ZeltoTask> importOne(const QVariantMap& todo, const ZeltoCategory& target)
{
    const QVariantList tasks = KorvelImport::taskDictionaries(project({todo}), target);
    EXPECT_EQ(tasks.size(), 1);
    return ZeltoTask::initFromDictionnary(toMap(tasks.value(0)));
}

TEST(KorvelImportTest, TodoFieldsBecomeTaskFields)
{
    ZeltoCategory target(42);
    struct Case
    {
        const char* name;
        QVariantMap todo;
        QString title;
        QString notes;
        float priority;
        QStringList tags;
        bool done;
        bool noDueDate;
        QDateTime date;
    };
    // The values differ from the fallbacks, so a field that is not read shows up. Three of them
    // are not taken over as they stand: second 50000 is 13:53:20, but the task's date is the start
    // of that day; the flag is dropped; and of the four tag entries the wrapped empty string and
    // the empty map disappear, leaving "home" and "call".
    const QVariantMap full{
        {"done", true},
        {"noDueDate", true},
        {"date",
         QVariantMap{
             {"year", 2024}, {"month", 3}, {"day", 10}, {"dayOfWeek", 0}, {"secondOfDay", 50000}}},
        {"attributes",
         wrappedMap({{"kZDProjectTodo_Subject", KorvelExport::wrapped(QString("Call Dana"))},
                     {"kZDProjectTodo_Text", KorvelExport::wrapped(QString("about the hall"))},
                     {"kZDProjectTodo_Flagged", KorvelExport::wrapped(true)},
                     {"kZDProjectTodo_Priority", KorvelExport::wrapped(4.5f)},
                     {"kZDProjectTodo_Tags",
                      KorvelExport::wrapped(QVariantList{
                          KorvelExport::wrapped(QString("home")), KorvelExport::wrapped(QString()),
                          QVariantMap(), KorvelExport::wrapped(QString("call"))})}})},
    };
    // The fallback date is local midnight of the current day, not the current time, to agree with
    // imported tasks having no due time.
    const QDateTime today = QDate::currentDate().startOfDay();
    // The failing cases show that nothing is converted or guessed. A bare attributes map is
    // ignored because its content must be in the wrapped form; "yes" does not count as done; the
    // number 12 does not become a title; a string in place of the tag list gives no tags; month 13
    // or a missing day discards the whole date.
    const Case cases[] = {
        {"every field",
         full,
         "Call Dana",
         "about the hall",
         4.5f,
         {"home", "call"},
         true,
         true,
         QDate(2024, 3, 10).startOfDay()},
        {"nothing at all", {}, "", "", 0, {}, false, false, today},
        {"attributes not wrapped",
         {{"attributes", QVariantMap{{"kZDProjectTodo_Subject", QString("Bare")}}}},
         "",
         "",
         0,
         {},
         false,
         false,
         today},
        {"values of the wrong kind",
         {{"done", QString("yes")},
          {"date", QVariantMap{{"year", 2024}, {"month", 13}, {"day", 1}}},
          {"attributes",
           wrappedMap({{"kZDProjectTodo_Subject", KorvelExport::wrapped(12)},
                       {"kZDProjectTodo_Tags", KorvelExport::wrapped(QString("x"))}})}},
         "",
         "",
         0,
         {},
         false,
         false,
         today},
        {"a date without its day",
         {{"date", QVariantMap{{"year", 2024}, {"month", 3}}}},
         "",
         "",
         0,
         {},
         false,
         false,
         today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto task = importOne(c.todo, target);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->title(), c.title);
        EXPECT_EQ(task->description(), c.notes);
        EXPECT_EQ(task->priority(), c.priority);
        EXPECT_EQ(task->tags(), c.tags);
        EXPECT_EQ(task->done(), c.done);
        EXPECT_EQ(task->noDueDate(), c.noDueDate);
        EXPECT_EQ(task->date(), c.date);
        EXPECT_FALSE(task->flagged());
        EXPECT_TRUE(task->noDueTime());
        EXPECT_EQ(task->ID(), 0u);
        EXPECT_EQ(task->categories(), QList<quint64>{42});
        EXPECT_TRUE(task->users().isEmpty());
    }
}

TEST(KorvelImportTest, ExportedTasksComeBackInOrderAndUnflagged)
{
    LaunchPlan plan;
    const KorvelExport::Package package = KorvelExport::package(*plan.category, plan.document);
    ZeltoCategory target(8);
    const QVariantList tasks = KorvelImport::taskDictionaries(package.project, target);
    ASSERT_EQ(tasks.size(), 3);
    QStringList titles;
    for (const QVariant& form : tasks) {
        const auto task = ZeltoTask::initFromDictionnary(toMap(form));
        titles.append(task->title());
        EXPECT_FALSE(task->flagged());
        // The hall was due at 00:02:05 and the flyers at 14:30, so the time of day is lost on the
        // way through the package; only the day survives.
        EXPECT_EQ(task->date().time(), QTime(0, 0));
    }
    EXPECT_EQ(titles, QStringList({"Book the hall", "Print flyers", "Send invitations"}));
    const auto first = ZeltoTask::initFromDictionnary(toMap(tasks[0]));
    EXPECT_EQ(first->date(), QDate(2024, 3, 10).startOfDay());
    EXPECT_EQ(first->priority(), 7.5f);
}

TEST(KorvelImportTest, UnexpectedContentImportsWhatItFinds)
{
    ZeltoCategory target(1);
    EXPECT_TRUE(KorvelImport::taskDictionaries({}, target).isEmpty());
    EXPECT_TRUE(KorvelImport::taskDictionaries(project({}), target).isEmpty());
    EXPECT_TRUE(
        KorvelImport::taskDictionaries({{"todoContainer", QString("todos")}}, target).isEmpty());
    EXPECT_EQ(KorvelImport::taskDictionaries(project({QString("not a todo"), 7}), target).size(),
              2);
}

TEST(KorvelPackageFilesTest, WritesBothFilesAndReadsTheProjectBack)
{
    LaunchPlan plan;
    const KorvelExport::Package package = KorvelExport::package(*plan.category, plan.document);
    QTemporaryDir dir;
    // The folder "nested" does not exist yet, so write has to create the parents as well as the
    // package folder.
    const QString folder = dir.filePath("nested/Launch plan.kvl");
    EXPECT_EQ(KorvelPackageFiles::write(folder, package.project, package.metadata), std::nullopt);
    // Hidden files are listed too, so a temporary file left behind by the writing would be
    // noticed. QDir sorts by name unless told otherwise, which puts metadata.xml first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"metadata.xml", "project.xml"}));
    // The maps are compared as a whole, so numbers, dates and nested lists must come back from the
    // XML equal to what was exported.
    EXPECT_EQ(KorvelPackageFiles::readProject(folder), package.project);
}

TEST(KorvelPackageFilesTest, WhatIsNoPackageReadsAsNone)
{
    QTemporaryDir dir;
    // Makes a package folder whose project.xml holds exactly these bytes, and returns its path.
    // The file is closed when the lambda returns, before readProject opens it.
    const auto withProject = [&](const char* name, const QByteArray& bytes) {
        const QString folder = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile file(folder + "/project.xml");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder;
    };
    EXPECT_EQ(KorvelPackageFiles::readProject(dir.filePath("missing.kvl")), std::nullopt);
    EXPECT_EQ(KorvelPackageFiles::readProject(withProject("text.kvl", "just some words")),
              std::nullopt);
    // This one is a well-formed property list, but its root is an array. Parsing succeeds; what
    // rules it out is that a project must be a dictionary.
    EXPECT_EQ(
        KorvelPackageFiles::readProject(withProject(
            "array.kvl", PropertyListCoder::serializeValueToXMLData(QVariantList{1}).value())),
        std::nullopt);
    // A package that is a plain file, not a folder.
    QFile plain(dir.filePath("plain.kvl"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(KorvelPackageFiles::readProject(plain.fileName()), std::nullopt);
}

TEST(KorvelPackageFilesTest, AFolderThatCannotBeMadeIsAnError)
{
    QTemporaryDir dir;
    // A plain file takes the place of the parent folder, so "taken/x.kvl" can't be created. Unlike
    // a folder without write permission, this also stops a user with full rights.
    QFile blocker(dir.filePath("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto error = KorvelPackageFiles::write(dir.filePath("taken/x.kvl"), {}, {});
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("taken/x.kvl"));
}

TEST(PackageFileNameTest, TitlesBecomeOnePlainName)
{
    // Each é takes two bytes in UTF-8, so this title has 300 characters but 600 bytes, and a limit
    // counted in characters would let too much through.
    const QString longTitle(300, u'é');
    struct Case
    {
        QString title;
        QString name;
    };
    // Separators and control characters each become a dash, and blanks and dots at the start go
    // away: "../../etc/passwd" turns into "..-..-etc-passwd" and then loses its first two dots. If
    // nothing is left, the name is "Untitled". The long title is cut to 125 é, since 250 bytes
    // plus 4 for ".kvl" make 254, and one more é would make 256.
    const Case cases[] = {
        {"Launch plan", "Launch plan.kvl"},
        {"../../etc/passwd", "-..-etc-passwd.kvl"},
        {"a/b", "a-b.kvl"},
        {"  .hidden  ", "hidden.kvl"},
        {"..", "Untitled.kvl"},
        {"", "Untitled.kvl"},
        {QStringLiteral("tab\there\nline"), "tab-here-line.kvl"},
        {longTitle, QString(125, u'é') + ".kvl"},
    };
    for (const Case& c : cases) {
        const QString name = PackageFileName::proposed(c.title, ".kvl");
        EXPECT_EQ(name, c.name) << c.title.toStdString();
        // Counted in bytes, since 255 bytes is the usual limit of file systems for one name.
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

} // namespace
