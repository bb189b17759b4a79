#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// Sends one crash report to a collector. Tests give the reporter one of their own.
class CrashReportSubmitter
{
public:
    // accepted: the collector took the report, so it may be deleted here.
    using Completion = std::function<void(bool accepted)>;

    virtual ~CrashReportSubmitter() = default;
    // done runs exactly once, on the caller's thread, at once or later; not after the
    // submitter is gone.
    virtual void submit(const QUrl& endpoint, const QString& reportName, const QByteArray& report,
                        Completion done) = 0;
};
