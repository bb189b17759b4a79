#include "SheetWindow.h"

#include <QVBoxLayout>
#include <QWindow>

SheetWindow::SheetWindow(QWidget* view) : m_view(view)
{
    setObjectName(view->objectName() + QStringLiteral("Window"));
    setWindowTitle(view->accessibleName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    resize(view->size());
    setWindowModality(Qt::WindowModal);
}

void SheetWindow::showFor(QWidget* window)
{
    // Modal to that window through the window system only: the sheet is no Qt child of it, so
    // the window going never takes the editor view with it.
    QWidget* parent = window ? window->window() : nullptr;
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    winId();
    if (parent && parent->windowHandle())
        windowHandle()->setTransientParent(parent->windowHandle());
    m_view->show();
    show();
    raise();
    activateWindow();
}

void SheetWindow::end()
{
    hide();
}

void SheetWindow::reject()
{
    emit cancelRequested();
    // Ended by the editor's Cancel; a sheet nobody listens to still goes.
    if (isVisible())
        end();
}
