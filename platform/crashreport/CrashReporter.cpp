/*
 * Finds the crash reports left in a folder, hands their contents to the submitter and deletes
 * those accepted. submitPending() checks the endpoint and submits file by file; answers, and files
 * that cannot be opened, end in reportDone(), which emits submissionFinished() after the last.
 * m_running counts the results still due and holds off a second submission until it reaches zero.
 */
#include "CrashReporter.h"

#include "CrashReportLogging.h"
#include "CrashSignalHandler.h"
#include "HttpsReportSubmitter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CrashReporter::install(const QString& reportsFolder)
{
    return CrashSignalHandler::install(reportsFolder, QCoreApplication::applicationName());
}

CrashReporter::CrashReporter(const QString& reportsFolder,
                             std::unique_ptr<CrashReportSubmitter> submitter, QObject* parent)
    : QObject(parent), m_folder(reportsFolder),
      m_submitter(submitter ? std::move(submitter) : std::make_unique<HttpsReportSubmitter>())
{}

CrashReporter::~CrashReporter()
{
    // reset() clears the pointer before the submitter goes, so late completions see it gone.
    m_submitter.reset();
}

QStringList CrashReporter::pendingReports() const
{
    const QDir folder(m_folder);
    QStringList paths;
    const QStringList names =
        folder.entryList({u'*' + CrashSignalHandler::reportSuffix()}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        paths << folder.filePath(name);
    return paths;
}

CrashReporter::SubmitStatus CrashReporter::submitPending(const QUrl& endpoint)
{
    if (m_running > 0)
        return SubmitStatus::Busy;
    if (endpoint.isEmpty())
        return SubmitStatus::NoEndpoint;
    if (!endpoint.isValid() || endpoint.scheme() != QLatin1String("https") ||
        endpoint.host().isEmpty()) {
        qCWarning(lcCrashReport) << "Crash reports are sent over HTTPS only; they stay here.";
        return SubmitStatus::NotHttps;
    }
    const QStringList reports = pendingReports();
    if (reports.isEmpty())
        return SubmitStatus::NothingPending;

    // Set to the full count before the loop because a submitter may answer at once: with three
    // reports it goes 3, 2, 1, 0 and the signal comes once, whereas counting up inside the loop
    // could reach zero after the first.
    m_running = static_cast<int>(reports.size());
    m_accepted = 0;
    m_kept = 0;
    for (const QString& path : reports) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reportDone(path, false);
            continue;
        }
        m_submitter->submit(endpoint, QFileInfo(path).fileName(), file.readAll(),
                            [this, path](bool accepted) {
                                if (m_submitter)
                                    reportDone(path, accepted);
                            });
    }
    return SubmitStatus::Started;
}

void CrashReporter::reportDone(const QString& path, bool accepted)
{
    // A report that was accepted but could not be removed counts as kept, since it is still found
    // next time.
    if (accepted && QFile::remove(path))
        ++m_accepted;
    else
        ++m_kept;
    // The count is already zero when the signal goes out, so a slot that calls submitPending()
    // does not get Busy.
    if (--m_running == 0)
        emit submissionFinished(m_accepted, m_kept);
}
