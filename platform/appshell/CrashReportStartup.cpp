/*
 * Puts the crash handlers in place before the reporter is built or sends anything, so both steps
 * are covered too.
 */
#include "CrashReportStartup.h"

#include "CrashReporter.h"

namespace CrashReportStartup {

std::unique_ptr<CrashReporter> start(const QString& reportsFolder, const QUrl& endpoint)
{
    CrashReporter::install(reportsFolder);
    auto reporter = std::make_unique<CrashReporter>(reportsFolder);
    reporter->submitPending(endpoint);
    return reporter;
}

} // namespace CrashReportStartup
