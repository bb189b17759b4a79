// Draws the Korvel import dialog and the quick-search panel for docs/ (docs/make-screenshot.sh).

#include "KorvelImportDialog.h"
#include "QuickSearchPanel.h"
#include "ui_QuickSearchPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>

#include <cstdio>

// Fills both widgets with fixed sample data, lets Qt lay them out and paint them, and saves each
// as an image under the paths given as arguments. The exit code is 2 for a wrong number of
// arguments and 1 when saving fails.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMPORT.png SEARCH.png\n", argv[0]);
        return 2;
    }
    KorvelImportDialog dialog(
        {QStringLiteral("None"), QStringLiteral("Spring fair"), QStringLiteral("Office move")});
    dialog.setPackagePath(QStringLiteral("/home/ann/Projects/Spring fair.kvl"));
    dialog.show();
    application.processEvents();

    QMainWindow window;
    QuickSearchPanel panel(&window);
    panel.ui().panelSearchField->setText(QStringLiteral("rep"));
    for (const char* title : {"Weekly report", "Budget for the hall", "Repaint the stage"})
        panel.ui().searchResultList->addItem(QString::fromLatin1(title));
    panel.fitToResults(180);
    panel.show();
    application.processEvents();

    // The second image is attempted only if the first was saved, so a failure there leaves the
    // search image unwritten.
    const bool saved = dialog.grab().save(QString::fromLocal8Bit(argv[1])) &&
                       panel.grab().save(QString::fromLocal8Bit(argv[2]));
    return saved ? 0 : 1;
}
