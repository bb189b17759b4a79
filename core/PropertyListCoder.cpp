/*
 * Single entry point for writing and reading XML property lists. Writing goes straight to
 * PropertyListWriter. Reading passes through valueFromXMLData, which checks the size and tries two
 * readers in turn; the dictionary overloads add only a check of the root's type.
 */
#include "PropertyListCoder.h"

#include "PropertyListFastReader.h"
#include "PropertyListStrictReader.h"
#include "PropertyListWriter.h"

std::optional<QByteArray> PropertyListCoder::serializeToXMLData(const QVariantMap& dictionary)
{
    return PropertyListWriter::document(dictionary);
}

std::optional<QByteArray> PropertyListCoder::serializeValueToXMLData(const QVariant& value)
{
    return PropertyListWriter::document(value);
}

std::optional<PropertyListFragment> PropertyListCoder::serializeFragment(const QVariant& value,
                                                                         int nesting)
{
    return PropertyListWriter::fragment(value, nesting);
}

std::optional<QList<QByteArray>> PropertyListCoder::serializeDocumentPieces(const QVariant& value,
                                                                            QByteArray& buffer)
{
    return PropertyListWriter::documentPieces(value, buffer);
}

std::optional<QByteArray>
PropertyListCoder::serializeFragmentDocument(const PropertyListFragment& value)
{
    // Wrapping the fragment in a QVariant lets it go through the same document writer as an
    // ordinary value.
    return PropertyListWriter::document(QVariant::fromValue(value));
}

std::optional<QVariant> PropertyListCoder::valueFromXMLData(const QByteArray& data,
                                                            const Limits& limits)
{
    // Checked before either reader starts; data of exactly maxBytes is still accepted.
    if (data.isEmpty() || data.size() > limits.maxBytes)
        return std::nullopt;
    // The fast reader takes the plain form, our own included, several times faster; what it
    // leaves (it never refuses) is decided by the strict reader, so both accept the same
    // documents with the same values.
    if (std::optional<QVariant> value = PropertyListFastReader(data, limits).readDocument())
        return value;
    // Starts again from the first byte with the same limits, and its answer is final: none here
    // means the document is refused.
    return PropertyListStrictReader(data, limits).readDocument();
}

std::optional<QVariantMap> PropertyListCoder::dictionnaryFromXMLData(const QByteArray& data,
                                                                     const Limits& limits)
{
    std::optional<QVariant> value = valueFromXMLData(data, limits);
    // Without the type check, a document whose root is a string would pass for an empty
    // dictionary, since toMap() gives an empty map for it.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

std::optional<QVariantMap> PropertyListCoder::dictionnaryFromXMLData(const QByteArray& data)
{
    return dictionnaryFromXMLData(data, Limits());
}
