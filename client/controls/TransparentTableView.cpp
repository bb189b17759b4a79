/*
 * Turns off background filling on the table and on its viewport, the separate widget that paints
 * the cells.
 */
#include "TransparentTableView.h"

TransparentTableView::TransparentTableView(QWidget* parent) : QTableView(parent)
{
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
}
