/*
 * Builds the storage controls and translates between them and a StorageSettingsForm. The widgets
 * are the only store: form() reads them afresh, setForm() writes them, and applyEnabling() derives
 * from form() which of them are open. User changes go out as edited(), and a press on the test
 * button only as testRequested(), so an owner has to answer by calling testWith() with an
 * uploader. That call tests what the controls hold at that moment, whether or not it was saved.
 */
#include "StorageSettingsFields.h"

#include "CandidateStorageTest.h"
#include "ClientAppLogging.h"
#include "Localization.h"
#include "ui_StorageSettingsFields.h"

#include <QButtonGroup>
#include <QSignalBlocker>

using Localization::localizedFormat;
using Localization::localizedString;

namespace {

// Stored as item data with each protocol entry, so the selection is read and set by tag and not by
// position or label.
constexpr int kFtpTag = 0;
constexpr int kSftpTag = 1;

} // namespace

StorageSettingsFields::StorageSettingsFields(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StorageSettingsFields>())
{
    m_ui->setupUi(this);
    m_ui->ftpServerProtocolButton->addItem(QStringLiteral("FTP"), kFtpTag);
    m_ui->ftpServerProtocolButton->addItem(QStringLiteral("SFTP"), kSftpTag);
    // A button group is exclusive by default, so checking one row unchecks the other; form()
    // therefore needs to read the hosted row only.
    auto* rows = new QButtonGroup(this);
    rows->addButton(m_ui->hostedStorageButton, 0);
    rows->addButton(m_ui->ownServerButton, 1);
    m_ui->hostedStorageButton->setChecked(true);
    m_ui->ftpServerTestIndicator->hide();

    // The signals connected here and below answer clicks, typing and picks by the user, not
    // setChecked(), setText() or setCurrentIndex(). That keeps setForm() from emitting edited(); a
    // switch to signals such as toggled or textChanged would break this.
    connect(m_ui->useDocumentButton, &QCheckBox::clicked, this, [this] {
        applyEnabling();
        emit edited();
    });
    connect(rows, &QButtonGroup::idClicked, this, [this] {
        applyEnabling();
        emit edited();
    });
    for (QLineEdit* field :
         {m_ui->ftpServerAddressField, m_ui->ftpServerPortField, m_ui->ftpServerLoginField,
          m_ui->ftpServerPasswordField, m_ui->ftpServerRemoteDirectoryField})
        connect(field, &QLineEdit::textEdited, this, &StorageSettingsFields::edited);
    connect(m_ui->ftpServerProtocolButton, &QComboBox::activated, this,
            &StorageSettingsFields::edited);
    connect(m_ui->ftpServerTestButton, &QPushButton::clicked, this,
            &StorageSettingsFields::testRequested);
    applyEnabling();
}

// Defined here, where the Ui class is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
StorageSettingsFields::~StorageSettingsFields() = default;

StorageSettingsForm StorageSettingsFields::form() const
{
    StorageSettingsForm form;
    form.useDocuments = m_ui->useDocumentButton->isChecked();
    form.hosted = m_ui->hostedStorageButton->isChecked();
    form.address = m_ui->ftpServerAddressField->text();
    form.port = m_ui->ftpServerPortField->text();
    form.login = m_ui->ftpServerLoginField->text();
    form.password = m_ui->ftpServerPasswordField->text();
    form.folder = m_ui->ftpServerRemoteDirectoryField->text();
    // Without a selected entry currentData() is invalid and toInt() gives 0, which is kFtpTag, so
    // the form then says FTP.
    form.sftp = m_ui->ftpServerProtocolButton->currentData().toInt() != kFtpTag;
    return form;
}

void StorageSettingsFields::setForm(const StorageSettingsForm& form)
{
    m_ui->useDocumentButton->setChecked(form.useDocuments);
    (form.hosted ? m_ui->hostedStorageButton : m_ui->ownServerButton)->setChecked(true);
    m_ui->ftpServerAddressField->setText(form.address);
    m_ui->ftpServerPortField->setText(form.port);
    m_ui->ftpServerLoginField->setText(form.login);
    m_ui->ftpServerPasswordField->setText(form.password);
    m_ui->ftpServerRemoteDirectoryField->setText(form.folder);
    m_ui->ftpServerProtocolButton->setCurrentIndex(
        m_ui->ftpServerProtocolButton->findData(form.sftp ? kSftpTag : kFtpTag));
    // An earlier test result says nothing about the settings just shown.
    m_ui->ftpServerTestResultField->clear();
    // Needed because the setters above do not trigger the click handlers that otherwise update the
    // enabling.
    applyEnabling();
}

void StorageSettingsFields::applyEnabling()
{
    const StorageSettingsForm current = form();
    m_ui->ftpServerMatrix->setEnabled(current.choiceEnabled());
    // With documents on and the hosted row chosen, the choice is open but these controls are
    // closed; with documents off both are closed. Disabled fields keep their text, so switching
    // back loses nothing.
    const bool own = current.ownServerFieldsEnabled();
    for (QWidget* control : {static_cast<QWidget*>(m_ui->ftpServerAddressField),
                             static_cast<QWidget*>(m_ui->ftpServerPortField),
                             static_cast<QWidget*>(m_ui->ftpServerLoginField),
                             static_cast<QWidget*>(m_ui->ftpServerPasswordField),
                             static_cast<QWidget*>(m_ui->ftpServerRemoteDirectoryField),
                             static_cast<QWidget*>(m_ui->ftpServerProtocolButton)})
        control->setEnabled(own);
}

void StorageSettingsFields::setTesting(bool testing)
{
    m_ui->ftpServerTestIndicator->setVisible(testing);
    // It turns while the test waits for the storage server in its own event loop.
    if (testing)
        m_ui->ftpServerTestIndicator->startAnimation();
    else
        m_ui->ftpServerTestIndicator->stopAnimation();
    m_ui->ftpServerTestButton->setEnabled(!testing);
    if (testing)
        m_ui->ftpServerTestResultField->setText(localizedString(QStringLiteral("Testing...")));
}

void StorageSettingsFields::showTestResult(const std::optional<QString>& error)
{
    m_ui->ftpServerTestResultField->setText(
        error ? localizedFormat(QStringLiteral("The connection failed: %@"), {*error})
              : localizedString(QStringLiteral("The connection works.")));
}

void StorageSettingsFields::testWith(DocumentUploader& uploader)
{
    setTesting(true);
    // The form is read before the test starts, so typing during the wait does not change what is
    // tested. setTesting() comes first to disable the button, which keeps a second click from
    // starting a nested test.
    const std::optional<QString> error = testCandidateStorage(uploader, form().toFtpInfo());
    setTesting(false);
    // Replaces the "Testing..." text, which setTesting(false) leaves in place.
    showTestResult(error);
    if (error)
        qCInfo(lcClientApp) << "Storage test failed:" << *error;
}
