#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class ServerMainWindow;
}

// The server's window: start/stop, the address and port, the log, the menus. It only shows
// and emits; ZeltoServerAppDelegate decides.
class ServerMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ServerMainWindow(QWidget* parent = nullptr);
    ~ServerMainWindow() override;

    Ui::ServerMainWindow& ui() { return *m_ui; }
    // Set once the program quits: closing then needs no question.
    void setCloseAllowed(bool allowed) { m_closeAllowed = allowed; }

signals:
    // The user asked to close the window, which quits (after the confirmation).
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::ServerMainWindow> m_ui;
    bool m_closeAllowed = false;
};
