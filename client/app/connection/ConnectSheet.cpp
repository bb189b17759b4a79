/*
 * Reads the four fields straight from the widgets and puts them through the connect rules on each
 * text change, typed or set by code, so the buttons follow the fields.
 */
#include "ConnectSheet.h"

#include "ConnectRules.h"
#include "ui_ConnectSheet.h"

ConnectSheet::ConnectSheet(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ConnectSheet>())
{
    m_ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    for (QLineEdit* field :
         {m_ui->serverAdressField, m_ui->serverPortField, m_ui->emailField, m_ui->passwordField})
        connect(field, &QLineEdit::textChanged, this, &ConnectSheet::applyFieldRules);
    // The fields' initial contents raise no signal after the connections, so the rules are applied
    // once by hand.
    applyFieldRules();
}

ConnectSheet::~ConnectSheet() = default;

QString ConnectSheet::address() const
{
    return m_ui->serverAdressField->text();
}

QString ConnectSheet::port() const
{
    return m_ui->serverPortField->text();
}

QString ConnectSheet::email() const
{
    return m_ui->emailField->text();
}

QString ConnectSheet::password() const
{
    return m_ui->passwordField->text();
}

void ConnectSheet::applyFieldRules()
{
    // With address and port filled but no e-mail, connecting is disabled, setup is enabled and the
    // server list button is hidden.
    const ConnectRules::SheetState state =
        ConnectRules::sheetState(address(), port(), email(), password());
    m_ui->connectButton->setEnabled(state.connectEnabled);
    m_ui->setupServerConnectButton->setEnabled(state.setupEnabled);
    m_ui->selectServerButton->setHidden(state.serverListHidden);
}
