/*
 * Reads a .desktop file's text line by line into a key-to-value map, keeping only keys under the
 * main group's header and counting the entry as valid once that header was seen, even with no
 * keys.
 */
#include "DesktopEntryFile.h"

#include <QFile>

namespace {

const QByteArray kGroup = QByteArrayLiteral("[Desktop Entry]");

} // namespace

DesktopEntryFile DesktopEntryFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

DesktopEntryFile DesktopEntryFile::parse(const QByteArray& contents)
{
    DesktopEntryFile entry;
    bool inGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Another group's header ends the main group, so its keys, such as a second Name, are
            // not taken in.
            inGroup = line == kGroup;
            entry.m_valid = entry.m_valid || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Skips lines with no equals sign (-1) or with nothing before it (0).
        if (!inGroup || equals <= 0)
            continue;
        // Splits at the first equals sign: "Exec=app --x=1" gives the value "app --x=1".
        const QString key = QString::fromUtf8(line.left(equals).trimmed());
        // The first of two equal keys wins, as the desktop's own readers do.
        if (!entry.m_values.contains(key))
            entry.m_values.insert(key, QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return entry;
}

bool DesktopEntryFile::boolValue(const QString& key, bool fallback) const
{
    const QString text = value(key);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}
