#pragma once

#include "CrashReportSubmitter.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

// POSTs a report as text/plain over HTTPS with certificate checks; a 2xx answer accepts it.
// Redirects are not followed: a collector that moved is asked again at the next launch.
class HttpsReportSubmitter : public CrashReportSubmitter
{
public:
    HttpsReportSubmitter();

    // Tests trust their own certificate authority through this.
    void setSslConfiguration(const QSslConfiguration& configuration);

    void submit(const QUrl& endpoint, const QString& reportName, const QByteArray& report,
                Completion done) override;

private:
    QNetworkAccessManager m_network;
    QSslConfiguration m_sslConfiguration = QSslConfiguration::defaultConfiguration();
};
