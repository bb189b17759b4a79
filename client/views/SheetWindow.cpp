/*
 * Wraps an editor's view in a margin-free dialog that is re-parented to whichever window it is
 * shown for, and is only hidden when it ends.
 */
#include "SheetWindow.h"

#include <QVBoxLayout>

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
    QWidget* parent = window ? window->window() : nullptr;
    if (parentWidget() != parent) {
        // Re-parenting hides a widget and replaces its window flags, so the old flags are passed
        // along and show() must follow.
        const Qt::WindowFlags flags = windowFlags();
        setParent(parent, flags | Qt::Sheet | Qt::Dialog);
    }
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    m_view->show();
    show();
    raise();
    activateWindow();
}

void SheetWindow::end()
{
    hide();
}
