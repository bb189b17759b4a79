#pragma once

#include "PropertyListFragment.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

// Writes the XML property list of a dictionary straight into bytes, in the form that
// QXmlStreamWriter gave with auto-formatting and tab indents: PropertyListCoder's written form,
// byte for byte. Internal to the coder.
class PropertyListWriter
{
public:
    // The document, or none when a value cannot be carried (see PropertyListCoder).
    static std::optional<QByteArray> document(const QVariantMap& dictionary);
    // Any top-level value the coder writes.
    static std::optional<QByteArray> document(const QVariant& value);
    // The document of the value as pieces whose concatenation is document(value): each
    // fragment it holds is a piece of its own that points into the fragment's bytes (neither
    // copied nor shared: a document of many thousand fragments would otherwise touch each
    // fragment's count twice more), so a large document made mostly of fragments is written
    // out without one contiguous copy of it. The bytes between fragments are written into
    // `buffer`, which the caller keeps for the next document (no allocation, no new pages).
    // The pieces stay valid while the fragments' bytes live and until the buffer is used or
    // changed again.
    static std::optional<QList<QByteArray>> documentPieces(const QVariant& value,
                                                           QByteArray& buffer);
    // The value as written inside `nesting` containers, for a later document to copy.
    static std::optional<PropertyListFragment> fragment(const QVariant& value, int nesting);

private:
    PropertyListWriter() = default;

    void startDocument();
    QByteArray finishDocument();

    // Room for at least that many bytes at the end; the buffer grows geometrically.
    char* room(qsizetype bytes)
    {
        if (used + bytes > out.size()) [[unlikely]]
            grow(bytes);
        return base + used;
    }
    void grow(qsizetype bytes);
    void advanceTo(char* end) { used = end - base; }
    void append(QByteArrayView bytes);
    void startLine(int depth, QByteArrayView tag);

    bool text(QStringView text);
    bool textElement(int depth, QByteArrayView start, QByteArrayView end, QStringView value);
    template <typename Map> bool map(const Map& map, int depth);
    template <typename List> bool list(const List& list, int depth);
    template <typename List> bool element(const List& list, qsizetype index, int depth);
    // Long arrays (a document's tasks) are written in parts on several threads at once, each
    // into a writer of its own, and joined in order.
    template <typename List> bool elementsInParallel(const List& list, int depth);
    static constexpr qsizetype kParallelElements = 4096;
    template <typename Integer> void integer(int depth, Integer value);
    void real(int depth, double value);
    bool date(int depth, const QDateTime& value);
    void data(int depth, const QByteArray& bytes);
    bool value(const QVariant& value, int depth);

    // Appends fragment bytes: copied, or as a piece of their own.
    void fragmentBytes(const QByteArray& bytes);
    bool fragmentArray(const PropertyListFragmentArray& array, int depth);

    struct Piece
    {
        qsizetype offset = 0; // into out, when `fragment` is null
        qsizetype length = 0;
        const char* fragment = nullptr; // a fragment's bytes, as they stand
    };

    QByteArray out;
    // Set while writing pieces: the spans of out between fragments, and the fragments.
    std::vector<Piece>* pieces = nullptr;
    qsizetype pieceStart = 0;
    // out.data(), kept so that writes skip the detach check.
    char* base = nullptr;
    qsizetype used = 0;
};
