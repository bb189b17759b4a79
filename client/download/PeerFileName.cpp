/*
 * Cuts a foreign name down to one plain file name; displayName() first drops the text up to the
 * first underscore, then uses the same reduction.
 */
#include "PeerFileName.h"

#include <QStringList>

QString PeerFileName::lastComponent(const QString& name, const QString& fallback)
{
    QString last;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        const QString inner = part.section(QLatin1Char('\\'), -1);
        last = inner;
    }
    QString clean;
    clean.reserve(last.size());
    for (const QChar c : last) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean.append(c);
    }
    // Tested after the stripping, since removing a control character can leave a bare "..". A name
    // ending in "/" comes out empty and gives the fallback too.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return fallback;
    return clean;
}

QString PeerFileName::displayName(const QString& storedName)
{
    const qsizetype underscore = storedName.indexOf(QLatin1Char('_'));
    return lastComponent(underscore < 0 ? storedName : storedName.mid(underscore + 1));
}
