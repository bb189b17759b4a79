/*
 * Writes task identifiers as a property-list array for a drag and reads such an array back.
 * Decoding checks only the outer type; the elements are left to the caller.
 */
#include "TaskPasteboard.h"

#include "PropertyListCoder.h"

namespace TaskPasteboard {

QByteArray encode(const QList<quint64>& identifiers)
{
    QVariantList values;
    for (quint64 identifier : identifiers)
        values.append(identifier);
    // A failed serialization gives empty bytes.
    return PropertyListCoder::serializeValueToXMLData(values).value_or(QByteArray());
}

std::optional<QVariantList> decode(const QByteArray& bytes)
{
    const std::optional<QVariant> value =
        PropertyListCoder::valueFromXMLData(bytes, PropertyListCoder::Limits{});
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value->toList();
}

} // namespace TaskPasteboard
