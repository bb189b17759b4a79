#include "ServerMainWindow.h"

#include "ui_ServerMainWindow.h"

#include <QCloseEvent>

ServerMainWindow::ServerMainWindow(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::ServerMainWindow>())
{
    m_ui->setupUi(this);
    // No validator: it would keep a half-typed text (none at all) in the field for good; the
    // delegate refuses what is no port and shows the port in use again.
    m_ui->quitAction->setShortcut(QKeySequence::Quit);
}

ServerMainWindow::~ServerMainWindow() = default;

void ServerMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    // Quitting is the delegate's: it may ask first.
    event->ignore();
    emit closeRequested();
}
