/*
 * Converts between tag lists and comma-separated text by the variant's type; both directions use
 * isList, which accepts either list type. Commas are not escaped, so the tag "a,b" returns as two
 * tags.
 */
#include "ZDTagArrayToNSStringForTokenFieldTransformer.h"

#include <QStringList>

#include <stdexcept>

namespace {

bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList;
}

} // namespace

QVariant ZDTagArrayToNSStringForTokenFieldTransformer::transformedValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (isList(value)) {
        QStringList parts;
        for (const QVariant& element : value.toList())
            parts.append(element.toString());
        return parts.join(QLatin1Char(','));
    }
    if (value.typeId() == QMetaType::QString)
        return value;
    return value.toString();
}

QVariant
ZDTagArrayToNSStringForTokenFieldTransformer::reverseTransformedValue(const QVariant& value)
{
    if (isList(value))
        return value;
    if (value.typeId() == QMetaType::QString)
        return value.toString().split(QLatin1Char(','));
    // An invalid variant ends here as well, although transformedValue answers it with none.
    throw std::invalid_argument("NSString value expected.");
}
