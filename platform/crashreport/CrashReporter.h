#pragma once

#include "CrashReportSubmitter.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

// The program's crash reports: handlers that write them at a fatal signal, and at the next
// launch the sending of those waiting to the collector whose address is a setting. No address
// is built in; without one the reports stay where they are. Thread: the one that made it.
class CrashReporter : public QObject
{
    Q_OBJECT

public:
    enum class SubmitStatus
    {
        Started,        // submissionFinished() follows
        NothingPending, // nothing to send
        NoEndpoint,     // no collector set: reports kept
        NotHttps,       // refused, reports kept: they hold addresses and paths of this machine
        Busy,           // a submission is still running
    };

    // See CrashSignalHandler::install; the program's name is the application's.
    static bool install(const QString& reportsFolder);

    // submitter: how reports travel, owned; none gives HTTPS through QtNetwork.
    explicit CrashReporter(const QString& reportsFolder,
                           std::unique_ptr<CrashReportSubmitter> submitter = nullptr,
                           QObject* parent = nullptr);
    ~CrashReporter() override;

    // Paths of the reports waiting, oldest name first.
    QStringList pendingReports() const;
    // Sends every waiting report; those accepted are deleted.
    SubmitStatus submitPending(const QUrl& endpoint);

signals:
    // Once per started submission; with a submitter that answers at once, before
    // submitPending() returns, so connect first.
    void submissionFinished(int accepted, int kept);

private:
    void reportDone(const QString& path, bool accepted);

    QString m_folder;
    std::unique_ptr<CrashReportSubmitter> m_submitter;
    int m_running = 0;
    int m_accepted = 0;
    int m_kept = 0;
};
