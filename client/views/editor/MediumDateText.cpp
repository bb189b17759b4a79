#include "MediumDateText.h"

namespace {

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// The weekday ("ddd" or "dddd") outside quoted text, and the separators that join it to the
// rest: those after it, or those before it when it ends the format.
QString withoutWeekday(const QString& format)
{
    bool quoted = false;
    for (qsizetype at = 0; at < format.size(); ++at) {
        const QChar c = format[at];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c != QLatin1Char('d'))
            continue;
        qsizetype end = at;
        while (end < format.size() && format[end] == QLatin1Char('d'))
            ++end;
        if (end - at < 3) {
            at = end - 1;
            continue;
        }
        qsizetype from = at;
        qsizetype to = end;
        while (to < format.size() && isSeparator(format[to]))
            ++to;
        if (to == format.size())
            while (from > 0 && isSeparator(format[from - 1]))
                --from;
        return format.left(from) + format.mid(to);
    }
    return format;
}

} // namespace

namespace MediumDateText {

QString format(const QLocale& locale)
{
    QString medium = withoutWeekday(locale.dateFormat(QLocale::LongFormat));
    medium.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return medium.trimmed();
}

QString dateString(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, format(locale));
}

} // namespace MediumDateText
