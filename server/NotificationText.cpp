/*
 * Picks a pair of English templates by mail kind and has Localization fill in the title and, for
 * the body, the sender's name.
 */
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

// The kind's number is the row index and must lie within the table, so a new MailKind needs its
// row at the same position.
const Texts& textsOf(MailKind kind)
{
    return kTexts[static_cast<int>(kind)];
}

} // namespace

namespace NotificationText {

QString subject(MailKind kind, const QString& title)
{
    return Localization::localizedFormat(QString::fromUtf8(textsOf(kind).subject), {title});
}

QString body(MailKind kind, const QString& senderName, const QString& title)
{
    // The order follows the templates: the first placeholder is the sender, the second the title.
    return Localization::localizedFormat(QString::fromUtf8(textsOf(kind).body),
                                         {senderName, title});
}

} // namespace NotificationText
