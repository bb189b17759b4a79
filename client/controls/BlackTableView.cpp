/*
 * Paints a dark table in layers: drawStripes() and drawSelection() put their fills on the viewport
 * first, then QTableView::paintEvent() draws the cells over them. The constructor prepares this
 * with a transparent highlight and a delegate that draws no selection. The row pitch is stored
 * only as the vertical header's default section size, so rows and stripes read the same number.
 * The header and corner get the grid colour and, for the corner, the height from here.
 */
#include "BlackTableView.h"

#include "BlackStyle.h"
#include "BlackTableHeaderCornerView.h"
#include "BlackTableHeaderView.h"
#include "BlackTableviewTextFieldCell.h"
#include "DarkColors.h"
#include "TableStripes.h"

#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

BlackTableView::BlackTableView(QWidget* parent)
    : QTableView(parent), m_header(new BlackTableHeaderView(this)),
      m_corner(new BlackTableHeaderCornerView(this)), m_gridColor(DarkColors::grey(0.5))
{
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    // drawStripes() repeats its bands at rowPitch() and asks no row for its own height, so each
    // row has to keep the default section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(19);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new BlackTableviewTextFieldCell(this));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    // The table fills its selection itself; the style's row highlight stays invisible.
    QPalette own = palette();
    own.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(own);
    QPalette ground = viewport()->palette();
    ground.setColor(QPalette::Base, DarkColors::grey(0.2));
    viewport()->setPalette(ground);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setProperty(BlackStyle::tableScrollerProperty(), true);
    addScrollBarWidget(m_corner, Qt::AlignTop);
}

void BlackTableView::setGridColor(const QColor& colour)
{
    m_gridColor = colour;
    m_header->setGridColor(colour);
    m_corner->setGridColor(colour);
}

int BlackTableView::rowPitch() const
{
    return verticalHeader()->defaultSectionSize();
}

void BlackTableView::setRowPitch(int pitch)
{
    verticalHeader()->setDefaultSectionSize(pitch);
    viewport()->update();
}

QColor BlackTableView::selectionColour(bool enabled)
{
    return DarkColors::grey(enabled ? 0.55 : 0.45);
}

void BlackTableView::updateGeometries()
{
    // The base class lays out the header first; only then is its height current for the corner to
    // copy. A hidden header gives the corner height 0.
    QTableView::updateGeometries();
    m_corner->setFixedHeight(m_header->isHidden() ? 0 : m_header->height());
}

void BlackTableView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own on the same
        // viewport; a paint device takes one active painter at a time.
        QPainter painter(viewport());
        drawStripes(painter, event->rect());
        drawSelection(painter, event->rect());
    }
    QTableView::paintEvent(event);
    m_header->viewport()->update();
}

void BlackTableView::drawStripes(QPainter& painter, const QRect& dirty) const
{
    // Stripes belong to the content: a dirty rectangle that starts inside a band continues it.
    const int top = verticalOffset();
    // With a pitch of 19 scrolled down by 30, a dirty top of 0 becomes content y 30, inside the
    // second row (19 to 38). The bands are moved back up by the same 30 for drawing.
    const QRectF content = QRectF(dirty).translated(0, top);
    for (const QRectF& band : TableStripes::bands(content, rowPitch()))
        painter.fillRect(band.translated(0, -top), DarkColors::darkGray());
}

void BlackTableView::drawSelection(QPainter& painter, const QRect& dirty) const
{
    if (!model() || !selectionModel())
        return;
    // rowAt() answers -1 where there is no row: at the top that becomes row 0, at the bottom the
    // model's last row. An empty model gives last = -1, so the loop does not run.
    const int first = std::max(0, rowAt(dirty.top()));
    const int last =
        rowAt(dirty.bottom()) < 0 ? model()->rowCount(rootIndex()) - 1 : rowAt(dirty.bottom());
    const QColor colour = selectionColour(isEnabled());
    for (int row = first; row <= last; ++row) {
        if (isRowHidden(row) || !selectionModel()->isRowSelected(row, rootIndex()))
            continue;
        const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        painter.fillRect(rowRect.intersected(dirty), colour);
    }
}
