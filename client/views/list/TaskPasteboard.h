#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// Tasks dragged from the task list travel under this type as an XML property-list array of
// their identifiers, in row order.
inline const QString kZeltoTaskDraggedType = QStringLiteral("ZeltoTaskDraggedType");

namespace TaskPasteboard {

QByteArray encode(const QList<quint64>& identifiers);
// The array, or none when the bytes hold no property-list array.
std::optional<QVariantList> decode(const QByteArray& bytes);

} // namespace TaskPasteboard
