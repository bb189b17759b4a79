#pragma once

#include "AccountList.h"
#include "AccountSheet.h"
#include "AssistantPages.h"
#include "ServerSetupAssistant.h"

#include <QWidget>

#include <functional>
#include <memory>

class AccountTableModel;
class DocumentUploader;
namespace Ui {
class ServerSetupAssistantWindowController;
}

// The window that sets up a fresh server: introduction, administrator, further accounts,
// document storage, mail, upload and result, one page each in that order. The setup
// connection is its delegate: it uploads setupInformations() when the upload page is entered
// and ends the assistant with the server's answer.
class ServerSetupAssistantWindowController : public QWidget,
                                             public ServerSetupAssistant,
                                             public AccountSheetClient
{
    Q_OBJECT
public:
    // Shows an alert text (already localised) over the assistant.
    using Alert = std::function<void(const QString& text)>;

    // `uploader` runs the storage test; `sheet` edits the accounts. Neither is owned.
    ServerSetupAssistantWindowController(DocumentUploader& uploader, AccountSheet& sheet,
                                         QWidget* parent = nullptr);
    ~ServerSetupAssistantWindowController() override;

    Ui::ServerSetupAssistantWindowController& ui() { return *m_ui; }

    void setDelegate(ServerSetupAssistantDelegate* delegate) override { m_delegate = delegate; }
    ServerSetupAssistantDelegate* delegate() const { return m_delegate; }
    void setConnectSheetOpener(std::function<void()> opener) override
    {
        m_openConnectSheet = std::move(opener);
    }
    void setAlert(Alert alert) { m_alert = std::move(alert); }

    void show() override;
    QVariantMap setupInformations() const override;
    void finishWithSuccess() override;
    void finishWithError(const QString& error) override;

    AssistantPages::Page currentPage() const;
    void next();
    void previous();
    // Goes to a page when the page rules let it; false when refused (with the alert).
    bool selectPage(AssistantPages::Page page);

    void addUser();
    void removeUser();
    void userEditRow(int row);
    const AccountList& userList() const { return m_userList; }

    bool accountSheetCanValidateEmail(const QString& email) override;
    void accountSheetEndEditing(const User& user) override;

    void testServerConnection();

private:
    AssistantPages::AdminFields adminFields() const;
    void willSelectPage(AssistantPages::Page page);
    void updateAdminNextButton();
    void updateDeleteButton();
    void finish(const QString& text, const QColor& colour);

    std::unique_ptr<Ui::ServerSetupAssistantWindowController> m_ui;
    DocumentUploader& m_uploader;
    AccountSheet& m_sheet;
    AccountList m_userList;
    AccountTableModel* m_userModel = nullptr;
    ServerSetupAssistantDelegate* m_delegate = nullptr;
    std::function<void()> m_openConnectSheet;
    Alert m_alert;
    // The account the sheet edits: new, or the e-mail it is stored under.
    bool m_editingNew = false;
    QString m_editedEmail;
};
