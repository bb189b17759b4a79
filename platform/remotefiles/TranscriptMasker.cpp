#include "TranscriptMasker.h"

QStringList TranscriptMasker::lines(const QByteArray& data, TranscriptType type) const
{
    // Masked as a whole first, so a password holding a line break is caught too.
    const QString text = type == TranscriptType::Received ? QString::fromUtf8(data)
                                                          : masked(QString::fromUtf8(data));
    QStringList result;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        result << maskedLine(std::move(line), type);
    }
    return result;
}

QString TranscriptMasker::maskedLine(QString line, TranscriptType type) const
{
    if (type == TranscriptType::Sent) {
        if (line.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
            return QStringLiteral("PASS ") + kMask;
        for (const QLatin1String header :
             {QLatin1String("Authorization:"), QLatin1String("Proxy-Authorization:")}) {
            if (line.startsWith(header, Qt::CaseInsensitive))
                return line.left(header.size()) + QLatin1Char(' ') + kMask;
        }
    }
    return line; // the password itself went with the whole block, when it was ours
}

QString TranscriptMasker::masked(const QString& text) const
{
    // Replacing an empty string would put the mask between all the characters of the text.
    if (m_password.isEmpty())
        return text;
    QString result = text;
    result.replace(m_password, kMask);
    return result;
}
