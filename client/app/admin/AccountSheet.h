#pragma once

#include "User.h"

class QWidget;

// Hears how an account sheet ended and judges its e-mail; the sheet sends nothing itself.
class AccountSheetClient
{
public:
    virtual ~AccountSheetClient() = default;
    virtual bool accountSheetCanValidateEmail(const QString& email) = 0;
    // The account as the sheet wrote it (the password only when one was typed).
    virtual void accountSheetEndEditing(const User& user) = 0;
    virtual void accountSheetCancelled() {}
};

// Opens the account sheet over a window: the accounts page of the setup assistant and the
// accounts pane of the settings window edit through it.
class AccountSheet
{
public:
    virtual ~AccountSheet() = default;
    virtual void edit(const User& user, bool isNew, bool showRights, QWidget* window,
                      AccountSheetClient& client) = 0;
    // Closes the sheet without an answer to its client (the account has gone).
    virtual void close() = 0;
};
