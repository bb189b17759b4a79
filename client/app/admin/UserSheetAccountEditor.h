#pragma once

#include "AccountSheet.h"
#include "UserInspectorDelegate.h"

class UserInspectorViewController;

// The account sheet of the administration windows: the client's user sheet, whose answers go
// to the window that opened it.
class UserSheetAccountEditor : public AccountSheet, public UserInspectorDelegate
{
public:
    // The program's shared sheet unless another is given (not owned).
    explicit UserSheetAccountEditor(UserInspectorViewController* sheet = nullptr);

    void edit(const User& user, bool isNew, bool showRights, QWidget* window,
              AccountSheetClient& client) override;
    void close() override;

    bool userInspectorCanValidateEmail(UserInspectorViewController& inspector,
                                       const QString& email) override;
    void userInspectorEndEditingUser(UserInspectorViewController& inspector, User& user) override;
    void userInspectorCancelEditingUser(UserInspectorViewController& inspector,
                                        User& user) override;

    UserInspectorViewController& sheet();

private:
    UserInspectorViewController* m_sheet;
    AccountSheetClient* m_client = nullptr;
};
