/*
 * Works out how much of a download is done, from the bytes received and a total. The total comes
 * from the progress report or, failing that, from the last size read out of the transcript.
 */
#include "DownloadProgress.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

std::optional<qint64> DownloadProgress::sizeFromTranscriptLine(const QString& line)
{
    static const QRegularExpression separators(QStringLiteral("[ \t]+"));
    const QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 2 || parts[0] != QLatin1String("213"))
        return std::nullopt;
    bool ok = false;
    // Text that is not a whole number, or one too large for 64 bits, clears ok.
    const qint64 size = parts[1].toLongLong(&ok);
    if (!ok || size < 0)
        return std::nullopt;
    return size;
}

std::optional<double> DownloadProgress::fraction(qint64 received, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    return std::clamp(double(std::max<qint64>(received, 0)) / double(total), 0.0, 1.0);
}

void DownloadProgress::readTranscriptLine(const QString& line)
{
    if (const auto size = sizeFromTranscriptLine(line))
        m_announced = *size;
}

std::optional<double> DownloadProgress::fractionFor(qint64 received, qint64 totalExpected) const
{
    // After the line "213 2048", a report of 512 bytes without a total gives 0.25. With no size
    // announced the total is 0 and the result is none.
    return fraction(received, totalExpected > 0 ? totalExpected : m_announced.load());
}
