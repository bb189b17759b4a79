#include "ServerSetupAssistantWindowController.h"

#include "AccountTableModel.h"
#include "Localization.h"
#include "MailSettingsFields.h"
#include "ServerSetupAssistantDelegate.h"
#include "SetupInformations.h"
#include "StorageSettingsFields.h"
#include "ui_ServerSetupAssistantWindowController.h"

#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

using namespace AssistantPages;
using Localization::localizedString;

ServerSetupAssistantWindowController::ServerSetupAssistantWindowController(
    DocumentUploader& uploader, AccountSheet& sheet, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ui(std::make_unique<Ui::ServerSetupAssistantWindowController>()), m_uploader(uploader),
      m_sheet(sheet)
{
    Q_INIT_RESOURCE(AdminResources);
    Q_INIT_RESOURCE(ClientResources);
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("serverSetupAssistant"));
    setAccessibleName(windowTitle());
    m_ui->tabView->tabBar()->hide();
    m_ui->stepView->setTabView(m_ui->tabView);
    m_ui->backgroundView->setImage(QIcon(QStringLiteral(":/icons/zelto-client.svg")));
    QFont title = m_ui->stepTextField->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    m_ui->stepTextField->setFont(title);

    QFile intro(QStringLiteral(":/admin/AdminAssistant.html"));
    if (intro.open(QIODevice::ReadOnly))
        m_ui->infoTextView->setHtml(QString::fromUtf8(intro.readAll()));

    m_userModel = new AccountTableModel(m_userList, this);
    m_ui->userTableView->setModel(m_userModel);
    m_ui->userTableView->verticalHeader()->hide();
    m_ui->userTableView->horizontalHeader()->setSectionResizeMode(AccountTableModel::IconColumn,
                                                                  QHeaderView::ResizeToContents);
    m_ui->userTableView->horizontalHeader()->setStretchLastSection(true);
    m_ui->userTableView->setColumnWidth(AccountTableModel::NameColumn, 160);
    connect(m_ui->userTableView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { userEditRow(index.row()); });
    connect(m_ui->userTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ServerSetupAssistantWindowController::updateDeleteButton);
    connect(m_userModel, &QAbstractItemModel::modelReset, this,
            &ServerSetupAssistantWindowController::updateDeleteButton);
    connect(m_ui->userAddButton, &QPushButton::clicked, this,
            &ServerSetupAssistantWindowController::addUser);
    connect(m_ui->userDeleteButton, &QPushButton::clicked, this,
            &ServerSetupAssistantWindowController::removeUser);

    for (QLineEdit* field :
         {m_ui->nameField, m_ui->emailField, m_ui->passwordField, m_ui->confirmPasswordField})
        connect(field, &QLineEdit::textChanged, this,
                &ServerSetupAssistantWindowController::updateAdminNextButton);
    connect(m_ui->storageFields, &StorageSettingsFields::testRequested, this,
            &ServerSetupAssistantWindowController::testServerConnection);
    connect(m_ui->nextButton, &QPushButton::clicked, this,
            &ServerSetupAssistantWindowController::next);
    connect(m_ui->previousButton, &QPushButton::clicked, this,
            &ServerSetupAssistantWindowController::previous);

    m_ui->connectProgressIndicator->setDisplayedWhenStopped(false);
    m_alert = [this](const QString& text) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("assistantAlert"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    };
    updateDeleteButton();
    willSelectPage(About);
}

ServerSetupAssistantWindowController::~ServerSetupAssistantWindowController() = default;

Page ServerSetupAssistantWindowController::currentPage() const
{
    // The enum's values are tab indexes, so the order of the form's tabs must match the enum.
    return Page(m_ui->tabView->currentIndex());
}

AdminFields ServerSetupAssistantWindowController::adminFields() const
{
    return {m_ui->nameField->text(), m_ui->emailField->text(), m_ui->passwordField->text(),
            m_ui->confirmPasswordField->text()};
}

void ServerSetupAssistantWindowController::show()
{
    // A new run starts without accounts, but the texts typed on the other pages are kept.
    m_userList.clear();
    m_userModel->reload();
    // Going to About is never refused, so the result needs no check.
    selectPage(About);
    if (!isVisible()) {
        // On a 1000 by 800 area at the origin, a 600 by 400 window moves to (200, 200). A window
        // already visible stays where the user put it.
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        QWidget::show();
    }
    raise();
    activateWindow();
}

bool ServerSetupAssistantWindowController::selectPage(Page page)
{
    // Catches the steps past either end, such as previous() on About, which asks for page -1.
    if (page < About || page >= Count)
        return false;
    // Asked before anything changes, so a refusal leaves the page and its buttons as they were.
    if (const std::optional<QString> refused = refusal(currentPage(), page, adminFields())) {
        m_alert(localizedString(*refused));
        return false;
    }
    willSelectPage(page);
    m_ui->tabView->setCurrentIndex(page);
    if (page == Admin)
        m_ui->nameField->setFocus();
    // Comes last because the delegate may answer straight away, and its answer selects Finish from
    // within this call; a page switch after it would undo that.
    if (page == Connect && m_delegate)
        m_delegate->assistantIsReady(*this);
    return true;
}

void ServerSetupAssistantWindowController::willSelectPage(Page page)
{
    m_ui->previousButton->setEnabled(previousEnabled(page));
    m_ui->stepTextField->setText(m_ui->tabView->tabText(page));
    m_ui->stepView->update();
    if (page != Finish)
        m_ui->nextButton->setText(localizedString(QStringLiteral("Next")));
    switch (page) {
    case Admin:
        m_ui->nextButton->setEnabled(adminNextEnabled(adminFields()));
        break;
    case Smtp:
        m_ui->mailFields->applyEnabling();
        m_ui->nextButton->setEnabled(true);
        break;
    case Connect:
        // Waits for the server's answer.
        m_ui->nextButton->setEnabled(false);
        m_ui->connectProgressIndicator->startAnimation();
        break;
    default:
        m_ui->nextButton->setEnabled(true);
        break;
    }
}

void ServerSetupAssistantWindowController::updateAdminNextButton()
{
    // Without this test a field changed from code could enable the button on Connect, where it
    // must wait for the server.
    if (currentPage() == Admin)
        m_ui->nextButton->setEnabled(adminNextEnabled(adminFields()));
}

void ServerSetupAssistantWindowController::next()
{
    // On the last page the button closes the window. The connect sheet is opened after that, and
    // only if a handler was given.
    if (currentPage() == Finish) {
        close();
        if (m_openConnectSheet)
            m_openConnectSheet();
        return;
    }
    selectPage(Page(currentPage() + 1));
}

void ServerSetupAssistantWindowController::previous()
{
    selectPage(Page(currentPage() - 1));
}

void ServerSetupAssistantWindowController::finishWithSuccess()
{
    // In the page's own text colour: black would vanish on the dark look.
    finish(localizedString(QStringLiteral("The setup of the server is complete")),
           palette().color(QPalette::WindowText));
}

void ServerSetupAssistantWindowController::finishWithError(const QString& error)
{
    // A red light enough to read on the dark page.
    finish(error, QColor(255, 140, 130));
}

void ServerSetupAssistantWindowController::finish(const QString& text, const QColor& colour)
{
    m_ui->connectProgressIndicator->stopAnimation();
    QPalette palette = m_ui->finishViewField->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_ui->finishViewField->setPalette(palette);
    m_ui->finishViewField->setText(text);
    selectPage(Finish);
    m_ui->previousButton->setEnabled(false);
    m_ui->nextButton->setText(localizedString(QStringLiteral("Close")));
    m_ui->nextButton->setEnabled(true);
}

QVariantMap ServerSetupAssistantWindowController::setupInformations() const
{
    // Built anew from the controls at each call, so a second attempt after going back from Connect
    // includes the corrections.
    return buildSetupInformations(m_userList.users(), adminFields(), m_ui->storageFields->form(),
                                  m_ui->mailFields->form());
}

void ServerSetupAssistantWindowController::updateDeleteButton()
{
    m_ui->userDeleteButton->setEnabled(m_ui->userTableView->selectionModel()->hasSelection());
}

void ServerSetupAssistantWindowController::addUser()
{
    // Set before the sheet opens, because its callbacks use them to choose between inserting and
    // replacing.
    m_editingNew = true;
    m_editedEmail.clear();
    m_sheet.edit(User(), true, true, this, *this);
}

void ServerSetupAssistantWindowController::userEditRow(int row)
{
    if (row < 0 || row >= m_userList.count())
        return;
    m_editingNew = false;
    // Keeps the address the account is listed under, as the sheet may return another one.
    m_editedEmail = m_userList.at(row).email();
    m_sheet.edit(m_userList.at(row), false, true, this, *this);
}

void ServerSetupAssistantWindowController::removeUser()
{
    const QModelIndexList rows = m_ui->userTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Removes the first selected row only. Nothing is sent, as the server has not received these
    // accounts yet.
    m_userList.remove(m_userList.at(rows.first().row()).email());
    m_userModel->reload();
}

bool ServerSetupAssistantWindowController::accountSheetCanValidateEmail(const QString& email)
{
    // The administrator is not in the list, so the address typed on the Admin page is handed over
    // separately, as it stands at this moment.
    return m_userList.emailIsValid(email, m_editingNew, m_editedEmail, m_ui->emailField->text());
}

void ServerSetupAssistantWindowController::accountSheetEndEditing(const User& user)
{
    // A new account is added, while an edited one is found by its old address and replaced, even
    // if the address has changed.
    if (m_editingNew)
        m_userList.insert(user);
    else
        m_userList.rekey(m_editedEmail, user);
    m_userModel->reload();
}

void ServerSetupAssistantWindowController::testServerConnection()
{
    m_ui->storageFields->testWith(m_uploader);
}
