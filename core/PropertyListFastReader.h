#pragma once

#include "PropertyListCoder.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// A reader straight over the UTF-8 bytes for the plain form of a property list, the one that
// PropertyListCoder and common writers produce. It checks everything it reads and only ever
// gives a value that PropertyListStrictReader would give for the same bytes; on anything it
// does not check in full (comments, CDATA, other DTDs, encodings or attributes, unusual
// syntax) it answers none, which says nothing about the document: the strict reader then
// decides. Internal to the coder; tests and the differential fuzzer use it directly.
class PropertyListFastReader
{
public:
    // Keeps a view of the bytes, which must outlive the reader.
    PropertyListFastReader(QByteArrayView data, const PropertyListCoder::Limits& limits);
    ~PropertyListFastReader();

    // The top-level value, or none: "not mine".
    std::optional<QVariant> readDocument();

private:
    struct Text
    {
        QByteArrayView bytes;
        bool ascii = true;
        // The bytes are the document's own (no reference or line end was rewritten).
        bool raw = true;
    };
    struct CachedKey;

    bool readProlog();
    std::optional<QVariant> readValue(int depth);
    std::optional<QVariant> readDict(int depth);
    std::optional<QVariant> readArray(int depth);
    std::optional<Text> leafText(QByteArrayView endTag);
    std::optional<Text> scanText();
    bool decodeText(const char* from, const char* to, bool* ascii);
    QString key(const Text& text);
    template <typename Parse> std::optional<QVariant> leaf(QByteArrayView endTag, Parse parse);

    bool take(QByteArrayView literal);
    void skipSpace();

    const char* p;
    const char* const end;
    const PropertyListCoder::Limits& limits;
    // Text with references or carriage returns, once resolved.
    QByteArray scratch;
    // The same few keys come back in every record; sharing their QString saves most of the
    // allocations of a large document.
    std::unique_ptr<CachedKey[]> keys;
};
