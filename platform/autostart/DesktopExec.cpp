/*
 * Converts between a list of arguments and the text of an Exec value, which has two layers of
 * escaping. Encoding quotes each argument, joins them with spaces and then escapes the whole as a
 * string value. Decoding undoes the string layer first and then splits the line in one pass. The
 * order matters because both layers use the backslash.
 */
#include "DesktopExec.h"

namespace DesktopExec {

namespace {

// Inside a quoted argument these four need a backslash.
bool needsEscapeInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// Quotes even plain or empty arguments, so spaces need no special case and an empty one survives
// decode(). One backslash in an argument becomes two here and four after escapeStringValue().
QString quoteArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (needsEscapeInQuotes(c))
            quoted += u'\\';
        // A single percent sign would start a field code, so 50% is written as "50%%".
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// String values escape backslashes and control characters before the Exec rules apply.
QString escapeStringValue(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString unescapeStringValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            text += u' ';
            break;
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        case '\\':
            text += u'\\';
            break;
        // An unknown escape keeps its backslash, because it may belong to the quoting layer that
        // decode() handles next.
        default:
            text += c;
            text += next;
        }
    }
    return text;
}

} // namespace

QString encode(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << quoteArgument(argument);
    return escapeStringValue(quoted.join(u' '));
}

QStringList decode(const QString& value)
{
    const QString line = unescapeStringValue(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    // A field code stands alone as an argument; one that stood alone is dropped, not kept empty.
    bool onlyFieldCodes = true;
    auto finish = [&] {
        // An empty pair of quotes clears onlyFieldCodes and so gives an empty argument, while a
        // lone %f gives none.
        if (inArgument && !(onlyFieldCodes && current.isEmpty()))
            arguments << current;
        current.clear();
        inArgument = false;
        onlyFieldCodes = true;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            // A closing quote does not end the argument, only a blank outside quotes does: "a b"c
            // reads as the one argument a bc.
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && i + 1 < line.size())
                current += line.at(++i);
            else if (c == u'%' && i + 1 < line.size() && line.at(i + 1) == u'%')
                current += line.at(++i);
            else
                current += c;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            finish();
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            inQuotes = true;
            onlyFieldCodes = false;
        } else if (c == u'\\' && i + 1 < line.size()) {
            // Not allowed unquoted, but shells and some writers do it: read it as they would.
            current += line.at(++i);
            onlyFieldCodes = false;
        } else if (c == u'%' && i + 1 < line.size()) {
            // The code letter is consumed with its percent sign, so a%fb reads as ab.
            const QChar code = line.at(++i);
            if (code == u'%') {
                current += code;
                onlyFieldCodes = false;
            }
        } else {
            current += c;
            onlyFieldCodes = false;
        }
    }
    if (inQuotes)
        return {};
    // The last argument has no blank after it, so it is added here.
    finish();
    return arguments;
}

} // namespace DesktopExec
