#pragma once

#include <QDateTime>
#include <QVariant>
#include <QVariantMap>

class ZeltoCategory;
class ZeltoDocument;

// The two property lists of a Korvel project package made from one category of the local
// document: "project.xml" holds the todos, "metadata.xml" the summary Korvel lists packages by.
class KorvelExport
{
public:
    struct Package
    {
        QVariantMap project;
        QVariantMap metadata;
    };

    // The category's tasks in its task order; identifiers that resolve to no task are skipped.
    static Package package(const ZeltoCategory& category, const ZeltoDocument& document);

    // {"class": the value's run-time type name, "object": value}; an invalid value gives the
    // empty dictionary.
    static QVariantMap wrapped(const QVariant& value);
    // "year", "month", "day", "dayOfWeek" (Sunday 0 to Saturday 6) and "secondOfDay" of the
    // moment in the local time zone.
    static QVariantMap dateComponents(const QDateTime& date);
};
