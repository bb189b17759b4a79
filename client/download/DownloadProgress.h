#pragma once

#include <QString>

#include <atomic>
#include <optional>

// How far a download has come, for a progress bar. FTP reports no total with its progress;
// its size comes as the "213 <size>" reply to the size query in the transcript. Lines and
// progress may come from any thread.
class DownloadProgress
{
public:
    // The size a transcript line announces: exactly two parts separated by spaces or tabs,
    // the first 213, the second a whole number. None for any other line.
    static std::optional<qint64> sizeFromTranscriptLine(const QString& line);
    // received / total between 0 and 1; none while the total is unknown or 0 (an empty file,
    // SFTP that tells none), so nothing is ever divided by zero.
    static std::optional<double> fraction(qint64 received, qint64 total);

    // Keeps the last size announced.
    void readTranscriptLine(const QString& line);
    qint64 announcedSize() const { return m_announced.load(); }
    // The fraction for a progress report: its own total when it gives one, else the size
    // the transcript announced.
    std::optional<double> fractionFor(qint64 received, qint64 totalExpected) const;

private:
    std::atomic<qint64> m_announced{0};
};
