#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The updater's decisions, without a window or a network: what the update text says, whether
// it offers anything, when the launch check is due, and the texts of the progress line.
namespace UpdateRules {

// Seconds between 1970-01-01 and 2001-01-01, the reference of the stored check date.
constexpr double kReferenceDateOffset = 978307200.0;
// Minimum time between launch checks when the interval setting is below one day.
constexpr double kDefaultLaunchInterval = 604800.0;

struct UpdateText
{
    QString version;
    QString downloadUrl;
    QString title;
};

// "a.b.c" as aaaa_bb_cc: each part's leading decimal number, parts above 99 carrying into the
// one before; the sum wraps as an unsigned 32-bit number.
quint32 versionStringToInt(const QString& version);

// The update text: UTF-8, at least three parts split at "<br>"; none when short or undecodable.
std::optional<UpdateText> parseUpdateText(const QByteArray& body);

enum class Decision
{
    Nothing,  // short or malformed text, or nothing newer in a silent check
    UpToDate, // an interactive check that found nothing newer
    Offer,    // a newer version
};
Decision decide(const QByteArray& body, const QString& runningVersion, bool silentCheck);

// The base URL (a "/" added when it lacks one), the name and ".txt"; empty when there is no base.
QUrl updateTextUrl(const QString& baseUrl, const QString& name);

// Due when the check is on and at least the interval (days; below 1.0 means 7 days) has passed
// since the last check. Times in seconds since 2001-01-01.
bool launchCheckDue(bool checkAtLaunch, double lastCheckDate, double intervalDays, double now);

// The name the package is saved under: the URL's last path component, percent-unescaped, and
// of that only what follows a last "/" or "\"; empty when nothing usable is left ("", ".", "..").
QString savedFileName(const QUrl& downloadUrl);

// "%.Nf" of the count in B, KB, MB or GB (binary steps of 1,024).
QString byteSizeString(int decimals, quint64 bytes);
// "%.1f" of the speed in B/s, KB/s or MB/s (decimal steps of 1,000).
QString transferSpeedString(float bytesPerSecond);

} // namespace UpdateRules
