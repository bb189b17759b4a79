#pragma once

#include <QMap>
#include <QString>

// The keys of the "[Desktop Entry]" group of a .desktop file. Values are kept as written
// (still escaped); localised keys such as "Name[de]" are keys of their own.
class DesktopEntryFile
{
public:
    // Reads the file; a file that is missing or unreadable gives an invalid entry.
    static DesktopEntryFile read(const QString& path);
    static DesktopEntryFile parse(const QByteArray& contents);

    bool isValid() const { return m_valid; }
    QString value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    // Boolean values are "true" or "false"; anything else reads as absent.
    bool boolValue(const QString& key, bool fallback) const;

private:
    bool m_valid = false;
    QMap<QString, QString> m_values;
};
