#pragma once

#include "HostKey.h"
#include "HostKeyPolicy.h"

#include <QDialog>

#include <memory>

namespace Ui {
class HostKeyDialog;
}

// Asks whether to trust an SSH host key that the known-hosts file does not vouch for: shows
// the server, the key type and its SHA256 fingerprint, and offers what HostKeyPolicy allows
// for the key (no "Trust Always" for a changed key). Refuse is the default and the answer
// when the dialog is closed.
class HostKeyDialog : public QDialog
{
    Q_OBJECT

public:
    // port 0 or 22 is not shown.
    HostKeyDialog(const QString& host, int port, const HostKey& key, QWidget* parent = nullptr);
    ~HostKeyDialog() override;

    HostKeyPolicy::Choice choice() const { return m_choice; }

private:
    void choose(HostKeyPolicy::Choice choice);

    std::unique_ptr<Ui::HostKeyDialog> m_ui;
    HostKeyPolicy::Choice m_choice = HostKeyPolicy::Choice::Refuse;
};
