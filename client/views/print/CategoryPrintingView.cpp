/*
 * Measures task rows, has them split into pages and paints those pages. Tasks must be set before
 * layoutAndUpdateBoundsForPaperSize(), because drawPage() and print() work from the pages it
 * stores. Measuring and painting share taskHeight(), notesRect() and the pagination constants; if
 * one side changes alone, rows no longer fit the room reserved for them.
 */
#include "CategoryPrintingView.h"

#include "ZeltoTask.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

const QColor kRuleColor = Qt::darkGray;
constexpr double kBandWidth = 300;
constexpr double kInset = 10;
constexpr double kNotesTop = 20;
// Room for notes that wrap anywhere; their laid-out height is what counts.
constexpr double kUnbounded = 1e6;

// Sizes in points, which are the list's units; a pixel size keeps the painter's scale the
// only conversion to the device.
QFont boldFont(int points)
{
    QFont font;
    font.setPixelSize(points);
    font.setBold(true);
    return font;
}

} // namespace

CategoryPrintingView::CategoryPrintingView(const QSizeF& printableSize)
    : m_separatorFont(boldFont(12)), m_taskTitleFont(boldFont(12)),
      m_taskDescriptionFont(boldFont(10)), m_listTitleFont(boldFont(20)),
      m_paperSize(printableSize), m_width(printableSize.width()), m_height(printableSize.height())
{}

// The 20 taken off the width is kInset on both sides: a 523 point page wraps notes at 503.
QRectF CategoryPrintingView::notesRect(const QString& notes) const
{
    const QFontMetricsF metrics(m_taskDescriptionFont);
    return metrics.boundingRect(QRectF(0, 0, m_width - 20, kUnbounded),
                                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, notes);
}

// Notes that lay out 30 high give a row of 70. They start kNotesTop (20) below the row's top and
// end at 50, which leaves 20 beneath them.
double CategoryPrintingView::taskHeight(const ZeltoTask& task) const
{
    if (task.description().isEmpty())
        return PrintPagination::kTaskRowHeight;
    return notesRect(task.description()).height() + PrintPagination::kTaskRowHeight;
}

// Only the height steers the page breaks here. Notes are still measured at the width given to the
// constructor, so pass a size of that same width.
void CategoryPrintingView::layoutAndUpdateBoundsForPaperSize(const QSizeF& paperSize)
{
    m_paperSize = paperSize;
    m_pages = PrintPagination::paginate(m_tasks, paperSize.height(),
                                        [this](const ZeltoTask& task) { return taskHeight(task); });
    m_height = m_pages.size() * paperSize.height();
}

void CategoryPrintingView::drawPage(QPainter& painter, int page) const
{
    if (page < 1 || page > m_pages.size())
        return;
    const PrintPage& rows = m_pages[page - 1];
    double y = 0;
    painter.setPen(Qt::black);
    painter.setFont(m_listTitleFont);
    const QFontMetricsF titleMetrics(m_listTitleFont);
    painter.drawText(QPointF(0, y + titleMetrics.ascent()), m_title);
    // This is the header room paginate() has already deducted. A list without tasks still has one
    // empty page, which shows just the title.
    if (!rows.isEmpty())
        y += PrintPagination::kPageHeaderHeight;

    for (const PrintRow& row : rows) {
        if (!row.task) {
            // Gap and band add up to kSectionSpace, as paginate() counts them: on a fresh page y
            // goes from 25 to 35, the band fills 35 to 60 and the first task starts at 60.
            y += PrintPagination::kSectionGap;
            const double band = PrintPagination::kSectionRowHeight;
            painter.fillRect(QRectF(0, y, kBandWidth, band), kRuleColor);
            painter.fillRect(QRectF(0, y + band - 1, m_width, 1), kRuleColor);
            const QFontMetricsF metrics(m_separatorFont);
            painter.setFont(m_separatorFont);
            painter.setPen(Qt::white);
            // The point given to drawText() is the baseline, hence the added ascent. The row holds
            // an index into m_tasks, so replacing the tasks calls for a new layout before drawing.
            painter.drawText(QPointF(kInset, y + (band - metrics.height()) / 2 + metrics.ascent()),
                             m_tasks[row.section].title);
            y += band;
            continue;
        }
        const ZeltoTask& task = *row.task;
        const double h = taskHeight(task);
        const QFontMetricsF metrics(m_taskTitleFont);
        painter.setPen(Qt::black);
        painter.setFont(m_taskTitleFont);
        painter.drawText(QPointF(kInset, y + metrics.ascent()), task.title());
        // Converted to local time before the day is taken: 23:30 UTC is already the next day at
        // UTC+2.
        const QString date =
            QLocale().toString(task.date().toLocalTime().date(), QLocale::ShortFormat);
        painter.drawText(
            QPointF(m_width - kInset - metrics.horizontalAdvance(date), y + metrics.ascent()),
            date);
        if (!task.description().isEmpty()) {
            painter.setFont(m_taskDescriptionFont);
            const QRectF notes = notesRect(task.description()).translated(kInset, y + kNotesTop);
            painter.drawText(notes, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                             task.description());
        }
        // No top rule is needed, since a band or another task's bottom rule lies directly above.
        painter.fillRect(QRectF(0, y, 1, h), kRuleColor);
        painter.fillRect(QRectF(m_width - 1, y, 1, h), kRuleColor);
        painter.fillRect(QRectF(0, y + h - 1, m_width, 1), kRuleColor);
        y += h;
    }
}

bool CategoryPrintingView::print(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device counts in its own dots; the list counts in points.
    const double scale = device.logicalDpiX() / 72.0;
    for (int page = 1; page <= m_pages.size(); ++page) {
        // begin() has already opened the first page, so a new one is requested only between pages.
        if (page > 1)
            device.newPage();
        // Without save and restore the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(0, 0, m_width, m_paperSize.height()));
        drawPage(painter, page);
        painter.restore();
    }
    return painter.end();
}
