/*
 * Replaces QHeaderView's painting with one pass over the viewport: background and grid lines
 * first, then the titles of the visible columns. BlackTableHeaderLayout supplies the column
 * starts, shortened titles and x positions; the model supplies texts and alignments.
 */
#include "BlackTableHeaderView.h"

#include "BlackTableHeaderLayout.h"
#include "ControlFonts.h"
#include "DarkColors.h"

#include <QFontMetricsF>
#include <QPainter>

BlackTableHeaderView::BlackTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_gridColor(DarkColors::grey(0.5))
{
    setFont(ControlFonts::smallSystem());
    setHighlightSections(false);
    // Header cells are left-aligned unless the model says otherwise.
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void BlackTableHeaderView::setGridColor(const QColor& colour)
{
    m_gridColor = colour;
    // QHeaderView is a scroll area and paints on its viewport, so that is what needs the update.
    viewport()->update();
}

QSize BlackTableHeaderView::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), 17);
}

void BlackTableHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRectF bounds(viewport()->rect());
    const QRectF r(bounds.x(), bounds.y() + 1, bounds.width(), bounds.height() - 2);
    painter.fillRect(r, DarkColors::darkGray());
    painter.fillRect(QRectF(r.x(), r.bottom(), r.width(), 1), m_gridColor);
    painter.fillRect(QRectF(r.x(), r.y() - 1, r.width(), 1), m_gridColor);
    // Keeps titles off the two grid lines.
    painter.setClipRect(r);

    const QFont font = ControlFonts::smallSystem();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, isEnabled() ? 1.0f : 0.5f));
    const auto measure = [&](const QString& text) {
        return metrics.horizontalAdvance(text);
    };

    QList<int> columns;
    QList<double> widths;
    // Walking visual positions respects columns the user has moved. The two lists stay parallel,
    // as hidden sections are skipped for both.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        columns.append(logical);
        // columnStarts adds these 2 back, so a section 100 wide moves the next title on by exactly
        // 100.
        widths.append(sectionSize(logical) - 2);
    }
    const QList<double> starts = BlackTableHeaderLayout::columnStarts(widths);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int logical = columns[i];
        // Shortened before it is measured, as right-aligned and centred titles are placed by the
        // width actually shown.
        const QString title = BlackTableHeaderLayout::shortened(
            model() ? model()->headerData(logical, orientation()).toString() : QString(), widths[i],
            measure);
        const QVariant aligned =
            model() ? model()->headerData(logical, orientation(), Qt::TextAlignmentRole)
                    : QVariant();
        const Qt::Alignment alignment =
            aligned.isValid() ? Qt::Alignment(aligned.toInt()) : defaultAlignment();
        const QSizeF size = metrics.size(Qt::TextSingleLine, title);
        // Subtracting offset() makes the titles follow horizontal scrolling.
        const double x = BlackTableHeaderLayout::titleX(alignment, starts[i] - offset(), widths[i],
                                                        size.width());
        painter.drawText(QRectF(QPointF(x, 1), size), Qt::AlignLeft | Qt::AlignTop, title);
    }
}
