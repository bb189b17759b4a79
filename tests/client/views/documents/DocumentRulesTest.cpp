/*
 * Checks the rules for attaching documents, with real files in temporary folders where size or
 * existence matters and plain strings elsewhere. The stored name links several of them: it is
 * built from an id, the file's name and a mark for folders, and later read back for its type. The
 * last test follows which uploads belong to the running edit.
 */
#include "DocumentAttachmentRules.h"
#include "DocumentsAddedInEdit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The rules of attached documents: sizes against the limit, stored names, drops, and what a
// stored name says about its file.

namespace {

// A file of the size without its bytes on disk.
void makeSparse(const QString& path, qint64 size)
{
    // Makes the sub-folders on the way, so a name such as "s/t/b" works. A failed assertion below
    // leaves just this helper; the calling test goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(size));
}

} // namespace

TEST(DocumentAttachmentRules, SizesAgainstTheLimit)
{
    // 10 * 1024 * 1024 bytes. The limit itself still fits; one byte more does not.
    const qint64 limit = 10485760;
    struct Case
    {
        const char* what;
        QList<std::pair<QString, qint64>> files; // below the item; "" is the item itself
        bool folder;
        qint64 size;
        bool fits;
    };
    const QList<Case> cases{
        {"file at the limit", {{"", limit}}, false, limit, true},
        {"file one byte over", {{"", limit + 1}}, false, limit + 1, false},
        {"empty file", {{"", 0}}, false, 0, true},
        {"folder at the limit", {{"a", limit - 10}, {"s/t/b", 10}}, true, limit, true},
        {"folder over in a sub-folder", {{"a", limit}, {"s/t/b", 1}}, true, limit + 1, false},
        {"hidden files count", {{".hidden", limit + 1}}, true, limit + 1, false},
        {"empty folder", {}, true, 0, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that files of an earlier one are not counted.
        QTemporaryDir dir;
        const QString item = dir.filePath(QStringLiteral("Item"));
        // Made explicitly because the empty folder has no files whose creation would bring it into
        // being.
        if (c.folder)
            QDir().mkpath(item);
        for (const auto& [name, size] : c.files)
            makeSparse(name.isEmpty() ? item : item + QLatin1Char('/') + name, size);
        const qint64 size = DocumentAttachmentRules::itemSize(item);
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(DocumentAttachmentRules::fitsLimit(size), c.fits) << c.what;
    }
}

TEST(DocumentAttachmentRules, AFolderLinkLoopIsCountedOnce)
{
    QTemporaryDir dir;
    const QString item = dir.filePath(QStringLiteral("Item"));
    makeSparse(item + QStringLiteral("/a"), 5);
    // The link leads back to the folder that holds it. Following it blindly would count "a" again
    // at each level, so a size of 5 shows that the folder was entered once.
    ASSERT_TRUE(QFile::link(item, item + QStringLiteral("/loop")));
    EXPECT_EQ(DocumentAttachmentRules::itemSize(item), 5);
}

TEST(DocumentAttachmentRules, StoredNames)
{
    const QUuid uuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    struct Case
    {
        QString path;
        bool folder;
        QString stored;
    };
    // The id is written in capitals without its braces, then an underscore and the last part of
    // the path. A folder gets ".zip" added even if its name already has a dot.
    const QList<Case> cases{
        {"/home/ann/Report.pdf", false, "0F8FAD5B-D9CB-469F-A165-70867728950E_Report.pdf"},
        {"/home/ann/My_Plans", true, "0F8FAD5B-D9CB-469F-A165-70867728950E_My_Plans.zip"},
        {"/home/ann/Doc.pages", true, "0F8FAD5B-D9CB-469F-A165-70867728950E_Doc.pages.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentAttachmentRules::storedName(uuid, c.path, c.folder), c.stored)
            << qPrintable(c.path);
    const QString fresh = DocumentAttachmentRules::storedName(QUuid::createUuid(), "a", false);
    // 36 characters of id and the two of "_a". A random id is used here to show that the capitals
    // do not depend on the fixed one above.
    EXPECT_EQ(fresh.size(), 36 + 2);
    EXPECT_EQ(fresh, fresh.left(36).toUpper() + QStringLiteral("_a"));
}

TEST(DocumentAttachmentRules, WhatAStoredNameSays)
{
    struct Case
    {
        QString stored;
        bool zipped;
        QString extension;
        bool previewable;
    };
    // "U" takes the place of the id. The extension keeps its case, but "JPG" is still previewable.
    // For a zipped folder ".zip" is taken off first, so "U_photo.jpg.zip" has the type "jpg", and
    // it is not previewable because it is a folder.
    const QList<Case> cases{
        {"U_Photo.JPG", false, "JPG", true},
        {"U_shot.png", false, "png", true},
        {"U_anim.gif", false, "gif", false},
        {"U_photo.jpg.zip", true, "jpg", false},
        {"U_Plans.zip", true, "", false},
        {"U_Doc.pages.zip", true, "pages", false},
        {"U_my_file.png", false, "png", true},
        {"nounderscore.png", false, "png", true},
        // Path rules: a leading dot starts a name, not an extension. A file named ".zip" is
        // no folder (a folder's name is never empty), a zipped ".hidden" folder has no type.
        {"U_.zip", false, "", false},
        {"U_.hidden.zip", true, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocumentAttachmentRules::isZippedFolder(c.stored), c.zipped)
            << qPrintable(c.stored);
        EXPECT_EQ(DocumentAttachmentRules::bundleExtension(c.stored), c.extension)
            << qPrintable(c.stored);
        EXPECT_EQ(DocumentAttachmentRules::isPreviewable(c.stored), c.previewable)
            << qPrintable(c.stored);
    }
}

TEST(DocumentAttachmentRules, DropsOfExactlyOneLocalItem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    makeSparse(file, 1);
    const QUrl one = QUrl::fromLocalFile(file);
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    EXPECT_EQ(DocumentAttachmentRules::droppedItem({one}), file);
    EXPECT_EQ(DocumentAttachmentRules::droppedItem({folder}), dir.path());
    EXPECT_FALSE(DocumentAttachmentRules::droppedItem({}));
    // Both items are accepted alone, so it is their number that rules the drop out.
    EXPECT_FALSE(DocumentAttachmentRules::droppedItem({one, folder}));
    EXPECT_FALSE(DocumentAttachmentRules::droppedItem({QUrl("https://example.org/a")}));
    // A local path is not enough: the file must exist.
    EXPECT_FALSE(DocumentAttachmentRules::droppedItem({QUrl::fromLocalFile(file + "-gone")}));
}

TEST(DocumentAttachmentRules, AddButtonBelowTenDocuments)
{
    EXPECT_TRUE(DocumentAttachmentRules::mayAddMore(0));
    EXPECT_TRUE(DocumentAttachmentRules::mayAddMore(9));
    EXPECT_FALSE(DocumentAttachmentRules::mayAddMore(10));
    // Beyond ten the answer stays no, so the rule is "fewer than ten" and not "other than ten".
    EXPECT_FALSE(DocumentAttachmentRules::mayAddMore(11));
}

TEST(DocumentsAddedInEdit, OnlyThisEditsUploadsAreDeleted)
{
    // documentRemoved tells whether the removed document's upload is to be deleted. It says yes
    // for a name whose upload started in this edit and did not fail, and it forgets the name in
    // doing so, which is why asking twice for "U1_new" gives yes and then no.
    DocumentsAddedInEdit added;
    added.uploadStarted("U1_new");
    added.uploadStarted("U2_failed");
    added.uploadFailed("U2_failed");
    EXPECT_FALSE(added.documentRemoved("U0_earlier"));
    EXPECT_FALSE(added.documentRemoved("U2_failed"));
    EXPECT_TRUE(added.documentRemoved("U1_new"));
    EXPECT_FALSE(added.documentRemoved("U1_new")) << "deleted once";
    added.uploadStarted("U3_new");
    added.clear();
    EXPECT_FALSE(added.documentRemoved("U3_new")) << "a new edit forgets the old one's uploads";
}
