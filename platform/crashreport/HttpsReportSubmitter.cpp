/*
 * Posts one report per call and turns the server's reply into a single accepted or refused answer.
 * submit() refuses other schemes at once; otherwise the answer comes when the reply finishes, on
 * success, error or timeout alike.
 */
#include "HttpsReportSubmitter.h"

#include "CrashReportLogging.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kTimeoutMs = 30000;

} // namespace

HttpsReportSubmitter::HttpsReportSubmitter()
{
    // A redirect thus finishes with its own 3xx status, which fails the 2xx test in submit().
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void HttpsReportSubmitter::setSslConfiguration(const QSslConfiguration& configuration)
{
    m_sslConfiguration = configuration;
}

void HttpsReportSubmitter::submit(const QUrl& endpoint, const QString& reportName,
                                  const QByteArray& report, Completion done)
{
    if (endpoint.scheme() != QLatin1String("https")) {
        done(false);
        return;
    }
    QNetworkRequest request(endpoint);
    request.setSslConfiguration(m_sslConfiguration);
    // Without a time limit a stalled server could keep the completion, and with it the caller's
    // submission, waiting.
    request.setTransferTimeout(kTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/plain; charset=utf-8"));
    request.setRawHeader(QByteArrayLiteral("Content-Disposition"),
                         QByteArrayLiteral("attachment; filename=\"") + reportName.toUtf8() + '"');
    QNetworkReply* reply = m_network.post(request, report);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, reportName, done] {
        // The reply is still emitting finished(), so it is deleted later from the event loop.
        reply->deleteLater();
        // Without an HTTP answer, as when the connection fails, this is 0 and the log shows the
        // error text instead.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool accepted =
            reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (!accepted)
            qCInfo(lcCrashReport).noquote()
                << QStringLiteral("The crash report %1 was not taken (%2); it stays for later.")
                       .arg(reportName, status ? QString::number(status) : reply->errorString());
        done(accepted);
    });
}
