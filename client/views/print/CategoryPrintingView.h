#pragma once

#include "PrintPagination.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Lays out and draws a displayed task list for printing: on each page the list's title, then
// the sections as dark bands with their tasks below them in ruled boxes (title, due date,
// notes). Coordinates are points, y growing downwards; the whole list is as tall as all its
// pages together.
class CategoryPrintingView
{
public:
    // `printableSize`: one page's printable area, in points.
    explicit CategoryPrintingView(const QSizeF& printableSize);

    void setTasks(const QList<PrintSection>& sections) { m_tasks = sections; }
    const QList<PrintSection>& tasks() const { return m_tasks; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }

    // Paginates for pages of that size; the list becomes pages × page height tall.
    void layoutAndUpdateBoundsForPaperSize(const QSizeF& paperSize);
    const QList<PrintPage>& pages() const { return m_pages; }
    double height() const { return m_height; }
    double width() const { return m_width; }
    // Page n (from 1) covers y (n - 1) × page height, one page high.
    double pageTop(int page) const { return (page - 1) * m_paperSize.height(); }

    // The height of a task's row: 40, plus its notes laid out in the width less 20.
    double taskHeight(const ZeltoTask& task) const;

    // Draws page `page` (from 1) with the painter's origin at that page's top left.
    void drawPage(QPainter& painter, int page) const;
    // Every page on the device, one point per unit of the list. False when the device cannot
    // be painted on.
    bool print(QPagedPaintDevice& device) const;

private:
    QRectF notesRect(const QString& notes) const;

    QFont m_separatorFont;
    QFont m_taskTitleFont;
    QFont m_taskDescriptionFont;
    QFont m_listTitleFont;
    QList<PrintPage> m_pages;
    QSizeF m_paperSize;
    QList<PrintSection> m_tasks;
    QString m_title;
    double m_width;
    double m_height;
};
