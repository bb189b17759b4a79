#include "StoredValueBounds.h"

#include "PropertyListCoder.h"

namespace StoredValueBounds {

namespace {

constexpr qint64 kPerDictionary = 1024;
constexpr qint64 kPerValue = 256;

void countValues(const QVariant& value, qint64& dictionaries, qint64& values)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        ++dictionaries;
        const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            countValues(it.value(), dictionaries, values);
        return;
    }
    ++values;
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : *static_cast<const QVariantList*>(value.constData()))
            countValues(entry, dictionaries, values);
    }
}

} // namespace

qint64 growthBound(qint64 bodyBytes, const QVariant& body)
{
    qint64 dictionaries = 0;
    qint64 values = 0;
    countValues(body, dictionaries, values);
    return 2 * bodyBytes + kPerDictionary * (dictionaries + 1) + kPerValue * values;
}

bool admits(qint64 storedBytes, qint64 growth, qint64 maxStoredBytes)
{
    return storedBytes + growth <= maxStoredBytes;
}

Body decode(const QByteArray& bytes)
{
    Body body;
    if (bytes.isEmpty())
        return body;
    PropertyListCoder::Limits limits;
    limits.maxDepth = kMaxBodyDepth;
    body.dictionary = PropertyListCoder::dictionnaryFromXMLData(bytes, limits);
    // Only a refusal is read again: with the readers' own limits, to tell a body that is too
    // deep from one that is no property list at all.
    if (!body.dictionary)
        body.tooDeep = PropertyListCoder::dictionnaryFromXMLData(bytes).has_value();
    return body;
}

} // namespace StoredValueBounds
