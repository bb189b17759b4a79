/*
 * Turns the downloaded update text and the stored settings into answers the updater can act on,
 * holding no state between calls. decide parses the text, packs both version strings into integers
 * and compares them. The other functions stand alone: they build the address to fetch, tell
 * whether a launch check is due, derive a file name and format sizes and speeds.
 */
#include "UpdateRules.h"

#include "Localization.h"

#include <QStringDecoder>
#include <QStringList>

using Localization::localizedString;

namespace UpdateRules {

namespace {

// Stops at the first character that is not a digit: "12b3" gives 12, "beta" and an empty part give
// 0.
quint32 leadingNumber(const QString& part)
{
    quint32 value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10u + quint32(c.unicode() - '0');
    }
    return value;
}

QString withUnit(int decimals, double value, const QString& unit)
{
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(localizedString(unit));
}

} // namespace

// "1.2.3" gives 10000 + 200 + 3 = 10203 and "1.2" gives 10200, as a missing part counts as 0.
// Parts after the third are ignored.
quint32 versionStringToInt(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    quint32 sum = leadingNumber(parts.value(0)) * 10000u;
    if (parts.size() >= 2)
        sum += leadingNumber(parts.at(1)) * 100u;
    if (parts.size() >= 3)
        sum += leadingNumber(parts.at(2));
    return sum;
}

std::optional<UpdateText> parseUpdateText(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    // Checked after decoding, because malformed bytes would otherwise pass on as replacement
    // characters.
    if (decoder.hasError())
        return std::nullopt;
    const QStringList parts = text.split(QStringLiteral("<br>"));
    if (parts.size() < 3)
        return std::nullopt;
    // The title keeps its surrounding whitespace, unlike the other two; parts after the third are
    // dropped.
    return UpdateText{parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2)};
}

Decision decide(const QByteArray& body, const QString& runningVersion, bool silentCheck)
{
    const std::optional<UpdateText> text = parseUpdateText(body);
    if (!text)
        return Decision::Nothing;
    if (versionStringToInt(text->version) > versionStringToInt(runningVersion))
        return Decision::Offer;
    return silentCheck ? Decision::Nothing : Decision::UpToDate;
}

QUrl updateTextUrl(const QString& baseUrl, const QString& name)
{
    if (baseUrl.trimmed().isEmpty() || name.isEmpty())
        return {};
    QString base = baseUrl.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + name + QStringLiteral(".txt"));
}

bool launchCheckDue(bool checkAtLaunch, double lastCheckDate, double intervalDays, double now)
{
    if (!checkAtLaunch)
        return false;
    // A setting of 0.5 therefore waits 604800 seconds, longer than a setting of 1.0, which waits
    // 86400.
    const double interval = intervalDays < 1.0 ? kDefaultLaunchInterval : intervalDays * 86400.0;
    return now - lastCheckDate >= interval;
}

QString savedFileName(const QUrl& downloadUrl)
{
    QString name = downloadUrl.fileName(QUrl::FullyDecoded);
    // Unescaping may have brought back separators; only the last component counts.
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // Without a separator cut is -1, so mid(0) keeps the whole name.
    name = name.mid(cut + 1);
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return {};
    return name;
}

// With one decimal, 1536 bytes give "1.5 KB", while 1023 bytes stay in B.
QString byteSizeString(int decimals, quint64 bytes)
{
    const double value = double(bytes);
    if (bytes >= 1073741824ull)
        return withUnit(decimals, value / 1073741824.0, QStringLiteral("GB"));
    if (bytes >= 1048576ull)
        return withUnit(decimals, value / 1048576.0, QStringLiteral("MB"));
    if (bytes >= 1024ull)
        return withUnit(decimals, value / 1024.0, QStringLiteral("KB"));
    return withUnit(decimals, value, QStringLiteral("B"));
}

QString transferSpeedString(float bytesPerSecond)
{
    if (bytesPerSecond >= 1000000.0f)
        return withUnit(1, bytesPerSecond / 1000000.0, QStringLiteral("MB/s"));
    if (bytesPerSecond >= 1000.0f)
        return withUnit(1, bytesPerSecond / 1000.0, QStringLiteral("KB/s"));
    return withUnit(1, bytesPerSecond, QStringLiteral("B/s"));
}

} // namespace UpdateRules
