#include "PrintCommand.h"

#include "CategoryPrintingView.h"
#include "Localization.h"
#include "ZeltoCategory.h"
#include "ZeltoUser.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {
PrintCommand::DialogStandIn& dialogStandIn()
{
    static PrintCommand::DialogStandIn standIn;
    return standIn;
}
} // namespace

// A category wins when both are given; with neither, the title is a null string.
QString PrintCommand::printTitle(const ZeltoCategory* category, const ZeltoUser* member)
{
    if (category)
        return category->title();
    if (member)
        return Localization::localizedFormat(QStringLiteral("Task for %@"), {member->name()});
    return QString();
}

bool PrintCommand::printOn(QPagedPaintDevice& device, const QList<PrintSection>& sections,
                           const QString& title)
{
    // The area inside the margins, in points, serves both as the view's width and as the page
    // height.
    const QSizeF printable = device.pageLayout().paintRect(QPageLayout::Point).size();
    CategoryPrintingView view(printable);
    view.setTasks(sections);
    view.layoutAndUpdateBoundsForPaperSize(printable);
    view.setTitle(title);
    return view.print(device);
}

void PrintCommand::run(QWidget* parent, const std::function<QList<PrintSection>()>& sections,
                       const QString& title)
{
    if (dialogStandIn()) {
        const QString pdf = dialogStandIn()();
        if (!pdf.isEmpty())
            printToPdf(pdf, sections(), title);
        return;
    }
    static QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setAccessibleName(QStringLiteral("Print"));
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer, sections(), title);
}

bool PrintCommand::printToPdf(const QString& path, const QList<PrintSection>& sections,
                              const QString& title, const QPageLayout& layout)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer lives in its own block so that it is finished with the file before commit().
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        if (!printOn(writer, sections, title)) {
            // Drops what was written, so a file already at the path stays as it was.
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QPageLayout PrintCommand::defaultLayout()
{
    // A4 is 595 by 842 points; margins of 36 leave 523 by 770 for the list.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

void PrintCommand::setDialogStandIn(DialogStandIn standIn)
{
    dialogStandIn() = std::move(standIn);
}
