#pragma once

#include "PropertyListCoder.h"

#include <QByteArray>
#include <QVariant>
#include <QXmlStreamReader>

#include <optional>

// The reader that decides, on QXmlStreamReader: every document that PropertyListCoder accepts
// is one this reader accepts, with the value it gives. Internal to the coder; tests and the
// differential fuzzer use it directly to check PropertyListFastReader against it.
class PropertyListStrictReader
{
public:
    // Keeps references to both arguments, which must outlive the reader.
    PropertyListStrictReader(const QByteArray& data, const PropertyListCoder::Limits& limits);

    // The top-level value, or none when the bytes are not a well-formed property list within
    // the depth limit (the caller bounds the size).
    std::optional<QVariant> readDocument();

private:
    bool readProlog();
    bool nextElement();
    bool atEndTag() const;
    std::optional<QString> leafText();
    std::optional<QVariant> readValue(int depth);
    template <typename Parse> std::optional<QVariant> leaf(Parse parse, bool trim);
    std::optional<QVariant> readDict(int depth);
    std::optional<QVariant> readArray(int depth);

    QXmlStreamReader xml;
    const PropertyListCoder::Limits& limits;
};
