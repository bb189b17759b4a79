#include "ServerSettingsWindowController.h"

#include "AccountTableModel.h"
#include "ClientService.h"
#include "DocumentUploader.h"
#include "MailSettingsFields.h"
#include "ProtocolConstants.h"
#include "StorageSettingsFields.h"
#include "ui_ServerSettingsWindowController.h"
#include "ZeltoUser.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHeaderView>

ServerSettingsWindowController::ServerSettingsWindowController(DocumentUploader& uploader,
                                                               AccountSheet& sheet, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_ui(std::make_unique<Ui::ServerSettingsWindowController>()),
      m_uploader(uploader), m_sheet(sheet)
{
    // Registers the resources by hand, as they may be dropped when linked from a static library;
    // the toolbar icon below is looked up in them.
    Q_INIT_RESOURCE(AdminResources);
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("serverSettingsWindow"));
    setAccessibleName(windowTitle());
    // An action group is exclusive by default, so checking one item in a show method unchecks the
    // other two.
    auto* panes = new QActionGroup(this);
    for (QAction* item :
         {m_ui->usersToolbarItem, m_ui->documentsToolbarItem, m_ui->smtpToolbarItem}) {
        panes->addAction(item);
        item->setObjectName(item->objectName());
    }
    m_ui->usersToolbarItem->setIcon(QIcon(QStringLiteral(":/admin/icon_team.svg")));
    m_ui->documentsToolbarItem->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    m_ui->smtpToolbarItem->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(m_ui->usersToolbarItem, &QAction::triggered, this,
            &ServerSettingsWindowController::showUserSettings);
    connect(m_ui->documentsToolbarItem, &QAction::triggered, this,
            &ServerSettingsWindowController::showDocumentSettings);
    connect(m_ui->smtpToolbarItem, &QAction::triggered, this,
            &ServerSettingsWindowController::showSMTPSettings);

    m_userModel = new AccountTableModel(m_userManagerList, this);
    QTableView* table = m_ui->userManagerTableView;
    table->setModel(m_userModel);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(AccountTableModel::IconColumn,
                                                    QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(AccountTableModel::NameColumn, 180);
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { userEditRow(index.row()); });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ServerSettingsWindowController::updateDeleteButton);
    // A model reset clears the selection without emitting selectionChanged, so the button has to
    // follow this signal too.
    connect(m_userModel, &QAbstractItemModel::modelReset, this,
            &ServerSettingsWindowController::updateDeleteButton);
    connect(m_ui->userManagerAddButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::userManagerAddUser);
    connect(m_ui->userManagerDeleteButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::userManagerDeleteUser);
    connect(m_ui->editAdminButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::editAdminUser);

    StorageSettingsFields& storage = *m_ui->storageFields;
    connect(&storage, &StorageSettingsFields::edited, this,
            [this] { setFtpSettingsChanged(true); });
    connect(&storage, &StorageSettingsFields::testRequested, this,
            &ServerSettingsWindowController::testServerConnection);
    connect(m_ui->resetFTPButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::resetFTPSettings);
    connect(m_ui->sendFTPButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::sendFTPSettings);
    connect(m_ui->mailFields, &MailSettingsFields::edited, this,
            [this] { setSmtpSettingsChanged(true); });
    connect(m_ui->resetSMTPButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::resetSMTPSettings);
    connect(m_ui->sendSMTPButton, &QPushButton::clicked, this,
            &ServerSettingsWindowController::sendSMTPSettings);

    // Coming back from another program; the window's own dialogs (the account sheet, a
    // host-key question) do not throw away the pane in use.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // This signal concerns the whole program, so a hidden window must be left out;
                // moving between the program's own windows does not trigger it.
                if (state == Qt::ApplicationActive && isVisible())
                    windowDidBecomeKey();
            });

    m_ui->documentSettingsView->hide();
    m_ui->smtpSettingsView->hide();
    setFtpSettingsChanged(false);
    setSmtpSettingsChanged(false);
    updateDeleteButton();
    showUserSettings();
}

ServerSettingsWindowController::~ServerSettingsWindowController() = default;

void ServerSettingsWindowController::setSmtpSettingsInfo(const QVariantMap& smtpInfo)
{
    // Only stored: a mail pane already on screen keeps its contents until resetSMTPSettings()
    // runs, so edits in progress survive an update.
    m_smtpSettingsInfo = smtpInfo;
}

void ServerSettingsWindowController::setUserManagerList(const QMap<QString, User>& accounts)
{
    // Rebuilt from the map's values alone; the accounts that are no longer in it disappear from
    // the table.
    m_userManagerList.clear();
    for (const User& account : accounts)
        m_userManagerList.insert(account);
    m_userModel->reload();
}

// The service is kept in a QPointer, which turns null when the service is destroyed. The accounts
// pane comes up even if the window was already open on another one.
void ServerSettingsWindowController::showForService(ClientService& service)
{
    m_clientService = &service;
    show();
    raise();
    activateWindow();
    windowDidBecomeKey();
}

void ServerSettingsWindowController::close()
{
    // The qualified name reaches the widget's close(); a bare close() here would call this method
    // again.
    QMainWindow::close();
}

void ServerSettingsWindowController::windowDidBecomeKey()
{
    showUserSettings();
}

void ServerSettingsWindowController::showSettingView(QWidget* pane)
{
    // The other panes are hidden first, so that just one takes part in the layout when the sizes
    // are read.
    for (QWidget* other :
         {m_ui->userSettingsView, m_ui->documentSettingsView, m_ui->smtpSettingsView})
        other->setVisible(other == pane);
    m_shownPane = pane;
    // The window takes the pane's height below its toolbar; its top edge stays in place.
    const int chrome = height() - centralWidget()->height();
    // With a window 500 high and a central widget of 440, the chrome is 60; a pane hint of 300
    // then gives a height of 360.
    const int paneHeight = pane->sizeHint().height();
    // Both explicit minimum heights are lifted, since setGeometry() would otherwise stop at them
    // when a lower pane follows a higher one.
    centralWidget()->setMinimumHeight(0);
    setMinimumHeight(0);
    QRect frame = geometry();
    frame.setHeight(chrome + paneHeight);
    setGeometry(frame);
}

void ServerSettingsWindowController::showDocumentSettings()
{
    // Loading comes before showing, so edits left unsent in this pane are dropped each time it is
    // opened. Leaving for the accounts pane does not drop them by itself.
    resetFTPSettings();
    m_ui->documentsToolbarItem->setChecked(true);
    showSettingView(m_ui->documentSettingsView);
}

void ServerSettingsWindowController::showSMTPSettings()
{
    resetSMTPSettings();
    m_ui->smtpToolbarItem->setChecked(true);
    showSettingView(m_ui->smtpSettingsView);
}

void ServerSettingsWindowController::showUserSettings()
{
    m_ui->usersToolbarItem->setChecked(true);
    showSettingView(m_ui->userSettingsView);
}

void ServerSettingsWindowController::setFtpSettingsChanged(bool changed)
{
    // Just the reset button follows the flag; the send button is left alone.
    m_ftpSettingsChanged = changed;
    m_ui->resetFTPButton->setEnabled(changed);
}

void ServerSettingsWindowController::setSmtpSettingsChanged(bool changed)
{
    m_smtpSettingsChanged = changed;
    m_ui->resetSMTPButton->setEnabled(changed);
}

void ServerSettingsWindowController::resetFTPSettings()
{
    // The values come from the uploader, which holds the settings in force, so this is also how a
    // server push reaches the pane.
    m_ui->storageFields->setForm(StorageSettingsForm::fromFtpInfo(m_uploader.info()));
    setFtpSettingsChanged(false);
}

void ServerSettingsWindowController::sendFTPSettings()
{
    // The uploader is not updated here, so opening the pane again before the server has pushed the
    // new settings shows the old ones.
    if (m_clientService)
        m_clientService->updateFtpSettings(m_ui->storageFields->form().toFtpInfo());
    setFtpSettingsChanged(false);
}

void ServerSettingsWindowController::testServerConnection()
{
    m_ui->storageFields->testWith(m_uploader);
}

void ServerSettingsWindowController::resetSMTPSettings()
{
    m_ui->mailFields->setForm(MailSettingsForm::fromSmtpInfo(m_smtpSettingsInfo));
    setSmtpSettingsChanged(false);
}

void ServerSettingsWindowController::sendSMTPSettings()
{
    const QVariantMap smtpInfo = m_ui->mailFields->form().toSmtpInfo();
    if (m_clientService)
        m_clientService->updateSMTPSettings(smtpInfo);
    // Unlike the storage settings, the mail settings sent are also kept here, so a later reset
    // returns to them and not to the values before.
    m_smtpSettingsInfo = smtpInfo;
    setSmtpSettingsChanged(false);
}

void ServerSettingsWindowController::updateDeleteButton()
{
    m_ui->userManagerDeleteButton->setEnabled(
        m_ui->userManagerTableView->selectionModel()->hasSelection());
}

QString ServerSettingsWindowController::ownEmail() const
{
    // Empty without a service or a logged-in user.
    return m_clientService && m_clientService->user() ? m_clientService->user()->email()
                                                      : QString();
}

void ServerSettingsWindowController::accountRemoved(const QString& email)
{
    if (m_editing == Editing::Account && m_editedEmail == email) {
        // Its sheet would send an update for an account that no longer exists.
        m_sheet.close();
        m_editing = Editing::NewAccount;
        m_editedEmail.clear();
    }
    if (m_userManagerList.contains(email)) {
        m_userManagerList.remove(email);
        m_userModel->reload();
        updateDeleteButton();
    }
}

void ServerSettingsWindowController::accountChanged(const QString& previousEmail,
                                                    const ZeltoUser& member)
{
    // The server finds an account by its present e-mail only: an update sent under the old one
    // would be dropped.
    if (m_editing == Editing::Account && m_editedEmail == previousEmail)
        m_editedEmail = member.email();
    const int row = m_userManagerList.indexOf(previousEmail);
    if (row < 0)
        return;
    User account = m_userManagerList.at(row);
    account.setName(member.name());
    account.setEmail(member.email());
    if (member.iconBase64().isEmpty())
        account.attributes().remove(kUserAttributesBase64Icon);
    else
        account.attributes().insert(kUserAttributesBase64Icon, member.iconBase64());
    m_userManagerList.rekey(previousEmail, account);
    m_userModel->reload();
    updateDeleteButton();
}

void ServerSettingsWindowController::userManagerAddUser()
{
    // Both members must be set before edit(), because the sheet's callbacks read them to tell
    // which account is being edited. A new account has no old address, hence the clear().
    m_editing = Editing::NewAccount;
    m_editedEmail.clear();
    m_sheet.edit(User(), true, true, this, *this);
}

void ServerSettingsWindowController::userEditRow(int row)
{
    // The row comes from a view index, which is -1 when invalid.
    if (row < 0 || row >= m_userManagerList.count())
        return;
    m_editing = Editing::Account;
    m_editedEmail = m_userManagerList.at(row).email();
    m_sheet.edit(m_userManagerList.at(row), false, true, this, *this);
}

void ServerSettingsWindowController::editAdminUser()
{
    if (!m_clientService || !m_clientService->user())
        return;
    m_editing = Editing::OwnAccount;
    // The address is noted before it can be edited, as the server needs the old one to find the
    // account.
    m_editedEmail = ownEmail();
    // The sheet gets a User rebuilt from the dictionary, so the service's own object stays
    // untouched until editing ends.
    const User own =
        User::initFromDictionnary(m_clientService->user()->toDictionnaryWithPassword(true));
    m_sheet.edit(own, false, false, this, *this);
}

void ServerSettingsWindowController::userManagerDeleteUser()
{
    const QModelIndexList rows = m_ui->userManagerTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // One account is deleted per click, that of the first selected row. The address is taken as a
    // copy, since it is still needed after the list has changed.
    const QString email = m_userManagerList.at(rows.first().row()).email();
    if (m_clientService)
        m_clientService->deleteUser(email);
    // The row goes at once, without waiting for the server's answer.
    m_userManagerList.remove(email);
    m_userModel->reload();
}

bool ServerSettingsWindowController::accountSheetCanValidateEmail(const QString& email)
{
    return m_userManagerList.emailIsValid(email, m_editing == Editing::NewAccount, m_editedEmail,
                                          ownEmail());
}

void ServerSettingsWindowController::accountSheetEndEditing(const User& user)
{
    switch (m_editing) {
    case Editing::NewAccount:
        m_userManagerList.insert(user);
        if (m_clientService)
            m_clientService->addUser(user);
        break;
    case Editing::Account:
        // The old address finds the entry and the new user replaces it, so a changed address does
        // not leave the old entry behind.
        m_userManagerList.rekey(m_editedEmail, user);
        if (m_clientService)
            m_clientService->updateUser(user, m_editedEmail);
        break;
    case Editing::OwnAccount:
        // Tested again because the service or its user may have gone while the sheet was open.
        if (!m_clientService || !m_clientService->user())
            break;
        {
            // Starts from the current user and takes over just the address, name and icon, so
            // attributes the sheet does not return are kept. An icon missing from the result means
            // it was removed, so it is removed here too.
            User own = *m_clientService->user();
            own.setEmail(user.email());
            own.setName(user.name());
            const QVariant icon = user.attributes().value(kUserAttributesBase64Icon);
            if (icon.isValid())
                own.attributes().insert(kUserAttributesBase64Icon, icon);
            else
                own.attributes().remove(kUserAttributesBase64Icon);
            m_clientService->setUser(own);
            m_clientService->updateUser(user, m_editedEmail);
        }
        break;
    }
    m_userModel->reload();
}
