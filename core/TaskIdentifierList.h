#pragma once

#include <QList>
#include <QVariant>

// The task lists of categories, members and tags read from their dictionary form.
namespace TaskIdentifierList {

// Identifiers equal to 0 name no task; categories and members drop them on reading.
QList<quint64> readDroppingZero(const QVariant& value);

} // namespace TaskIdentifierList
