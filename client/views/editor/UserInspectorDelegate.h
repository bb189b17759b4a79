#pragma once

#include <QString>

class User;
class UserInspectorViewController;

// Hears how the account sheet ended and judges the e-mail; the sheet sends nothing itself.
class UserInspectorDelegate
{
public:
    virtual ~UserInspectorDelegate() = default;
    virtual bool userInspectorCanValidateEmail(UserInspectorViewController& inspector,
                                               const QString& email) = 0;
    virtual void userInspectorEndEditingUser(UserInspectorViewController& inspector,
                                             User& user) = 0;
    virtual void userInspectorCancelEditingUser(UserInspectorViewController& inspector,
                                                User& user) = 0;
};
