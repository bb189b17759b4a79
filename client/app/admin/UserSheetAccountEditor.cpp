/*
 * Lends one user sheet to whichever window asks for an edit and passes the sheet's answer back to
 * it. edit() records the client and makes this object the sheet's delegate; the end, the cancel or
 * close() undoes both. A null m_client means that no edit is open here.
 */
#include "UserSheetAccountEditor.h"

#include "UserInspectorViewController.h"

#include <utility>

UserSheetAccountEditor::UserSheetAccountEditor(UserInspectorViewController* sheet) : m_sheet(sheet)
{}

UserInspectorViewController& UserSheetAccountEditor::sheet()
{
    return m_sheet ? *m_sheet : UserInspectorViewController::sharedInstance();
}

void UserSheetAccountEditor::edit(const User& user, bool isNew, bool showRights, QWidget* window,
                                  AccountSheetClient& client)
{
    m_client = &client;
    UserInspectorViewController& inspector = sheet();
    inspector.setDelegate(this);
    inspector.setShowRights(showRights);
    inspector.setEditedUser(user);
    inspector.setIsNewUser(isNew);
    inspector.showForWindow(window);
}

// Closes without telling the client. A second call, or one after the sheet has answered, does
// nothing.
void UserSheetAccountEditor::close()
{
    if (!std::exchange(m_client, nullptr))
        return;
    UserInspectorViewController& inspector = sheet();
    // Another owner may have taken the sheet since; then it is not ours to dismiss.
    if (inspector.delegate() == this) {
        inspector.setDelegate(nullptr);
        inspector.dismiss();
    }
}

bool UserSheetAccountEditor::userInspectorCanValidateEmail(UserInspectorViewController&,
                                                           const QString& email)
{
    // Without an open edit the answer is false.
    return m_client && m_client->accountSheetCanValidateEmail(email);
}

void UserSheetAccountEditor::userInspectorEndEditingUser(UserInspectorViewController& inspector,
                                                         User& user)
{
    // Both links are cleared before the client is called, so it may start the next edit() from its
    // callback without that edit's client and delegate being wiped afterwards.
    AccountSheetClient* client = std::exchange(m_client, nullptr);
    if (inspector.delegate() == this)
        inspector.setDelegate(nullptr);
    if (client)
        client->accountSheetEndEditing(user);
}

void UserSheetAccountEditor::userInspectorCancelEditingUser(UserInspectorViewController& inspector,
                                                            User&)
{
    AccountSheetClient* client = std::exchange(m_client, nullptr);
    if (inspector.delegate() == this)
        inspector.setDelegate(nullptr);
    if (client)
        client->accountSheetCancelled();
}
