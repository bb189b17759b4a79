#pragma once

#include "AccountList.h"
#include "AccountSheet.h"
#include "ServerSettingsPanel.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class AccountTableModel;
class ClientService;
class DocumentUploader;
namespace Ui {
class ServerSettingsWindowController;
}

// The administrator's window onto the server's settings: the accounts, the document storage
// and the notification mail, one pane each. It keeps nothing of its own: it shows what the
// server sent and sends every change to the server; the storage settings in force change only
// when the server pushes them back.
class ServerSettingsWindowController : public QMainWindow,
                                       public ServerSettingsPanel,
                                       public AccountSheetClient
{
    Q_OBJECT
public:
    // `uploader` holds the storage settings in force and runs the storage test; `sheet` edits
    // the accounts. Neither is owned.
    ServerSettingsWindowController(DocumentUploader& uploader, AccountSheet& sheet,
                                   QWidget* parent = nullptr);
    ~ServerSettingsWindowController() override;

    Ui::ServerSettingsWindowController& ui() { return *m_ui; }

    void setSmtpSettingsInfo(const QVariantMap& smtpInfo) override;
    void setUserManagerList(const QMap<QString, User>& accounts) override;
    void showForService(ClientService& service) override;
    void close() override;
    void accountRemoved(const QString& email) override;
    void accountChanged(const QString& previousEmail, const ZeltoUser& member) override;

    bool ftpSettingsChanged() const { return m_ftpSettingsChanged; }
    bool smtpSettingsChanged() const { return m_smtpSettingsChanged; }
    const AccountList& userManagerList() const { return m_userManagerList; }
    const QVariantMap& smtpSettingsInfo() const { return m_smtpSettingsInfo; }

    void showDocumentSettings();
    void showSMTPSettings();
    void showUserSettings();
    // The accounts pane, each time the program comes back to the front.
    void windowDidBecomeKey();
    QWidget* shownPane() const { return m_shownPane; }

    void resetFTPSettings();
    void sendFTPSettings();
    void testServerConnection();
    void resetSMTPSettings();
    void sendSMTPSettings();

    void userManagerAddUser();
    void userEditRow(int row);
    void editAdminUser();
    void userManagerDeleteUser();

    bool accountSheetCanValidateEmail(const QString& email) override;
    void accountSheetEndEditing(const User& user) override;

private:
    void showSettingView(QWidget* pane);
    void setFtpSettingsChanged(bool changed);
    void setSmtpSettingsChanged(bool changed);
    void updateDeleteButton();
    QString ownEmail() const;

    std::unique_ptr<Ui::ServerSettingsWindowController> m_ui;
    DocumentUploader& m_uploader;
    AccountSheet& m_sheet;
    QPointer<ClientService> m_clientService;
    AccountList m_userManagerList;
    AccountTableModel* m_userModel = nullptr;
    QVariantMap m_smtpSettingsInfo;
    QWidget* m_shownPane = nullptr;
    bool m_ftpSettingsChanged = false;
    bool m_smtpSettingsChanged = false;

    enum class Editing
    {
        NewAccount,
        Account,
        OwnAccount
    } m_editing = Editing::NewAccount;
    QString m_editedEmail;
};
