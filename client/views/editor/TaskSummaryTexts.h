#pragma once

#include <QDateTime>
#include <QString>

class ZeltoDocument;
class ZeltoTask;

// The display texts of a task's summary; unknown identifiers are left out.
namespace TaskSummaryTexts {

QString categoryString(const ZeltoDocument& document, const ZeltoTask& task);
QString delegateString(const ZeltoDocument& document, const ZeltoTask& task);
QString tagsString(const ZeltoTask& task);
// By fixed bands of seconds around today 00:00 of `now`.
QString dueString(const ZeltoTask& task, const QDateTime& now);
// "%@ by %@" with the date under `dateKey` and the member under `userKey`; "" without date.
QString historyLine(const ZeltoDocument& document, const ZeltoTask& task, const QString& dateKey,
                    const QString& userKey);

} // namespace TaskSummaryTexts
