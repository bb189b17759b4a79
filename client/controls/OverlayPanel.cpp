/*
 * Sets up a tool window that accepts focus by click and Tab.
 */
#include "OverlayPanel.h"

OverlayPanel::OverlayPanel(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
}
