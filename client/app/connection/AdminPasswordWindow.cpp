/*
 * Puts the typed text to the predicate given at construction and closes as accepted once that
 * returns true. The button box's signals lead to accept() and reject(); a refused password leaves
 * the window open for another try. ask() begins each round with an empty field and a shake count
 * of zero.
 */
#include "AdminPasswordWindow.h"

#include "ui_AdminPasswordWindow.h"
#include "WindowShake.h"

#include <QPushButton>
#include <QScreen>

AdminPasswordWindow::AdminPasswordWindow(std::function<bool(const QString&)> isRightPassword,
                                         QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AdminPasswordWindow>()),
      m_isRightPassword(std::move(isRightPassword))
{
    m_ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = m_ui->adminPasswordButtons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("adminPasswordOK"));
    ok->setAccessibleName(tr("OK"));
    QPushButton* cancel = m_ui->adminPasswordButtons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("adminPasswordCancel"));
    cancel->setAccessibleName(tr("Cancel"));
    connect(m_ui->adminPasswordButtons, &QDialogButtonBox::accepted, this,
            &AdminPasswordWindow::accept);
    connect(m_ui->adminPasswordButtons, &QDialogButtonBox::rejected, this,
            &AdminPasswordWindow::reject);
}

AdminPasswordWindow::~AdminPasswordWindow() = default;

void AdminPasswordWindow::ask()
{
    m_ui->adminPasswordField->clear();
    m_shakes = 0;
    centre();
    // Returns at once; the outcome reaches the owner through the dialog's accepted and rejected
    // signals.
    open();
    m_ui->adminPasswordField->setFocus();
}

void AdminPasswordWindow::accept()
{
    if (m_isRightPassword(m_ui->adminPasswordField->text())) {
        QDialog::accept();
        return;
    }
    ++m_shakes;
    centre();
    WindowShake::shake(*this);
    // With the text selected, the next keystroke replaces the refused password.
    m_ui->adminPasswordField->selectAll();
    m_ui->adminPasswordField->setFocus();
}

void AdminPasswordWindow::centre()
{
    adjustSize();
    const QRect area =
        parentWidget() ? parentWidget()->window()->frameGeometry() : screen()->availableGeometry();
    // rect() starts at 0,0, so its centre is the offset to subtract: a 300 by 200 window in a 1000
    // by 800 area at the origin moves to 499 - 149 = 350 and 399 - 99 = 300.
    move(area.center() - rect().center());
}
