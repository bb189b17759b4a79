#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class CrashReporter;

// The first thing a program does at launch, so that a crash anywhere after leaves a report:
// installs the handlers writing into `reportsFolder`, then sends the reports waiting there to
// the collector `endpoint` names (none by default: they are kept). The reporter returned must
// live while its submission runs.
namespace CrashReportStartup {

std::unique_ptr<CrashReporter> start(const QString& reportsFolder, const QUrl& endpoint);

} // namespace CrashReportStartup
