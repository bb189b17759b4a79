// Draws the updater's download window halfway through a download and saves it as a PNG.

#include "DownloadProgressMeter.h"
#include "ui_ZDAutoUpdater.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // QApplication has by now removed the options it recognizes, such as -platform, so the first
    // argument left is taken as the output path.
    if (argc < 2)
        return 2;
    QDialog window;
    Ui::ZDAutoUpdater ui;
    ui.setupUi(&window);
    DownloadProgressMeter meter(0.0);
    meter.setExpectedSize(7759462);
    meter.addChunk(1200000, 0.4);
    const std::optional<QString> text = meter.addChunk(1945000, 2.5);
    ui.downloadProgressIndicator->setRange(0, 1000);
    ui.downloadProgressIndicator->setValue(int(*meter.fraction() * 1000));
    ui.downloadInfoField->setText(text.value_or(QString()));
    window.adjustSize();
    window.show();
    // Lets the window handle its pending events before it is grabbed. save picks the image format
    // from the path's suffix.
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
