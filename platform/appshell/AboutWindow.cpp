/*
 * Fills a generated form's title and labels from the application name and version, so both must be
 * set on QCoreApplication before the window is built.
 */
#include "AboutWindow.h"

#include "ui_AboutWindow.h"

#include <QCoreApplication>

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AboutWindow>())
{
    m_ui->setupUi(this);
    const QString program = QCoreApplication::applicationName();
    setWindowTitle(tr("About %1").arg(program));
    m_ui->nameLabel->setText(program);
    m_ui->versionLabel->setText(tr("Version %1").arg(QCoreApplication::applicationVersion()));
}

AboutWindow::~AboutWindow() = default;
