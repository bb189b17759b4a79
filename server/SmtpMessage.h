#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One plain-text mail as it goes over the wire: the header lines and a single text/plain part
// in UTF-8 with 8bit transfer encoding, every line ended by CR LF; a body with a line longer
// than the 998 octets a mail line may hold goes quoted-printable instead. Pure.
struct SmtpMessage
{
    QString from;
    QString to;
    QString subject;
    QString body;

    // CR and LF leave the subject (a title cannot make a header line), a subject that is not
    // printable ASCII goes as RFC 2047 encoded words, and the body's line ends become CR LF.
    QByteArray compose(const QDateTime& date) const;

    // True when an address can go into a header and an SMTP command as it is: no control
    // character, no angle bracket.
    static bool isSafeAddress(const QString& address);
    // The subject's header value, folded when it is long.
    static QByteArray encodedSubject(const QString& subject);
};
