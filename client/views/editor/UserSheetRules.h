#pragma once

#include <QList>
#include <QString>

// The rules of the account sheet, apart from its widgets.
namespace UserSheetRules {

// Name and e-mail are needed, and a password for a new account.
bool okEnabled(const QString& name, const QString& email, const QString& password, bool isNewUser);

// Which check box holds which key: a right, or a notification setting.
struct Box
{
    const char* objectName;
    const QString& key;
    bool isRight;
};
const QList<Box>& boxes();

} // namespace UserSheetRules
