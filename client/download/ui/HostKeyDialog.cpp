/*
 * Builds the dialog for one host key and records which button was pressed. The constructor chooses
 * wording and icon by whether the key changed, and the policy decides if permanent trust is shown.
 * The three buttons lead to choose(), which stores the answer for choice() to return once the
 * dialog has closed.
 */
#include "HostKeyDialog.h"

#include "ui_HostKeyDialog.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QStyle>

HostKeyDialog::HostKeyDialog(const QString& host, int port, const HostKey& key, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::HostKeyDialog>())
{
    m_ui->setupUi(this);
    const bool changed = key.match == HostKey::Match::Mismatch;
    // A host named files with port 2222 shows as "files:2222".
    const QString server =
        port == 0 || port == 22 ? host : QStringLiteral("%1:%2").arg(host).arg(port);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_ui->iconLabel->setPixmap(
        style()
            ->standardIcon(changed ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning,
                           nullptr, this)
            .pixmap(iconSize, iconSize));
    QFont title = m_ui->titleLabel->font();
    title.setBold(true);
    m_ui->titleLabel->setFont(title);
    if (changed) {
        m_ui->titleLabel->setText(tr("The server's host key has changed"));
        m_ui->messageLabel->setText(
            tr("The key that “%1” shows is not the one you trusted before. Someone may be "
               "pretending to be the server. Trust the new key for this connection only if "
               "the server's administrator confirms the change.")
                .arg(host));
    } else {
        m_ui->titleLabel->setText(tr("The server's host key is unknown"));
        m_ui->messageLabel->setText(
            tr("“%1” is not in your list of known hosts. Compare the fingerprint with the one "
               "the server's administrator gives you before you trust the key.")
                .arg(host));
    }
    m_ui->hostField->setText(server);
    m_ui->keyTypeField->setText(key.keyType);
    m_ui->fingerprintField->setText(key.fingerprint);
    m_ui->fingerprintField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after the fixed font is set, because the width depends on it; the 16 extra pixels
    // leave room around the text.
    m_ui->fingerprintField->setMinimumWidth(
        m_ui->fingerprintField->fontMetrics().horizontalAdvance(key.fingerprint) + 16);

    m_ui->trustAlwaysButton->setVisible(
        HostKeyPolicy::allows(key.match, HostKeyPolicy::Choice::TrustForGood));
    connect(m_ui->refuseButton, &QPushButton::clicked, this,
            [this] { choose(HostKeyPolicy::Choice::Refuse); });
    connect(m_ui->trustOnceButton, &QPushButton::clicked, this,
            [this] { choose(HostKeyPolicy::Choice::TrustOnce); });
    connect(m_ui->trustAlwaysButton, &QPushButton::clicked, this,
            [this] { choose(HostKeyPolicy::Choice::TrustForGood); });
    // Focus starts on refusal, so a stray press of the space bar does not trust the key.
    m_ui->refuseButton->setFocus();
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
HostKeyDialog::~HostKeyDialog() = default;

void HostKeyDialog::choose(HostKeyPolicy::Choice choice)
{
    // Stored before the dialog closes. Escape or the window's close button does not come through
    // here, so m_choice then keeps its initial Refuse.
    m_choice = choice;
    if (choice == HostKeyPolicy::Choice::Refuse)
        reject();
    else
        accept();
}
