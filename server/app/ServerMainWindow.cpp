/*
 * Holds the generated window and turns a close attempt into closeRequested until m_closeAllowed is
 * set.
 */
#include "ServerMainWindow.h"

#include "ui_ServerMainWindow.h"

#include <QCloseEvent>
#include <QIntValidator>

ServerMainWindow::ServerMainWindow(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::ServerMainWindow>())
{
    m_ui->setupUi(this);
    // The field owns the validator; editingFinished is held back while the text is outside 0 to
    // 65535.
    m_ui->portField->setValidator(new QIntValidator(0, 65535, m_ui->portField));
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
