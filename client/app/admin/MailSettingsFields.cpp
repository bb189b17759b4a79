/*
 * Moves the mail controls to and from a MailSettingsForm and reports what the user changes. The
 * signals it listens to come from user actions only, so filling the controls through setForm()
 * stays silent and the owner can tell a loaded form from an edited one. The mail switch decides
 * which controls are usable, and applyEnabling() puts that into effect after a click, after a load
 * and at construction.
 */
#include "MailSettingsFields.h"

#include "ui_MailSettingsFields.h"

MailSettingsFields::MailSettingsFields(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MailSettingsFields>())
{
    m_ui->setupUi(this);
    // The enabling is applied before the signal, so a listener finds the controls already in their
    // new state.
    connect(m_ui->useSMTPServer, &QCheckBox::clicked, this, [this] {
        applyEnabling();
        emit edited();
    });
    for (QCheckBox* box : {m_ui->smtpServerUseAuthenticationButton, m_ui->smtpServerUseTLSButton})
        connect(box, &QCheckBox::clicked, this, &MailSettingsFields::edited);
    // Unlike textChanged, textEdited is not emitted by setText(), which keeps setForm() from
    // reporting an edit.
    for (QLineEdit* field :
         {m_ui->smtpServerAddressField, m_ui->smtpServerPortField, m_ui->smtpServerUsernameField,
          m_ui->smtpServerPasswordField, m_ui->smtpServerFromField})
        connect(field, &QLineEdit::textEdited, this, &MailSettingsFields::edited);
    applyEnabling();
}

// Defined here, where the generated Ui class is complete, as the unique_ptr needs it to delete the
// object.
MailSettingsFields::~MailSettingsFields() = default;

MailSettingsForm MailSettingsFields::form() const
{
    MailSettingsForm form;
    form.useMail = m_ui->useSMTPServer->isChecked();
    form.address = m_ui->smtpServerAddressField->text();
    form.port = m_ui->smtpServerPortField->text();
    form.username = m_ui->smtpServerUsernameField->text();
    form.password = m_ui->smtpServerPasswordField->text();
    form.from = m_ui->smtpServerFromField->text();
    form.useAuth = m_ui->smtpServerUseAuthenticationButton->isChecked();
    form.useTLS = m_ui->smtpServerUseTLSButton->isChecked();
    return form;
}

void MailSettingsFields::setForm(const MailSettingsForm& form)
{
    m_ui->useSMTPServer->setChecked(form.useMail);
    m_ui->smtpServerAddressField->setText(form.address);
    m_ui->smtpServerPortField->setText(form.port);
    m_ui->smtpServerUsernameField->setText(form.username);
    m_ui->smtpServerPasswordField->setText(form.password);
    m_ui->smtpServerFromField->setText(form.from);
    m_ui->smtpServerUseAuthenticationButton->setChecked(form.useAuth);
    m_ui->smtpServerUseTLSButton->setChecked(form.useTLS);
    // setChecked() does not emit clicked, so the switch's handler has not run and the enabling
    // must be applied by hand.
    applyEnabling();
}

void MailSettingsFields::applyEnabling()
{
    const bool on = m_ui->useSMTPServer->isChecked();
    // The casts give the list one element type, since line edits and check boxes would not deduce
    // to a common one.
    for (QWidget* control : {static_cast<QWidget*>(m_ui->smtpServerAddressField),
                             static_cast<QWidget*>(m_ui->smtpServerPortField),
                             static_cast<QWidget*>(m_ui->smtpServerUsernameField),
                             static_cast<QWidget*>(m_ui->smtpServerPasswordField),
                             static_cast<QWidget*>(m_ui->smtpServerUseAuthenticationButton),
                             static_cast<QWidget*>(m_ui->smtpServerUseTLSButton)})
        control->setEnabled(on);
    m_ui->smtpServerFromField->setReadOnly(!on);
}
