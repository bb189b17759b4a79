#pragma once

#include "MailRecipients.h"

#include <QString>

// The subject and body of each notification mail, looked up in the localisation table with
// the English text as key when the mail is made.
namespace NotificationText {

QString subject(MailKind kind, const QString& title);
QString body(MailKind kind, const QString& senderName, const QString& title);

} // namespace NotificationText
