#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// What may be attached to a task and how it is stored: the size limit, the stored name, the
// drops the document list takes, and what a stored name says about its file.
class DocumentAttachmentRules
{
public:
    static constexpr qint64 kMaxItemBytes = 10 * 1024 * 1024;
    static constexpr int kMaxDocuments = 10;

    // A file's size; for a folder the sum of all regular files below it, at any depth.
    // Links are not followed into folders, so a link loop cannot hang the count.
    static qint64 itemSize(const QString& path);
    static bool fitsLimit(qint64 size) { return size <= kMaxItemBytes; }
    // The add button is enabled only below the document limit.
    static bool mayAddMore(qsizetype documentCount) { return documentCount < kMaxDocuments; }

    // "<UUID>_<last component>", the UUID upper case; a folder's name gets ".zip".
    static QString storedName(const QUuid& uuid, const QString& itemPath, bool folder);
    // The local item of a drop: exactly one local file or folder, else none.
    static std::optional<QString> droppedItem(const QList<QUrl>& urls);

    // Both as StoredDocumentName reads the name, the one rule for what a name says.
    static bool isZippedFolder(const QString& storedName);
    // The extension the unzipped bundle's top entries carry: of the name without ".zip"
    // ("" for a plain folder).
    static QString bundleExtension(const QString& storedName);
    // A PNG or JPEG by its shown name's extension, compared in lower case.
    static bool isPreviewable(const QString& storedName);

    // The alerts, in the user's words.
    static const QString kTooBigTitle;
    static const QString kTooBigText; // "%@" is the file's name
    static const QString kUploadErrorTitle;
    static const QString kUploadErrorText;
    static const QString kDownloadErrorTitle;
    static const QString kDownloadErrorText;
    // The informative text with its "%@" filled.
    static QString filled(const QString& text, const QString& value);
};
