#pragma once

#include "ProtocolConstants.h"
#include "ZeltoDocument.h"

#include <QVariantMap>

// A copy of the document as the copies of all members must agree on it: read back as a
// client reads it, with ended edit locks dropped (loading drops them the same way on every
// copy), so that only content counts.
inline QVariantMap comparableDocument(const QVariantMap& dictionary)
{
    QVariantMap result = ZeltoDocument::initFromDictionnary(dictionary)->toDictionnary();
    QVariantList tasks = result.value(QStringLiteral("tasks")).toList();
    for (QVariant& entry : tasks) {
        QVariantMap form = entry.toMap();
        QVariantMap attributes = form.value(QStringLiteral("attributes")).toMap();
        if (!attributes.value(kZeltoTaskEditedAttribute).toBool())
            attributes.remove(kZeltoTaskEditedAttribute);
        form.insert(QStringLiteral("attributes"), attributes);
        entry = form;
    }
    result.insert(QStringLiteral("tasks"), tasks);
    return result;
}
