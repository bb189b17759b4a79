#pragma once

#include "PropertyListFragment.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <optional>

class ZeltoDocument;

// Codes the shared document as a property list, keeping each record's coding until the record
// changes: a command changes one or a few records, so a save or a login answer codes those and
// copies the rest. Whoever changes a task says so (taskChanged, allChanged); categories,
// members and tags carry change stamps instead. With `verify` every coding is checked against
// a fresh one, which the tests turn on to catch a change nobody reported. Main thread.
class DocumentCoder
{
public:
    explicit DocumentCoder(bool verify = false) : m_verify(verify) {}

    // The document for a place `nesting` containers deep (0: "document.xml", 1: a login
    // answer), 0 or 1; none when it holds a value a property list cannot carry.
    std::optional<PropertyListFragment> code(const ZeltoDocument& document, int nesting);
    // code(document, nesting) as pieces to join one after another: each record's kept coding
    // is a piece of its own, and the pieces share nothing else with the coder, so they may be
    // joined on another thread while the document changes.
    std::optional<QList<QByteArray>> codePieces(const ZeltoDocument& document, int nesting);
    // The bytes of "document.xml" as pieces to write one after another: each task's kept
    // coding is a piece of its own, so the file is written without assembling a copy of it.
    // The pieces stay valid until the next call.
    std::optional<QList<QByteArray>> codeFile(const ZeltoDocument& document);

    void taskChanged(quint64 identifier);
    void allChanged();

    // Codings found out of date by the check (always 0 without it).
    int staleCodings() const { return m_staleCodings; }

private:
    // The document's dictionary with each task as its kept (or new) coding for that nesting.
    std::optional<QVariantMap> dictionaryOf(const ZeltoDocument& document, int nesting);
    // Counts and logs a coding found out of date; false then.
    bool checked(bool same);

    bool m_verify;
    int m_staleCodings = 0;
    // The codings for one nesting: tasks and comments by identifier, the others by stamp.
    struct Kept
    {
        QHash<quint64, PropertyListFragment> categories;
        QHash<quint64, PropertyListFragment> tasks;
        QHash<quint64, PropertyListFragment> users;
        QHash<quint64, PropertyListFragment> tags;
        QHash<quint64, PropertyListFragment> comments;
    };
    Kept m_kept[2];
    // Where the file's bytes between the tasks are written, kept from save to save.
    QByteArray m_fileBuffer;
};
