// Draws the Korvel import dialog for docs/ (docs/make-screenshot.sh).

#include "BlackStyle.h"
#include "KorvelImportDialog.h"

#include <QApplication>

#include <cstdio>

// Returns 0 when the picture was saved, 1 when saving failed and 2 for a wrong number of
// arguments, so that a calling script can stop.
int main(int argc, char* argv[])
{
    // The look ZeltoClient's start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMPORT.png\n", argv[0]);
        return 2;
    }
    KorvelImportDialog dialog({{QStringLiteral("None"), 1},
                               {QStringLiteral("Spring fair"), 2},
                               {QStringLiteral("Office move"), 3}});
    dialog.setPackagePath(QStringLiteral("/home/ann/Projects/Spring fair.kvl"));
    dialog.show();
    // There is no running event loop here, so the pending show and layout events are handled by
    // hand before the picture is taken.
    application.processEvents();
    return dialog.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
