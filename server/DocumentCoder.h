#pragma once

#include "PropertyListFragment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>

#include <optional>
#include <vector>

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
    // The document for a place `nesting` containers deep as a value to write later, on any
    // thread (PropertyListCoder::serializeFragment of it gives code(document, nesting)): it
    // shares each record's kept coding and nothing else of the coder's or the document's, so
    // the document may change meanwhile. Costs a walk over the records, not their bytes.
    std::optional<QVariant> codeLater(const ZeltoDocument& document, int nesting);
    // The bytes of "document.xml" as pieces to write one after another: each task's kept
    // coding is a piece of its own, so the file is written without assembling a copy of it.
    // The pieces stay valid until the coder is used again or told of a change.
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

public:
    // The codings of one kind of record for one nesting: by key (identifier, or change stamp),
    // and in the document's order as of the last coding, so that a record still at its place,
    // with its key and not reported changed, is taken without a lookup, and the codings in
    // order are shared whole rather than copied one by one.
    struct Codings
    {
        QHash<quint64, PropertyListFragment> byKey;
        QList<QByteArray> inOrder;
        std::vector<const void*> records;
        std::vector<quint64> keys;
        // Reported changed since the last coding (tasks).
        QSet<quint64> changed;
    };

private:
    struct Kept
    {
        Codings categories;
        Codings tasks;
        Codings users;
        Codings tags;
        Codings comments;
    };
    Kept m_kept[2];
    // Where the file's bytes between the tasks are written, kept from save to save.
    QByteArray m_fileBuffer;
};
