#pragma once

#include "TranscriptType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Turns what curl reports of a conversation into transcript lines that hold none of the
// client's secrets: in what the client sends, "PASS" commands and authorisation headers are
// masked and the password is replaced wherever else it shows up; curl's own text has the
// password replaced too. What the server sends is kept as it came: its replies (a file's size
// among them) are read from the transcript, and they hold no secret of the client's.
class TranscriptMasker
{
public:
    static inline const QString kMask = QStringLiteral("####");

    // The password of the attempt under way; empty when there is none.
    void setPassword(const QString& password) { m_password = password; }
    void clear() { m_password.clear(); }

    // Lines of one block of curl output, CR LF trimmed, empty lines dropped.
    QStringList lines(const QByteArray& data, TranscriptType type) const;
    // Any text that may have seen the password, such as curl's error message.
    QString masked(const QString& text) const;

private:
    QString maskedLine(QString line, TranscriptType type) const;

    QString m_password;
};
