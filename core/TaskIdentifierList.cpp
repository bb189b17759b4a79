/*
 * Reads a task list and strips identifiers equal to 0, keeping the others in order.
 */
#include "TaskIdentifierList.h"

#include "DictionaryValues.h"

namespace TaskIdentifierList {

QList<quint64> readDroppingZero(const QVariant& value)
{
    QList<quint64> identifiers = DictionaryValues::toUInt64List(value);
    identifiers.removeAll(0);
    return identifiers;
}

} // namespace TaskIdentifierList
