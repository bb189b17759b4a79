#pragma once

#include "PrintPagination.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;
class ZeltoCategory;
class ZeltoUser;

// Prints a displayed task list: one CategoryPrintingView per job, laid out for the printable
// area of the job's page. The print dialog also offers a PDF file as its printer.
class PrintCommand
{
public:
    // The selected category's title, "Task for %@" with the selected member's name, or no
    // title for any other selection.
    static QString printTitle(const ZeltoCategory* category, const ZeltoUser* member);

    // Runs the print dialog over `parent` and prints when it is accepted. The sections are
    // taken once the dialog has closed: the tasks shown before it may have gone meanwhile.
    // The printer keeps its settings for the next job in this run.
    static void run(QWidget* parent, const std::function<QList<PrintSection>()>& sections,
                    const QString& title);

    // Lays the list out for the device's page and prints every page. False when the device
    // cannot be painted on.
    static bool printOn(QPagedPaintDevice& device, const QList<PrintSection>& sections,
                        const QString& title);
    // A PDF file of the list (written under a temporary name, then renamed); false when it
    // cannot be written.
    static bool printToPdf(const QString& path, const QList<PrintSection>& sections,
                           const QString& title, const QPageLayout& layout = defaultLayout());

    static QPageLayout defaultLayout();

    // For tests: while set, run() calls the stand-in where it would show the dialog (other
    // members' commands may arrive meanwhile, as under the modal dialog) and writes the PDF
    // file it answers; an empty answer is a cancelled dialog. Unset brings the dialog back.
    using DialogStandIn = std::function<QString()>;
    static void setDialogStandIn(DialogStandIn standIn);
};
