/*
 * Walks two values side by side and returns a text for the first place where they differ, or an
 * empty string when there is none. Maps and lists are taken entry by entry through recursion,
 * which extends the path; everything else is compared directly.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

// The first path where two values differ, for a readable failure.
inline QString firstDifference(const QVariant& left, const QVariant& right,
                               const QString& path = {})
{
    if (left.typeId() == QMetaType::QVariantMap && right.typeId() == QMetaType::QVariantMap) {
        const QVariantMap l = left.toMap();
        const QVariantMap r = right.toMap();
        QStringList keys = l.keys() + r.keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            // A key missing on one side is compared as an invalid value: {a: 1} against an empty
            // map gives "/a: 1 against ".
            const QString found = firstDifference(l.value(key), r.value(key), path + "/" + key);
            if (!found.isEmpty())
                return found;
        }
        return {};
    }
    if (left.typeId() == QMetaType::QVariantList && right.typeId() == QMetaType::QVariantList) {
        const QVariantList l = left.toList();
        const QVariantList r = right.toList();
        for (qsizetype n = 0; n < std::min(l.size(), r.size()); ++n) {
            const QString found = firstDifference(l[n], r[n], path + QStringLiteral("[%1]").arg(n));
            if (!found.isEmpty())
                return found;
        }
        // Lengths come last, so a differing entry in the common part is reported first.
        if (l.size() != r.size())
            return path + QStringLiteral(": %1 entries against %2").arg(l.size()).arg(r.size());
        return {};
    }
    if (left == right)
        return {};
    return path + QStringLiteral(": ") + left.toString() + QStringLiteral(" against ") +
           right.toString();
}
