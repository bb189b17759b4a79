#include "NotificationText.h"

#include "Localization.h"

namespace {

struct Texts
{
    const char* subject;
    const char* body;
};

// In MailKind's order. The body's odd "you you" is the text the clients' translations key on.
constexpr Texts kTexts[] = {
    {"Zelto5 - You've been assigned to task \"%@\"", "%@ assigned you to task \"%@\""},
    {"Zelto5 - \"%@\" task completed", "%@ has completed the task \"%@\""},
    {"Zelto5 - \"%@\" task reschedule", "%@ has rescheduled the task \"%@\""},
    {"Zelto5 - \"%@\" task edited", "%@ has edited the task \"%@\""},
    {"Zelto5 - You've been removed from task \"%@\"", "%@ removed you you from task \"%@\""},
    {"Zelto5 - New comment on task \"%@\"", "%@ added a comment to the task \"%@\""},
};

const Texts& textsOf(MailKind kind)
{
    return kTexts[static_cast<int>(kind)];
}

// Fills each "%@" in turn. The values are inserted, never scanned again, so a title holding
// "%@" or "%1" stays as it is.
QString formatted(const QString& format, const QStringList& values)
{
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = format.indexOf(QLatin1String("%@"), from);
        if (at < 0 || next == values.size())
            break;
        result += QStringView(format).mid(from, at - from);
        result += values[next++];
        from = at + 2;
    }
    result += QStringView(format).mid(from);
    return result;
}

} // namespace

namespace NotificationText {

QString subject(MailKind kind, const QString& title)
{
    return formatted(Localization::localizedString(QString::fromUtf8(textsOf(kind).subject)),
                     {title});
}

QString body(MailKind kind, const QString& senderName, const QString& title)
{
    return formatted(Localization::localizedString(QString::fromUtf8(textsOf(kind).body)),
                     {senderName, title});
}

} // namespace NotificationText
