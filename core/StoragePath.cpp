/*
 * Checks stored names and builds paths and URLs by string work alone, without touching a disk or
 * server. isUploadName() adds its own pattern to the rules of isValidStoredName(). joinedPath()
 * checks no names, so its callers must do that themselves.
 */
#include "StoragePath.h"

#include <QStringList>

namespace StoragePath {

bool isValidStoredName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isUploadName(const QString& name)
{
    static constexpr int kGroups[] = {8, 4, 4, 4, 12};
    qsizetype at = 0;
    for (const int group : kGroups) {
        if (at > 0) {
            if (at >= name.size() || name[at] != QLatin1Char('-'))
                return false;
            ++at;
        }
        for (int i = 0; i < group; ++i, ++at) {
            if (at >= name.size())
                return false;
            const QChar c = name[at];
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
                return false;
        }
    }
    // The UUID takes 36 characters, and "_" and at least one more must follow, so 38 is the
    // shortest length.
    return at + 1 < name.size() && name[at] == QLatin1Char('_') && isValidStoredName(name);
}

QString joinedPath(const QString& folder, const QString& name)
{
    QString trimmedFolder = folder;
    // The size test keeps the root: "/" stays, while "/srv//" and "/x" give "/srv/x".
    while (trimmedFolder.size() > 1 && trimmedFolder.endsWith(QLatin1Char('/')))
        trimmedFolder.chop(1);
    QString trimmedName = name;
    while (trimmedName.startsWith(QLatin1Char('/')))
        trimmedName.remove(0, 1);
    if (trimmedFolder.isEmpty())
        return trimmedName;
    if (trimmedName.isEmpty())
        return trimmedFolder;
    if (trimmedFolder == QLatin1String("/"))
        return trimmedFolder + trimmedName;
    return trimmedFolder + QLatin1Char('/') + trimmedName;
}

QUrl urlWithPath(const QString& path, const QUrl& serverUrl)
{
    if (!serverUrl.isValid() || serverUrl.host().isEmpty())
        return {};

    const bool absolute = path.startsWith(QLatin1Char('/'));
    QByteArray encoded;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Percent-encoding leaves dots as they are, so such components must be refused here.
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            return {};
        encoded += '/' + QUrl::toPercentEncoding(component);
    }

    const QString scheme = serverUrl.scheme().toLower();
    if ((scheme == QLatin1String("sftp") || scheme == QLatin1String("scp")) && !absolute)
        encoded.prepend("/~");
    else if (scheme.startsWith(QLatin1String("ftp")) && absolute)
        encoded = "/%2F" + encoded.mid(1); // "%2F" is the root itself, the rest goes from there
    // An empty path becomes "/", or "/~/" for sftp and scp.
    if (encoded.isEmpty() || encoded == "/~")
        encoded += '/';

    QUrl url = serverUrl;
    // The path is already encoded; the default mode would encode its percent signs again.
    url.setPath(QString::fromLatin1(encoded), QUrl::TolerantMode);
    // A query or fragment of the server's URL does not belong to the new path.
    url.setQuery(QString());
    url.setFragment(QString());
    return url.isValid() ? url : QUrl();
}

} // namespace StoragePath
