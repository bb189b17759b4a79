/*
 * Turns a key into display text and fills its placeholders. A key goes first to the installed Qt
 * translators, then to the built-in English tables, and at last stands for itself. The resulting
 * format is scanned once from left to right, each placeholder taking the next value, so the order
 * of the values must match the order in the text.
 */
#include "Localization.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct ProgramText
{
    const char* program;
    const char* key;
    const char* text;
};

// The English texts of the keys that read differently in each program.
constexpr ProgramText kProgramTexts[] = {
    {"ZeltoServer", "Launch subject", "ZeltoServer is not installed"},
    {"ZeltoServer", "Launch message",
     "Please install ZeltoServer in its installation folder and start it from there."},
    {"ZeltoClient", "Launch subject", "ZeltoClient is not installed"},
    {"ZeltoClient", "Launch message",
     "Please install ZeltoClient in its installation folder and start it from there."},
};

// The English texts of the protocol's error values.
const QHash<QString, QString>& errorTexts()
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("kZDProtocolError"), QStringLiteral("The server could not answer.")},
        {QStringLiteral("kZDProtocolNoError"), QStringLiteral("No error.")},
        {QStringLiteral("kZDProtocolVersionError"),
         QStringLiteral("The server speaks another version of the protocol.")},
        {QStringLiteral("kZDProtocolUnknownRequestError"),
         QStringLiteral("The server does not know this request.")},
        {QStringLiteral("kZDProtocolWrongLoginError"),
         QStringLiteral("The e-mail address or the password is wrong.")},
        {QStringLiteral("kZDProtocolWrongPrivilege"),
         QStringLiteral("Your account may not do this.")},
    };
    return texts;
}

QString englishTextOf(const QString& key)
{
    const QString program = QCoreApplication::applicationName();
    for (const ProgramText& entry : kProgramTexts)
        if (key == QLatin1String(entry.key) && program == QLatin1String(entry.program))
            return QString::fromUtf8(entry.text);
    // The key doubles as the default, so a plain English key missing from the table comes back
    // unchanged.
    return errorTexts().value(key, key);
}

// The length of the placeholder at `at` (just after its "%"), 0 when none starts there, and
// how it is filled.
struct Placeholder
{
    qsizetype length = 0;
    enum Kind
    {
        Text,
        Whole,
        Real,
        Percent
    } kind = Text;
    int decimals = 6;
};

Placeholder placeholderAt(QStringView format, qsizetype at)
{
    const QStringView rest = format.mid(at);
    if (rest.startsWith(u'@'))
        return {1, Placeholder::Text};
    if (rest.startsWith(u'%'))
        return {1, Placeholder::Percent};
    // None of these spellings begins another, so their order does not affect the match. What
    // follows stays literal: "%dx" takes "d" and leaves "x".
    for (const char16_t* whole : {u"lld", u"llu", u"ld", u"lu", u"d", u"u"})
        if (rest.startsWith(QStringView(whole)))
            return {QStringView(whole).size(), Placeholder::Whole};
    if (rest.startsWith(u'f'))
        return {1, Placeholder::Real, 6};
    // Takes exactly one digit: "%0.2f" gives length 4 and 2 decimals, while "%0.10f" is no
    // placeholder and stays in the text.
    if (rest.size() >= 4 && rest.startsWith(u"0.") && rest[2].isDigit() && rest[3] == u'f')
        return {4, Placeholder::Real, rest[2].digitValue()};
    return {};
}

} // namespace

namespace Localization {

QString localizedString(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    const QString translated = QCoreApplication::translate("Zelto", utf8.constData());
    // Qt returns the source text when no translator knows it, so equality means untranslated. A
    // translation identical to its key also takes the fallback.
    return translated == key ? englishTextOf(key) : translated;
}

QString formatted(const QString& format, const QVariantList& values)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = format.indexOf(u'%', from);
        if (at < 0)
            break;
        const Placeholder placeholder = placeholderAt(format, at + 1);
        const qsizetype end = at + 1 + placeholder.length;
        // The placeholder is copied along with the text before it and chopped off again only once
        // it is replaced. In "a%d" the copy is "a%d" and the chop removes 2 characters. An unknown
        // sequence has length 0, so just its "%" is copied and the scan resumes right after it.
        result += QStringView(format).mid(from, end - from);
        from = end;
        if (placeholder.length == 0)
            continue;
        if (placeholder.kind == Placeholder::Percent) {
            result.chop(2);
            result += u'%';
            continue;
        }
        // The scan goes on rather than stopping, so a later "%%" still becomes one percent sign.
        // Surplus values are ignored.
        if (next == values.size())
            continue; // nothing left to fill it with: it stays as written
        result.chop(end - at);
        const QVariant& value = values[next++];
        switch (placeholder.kind) {
        case Placeholder::Text:
            result += value.toString();
            break;
        case Placeholder::Whole:
            // The value's type decides the sign, not the placeholder: an unsigned 64-bit value
            // above 9223372036854775807 would print as negative through toLongLong(), even for
            // "%llu".
            result += value.typeId() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                             : QString::number(value.toLongLong());
            break;
        case Placeholder::Real:
            result += QString::number(value.toDouble(), 'f', placeholder.decimals);
            break;
        case Placeholder::Percent:
            break;
        }
    }
    result += QStringView(format).mid(from);
    return result;
}

QString localizedFormat(const QString& key, const QVariantList& values)
{
    // The format is the translated text, so a translation must keep the placeholders in the order
    // of `values`.
    return formatted(localizedString(key), values);
}

} // namespace Localization
