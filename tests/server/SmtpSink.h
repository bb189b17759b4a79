#pragma once

#include "PeerProcess.h"

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <optional>

// smtp_sink.py on 127.0.0.1: a relay that keeps every message it takes as one JSON file.
class SmtpSink
{
public:
    // Certificate and key files (PEM) for STARTTLS; none: the relay offers no TLS.
    struct Tls
    {
        QString certificate;
        QString key;
    };
    // None when it listens, else why not. With a user, the relay wants that login; with TLS,
    // it takes mail only after STARTTLS.
    std::optional<QString> start(const QString& user = {}, const QString& password = {},
                                 const Tls& tls = {});
    // A self-signed certificate for 127.0.0.1 (its own authority) with its key, written into
    // `folder` by openssl; none when openssl is missing.
    static std::optional<Tls> makeCertificate(const QString& folder);
    quint16 port() const { return m_port; }

    // The messages taken so far, in arrival order (see smtp_sink.py for the keys).
    QList<QJsonObject> mails() const;
    // Runs the event loop until at least `count` messages came.
    bool waitForMails(int count, int timeoutMs = 10000) const;

private:
    QTemporaryDir m_dir;
    PeerProcess m_process;
    quint16 m_port = 0;
};
