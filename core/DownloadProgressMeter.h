#pragma once

#include <QString>

#include <optional>

// Follows a download's chunks: the fraction received for the progress bar and, at most every
// half second, the text line "%@ of %@ (%@)" (received, expected, speed). Times in seconds.
class DownloadProgressMeter
{
public:
    explicit DownloadProgressMeter(double startSeconds) : m_timeMarker(startSeconds) {}

    // 0: the response gave no length.
    void setExpectedSize(quint64 bytes) { m_expected = bytes; }
    quint64 expectedSize() const { return m_expected; }
    quint64 receivedSize() const { return m_received; }
    // Received over expected, or none while the length is unknown.
    std::optional<double> fraction() const;

    // Counts the chunk; the new text line when more than half a second passed since the last.
    std::optional<QString> addChunk(quint64 length, double nowSeconds);

private:
    quint64 m_expected = 0;
    quint64 m_received = 0;
    // What arrived since the last text line: the speed is measured over that span.
    quint64 m_receivedSinceMarker = 0;
    double m_timeMarker;
};
