/*
 * Builds a file name by replacing characters, trimming, and then shortening to a byte limit.
 */
#include "PackageFileName.h"

namespace {

constexpr qsizetype kMaxNameBytes = 255;

} // namespace

QString PackageFileName::proposed(const QString& title, const QString& extension)
{
    QString name;
    name.reserve(title.size());
    for (QChar c : title)
        name.append(c == u'/' || c.category() == QChar::Other_Control ? QChar(u'-') : c);
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");

    // The limit counts UTF-8 bytes and includes the extension: ".kvl" leaves 251 bytes, which is
    // 125 letters "é" at two bytes each.
    const qsizetype room = kMaxNameBytes - extension.toUtf8().size();
    while (name.toUtf8().size() > room) {
        name.chop(1);
        // Never leave half of a surrogate pair.
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + extension;
}
