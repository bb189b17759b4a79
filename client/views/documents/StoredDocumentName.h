#pragma once

#include <QString>

// How a stored document's name is shown: the part after the first "_", a ".zip" name as the
// zipped folder it is, without its last extension, with the type its icon comes from.
struct StoredDocumentName
{
    // The part after the first "_" (the whole name when there is none): the download name.
    QString displayName;
    // Shown without its last extension.
    QString shownName;
    // The extension, as written; for a ".zip" name the extension of what remains, maybe empty.
    QString type;
    bool zipped = false;
    // png and jpg, in any case.
    bool showPreviewButton = false;

    static StoredDocumentName fromStoredName(const QString& storedName);
};
