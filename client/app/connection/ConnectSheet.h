#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ConnectSheet;
}

// The connect sheet: server address and port, e-mail and password, and the buttons that
// connect, set up a server or list the servers on the network. It applies its field rules
// itself; ConnectionController stores the fields and acts on the buttons. A window-modal sheet
// on the main window; it stays open while a login runs.
class ConnectSheet : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectSheet(QWidget* parent = nullptr);
    ~ConnectSheet() override;

    Ui::ConnectSheet& ui() { return *m_ui; }

    QString address() const;
    QString port() const;
    QString email() const;
    QString password() const;

    // Enables and hides the buttons by what the four fields hold.
    void applyFieldRules();

private:
    std::unique_ptr<Ui::ConnectSheet> m_ui;
};
