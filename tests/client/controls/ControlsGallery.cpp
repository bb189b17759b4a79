// Shows every dark control of the client in one dark window and saves it as a PNG: the picture
// in docs/. Run it on a real display or under Xvfb (docs/make-controls-screenshot.sh); without an
// output path it stays open.

#include "BlackSegmentedConrol.h"
#include "BlackStyle.h"
#include "BlackTableView.h"
#include "GradientBox.h"
#include "InformationBox.h"
#include "LightGradientBox.h"
#include "RoundedProgressBarView.h"
#include "TransparentTableView.h"
#include "WhiteSpinningProgressIndicator.h"
#include "ZDBlackShineBox.h"
#include "ZDProgressView.h"
#include "ZDProgressView2.h"
#include "ZDProgressView3.h"
#include "ZDProgressView4.h"
#include "ZDProgressViewBlocksGreen.h"
#include "ZDProgressViewBlocksOrange.h"
#include "ZDProgressViewiPhone.h"
#include "ZDProgressViewThin.h"
#include "ZDStandardGradientBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Each widget is created without a parent. The form layout built on column adopts it when its row
// is added, so deleting column frees the whole tree. The caller places the returned widget in its
// own layout.
QWidget* progressColumn()
{
    auto* column = new QWidget;
    auto* form = new QFormLayout(column);
    // Callers make their other settings before they call add, so the value meets the final maximum
    // and sizeHint is read from a finished bar. Fixing that hint as the minimum height keeps the
    // grid from squeezing the bar below it.
    const auto add = [&](const QString& name, ZDProgressView* bar, double value) {
        bar->setDoubleValue(value);
        bar->setMinimumWidth(260);
        bar->setMinimumHeight(bar->sizeHint().height());
        form->addRow(new QLabel(name), bar);
    };
    auto* plain = new ZDProgressView;
    plain->setMarkersCount(3);
    add(QStringLiteral("ZDProgressView"), plain, 42.5);
    auto* striped = new ZDProgressView;
    striped->setHasStripes(true);
    striped->setDisplayPercentage(true);
    // With a maximum of 200, the value 50 is a share of 25 percent, so the value and the
    // percentage can be told apart in the picture.
    striped->setMaxValue(200);
    add(QStringLiteral("stripes, percentage"), striped, 50);
    auto* below = new ZDProgressView;
    below->setMarkersAtTop(false);
    add(QStringLiteral("markers below"), below, 75);
    add(QStringLiteral("ZDProgressView2"), new ZDProgressView2, 30);
    add(QStringLiteral("ZDProgressView3"), new ZDProgressView3, 60);
    add(QStringLiteral("ZDProgressView4"), new ZDProgressView4, 100);
    add(QStringLiteral("ZDProgressViewBlocksGreen"), new ZDProgressViewBlocksGreen, 40);
    add(QStringLiteral("ZDProgressViewBlocksOrange"), new ZDProgressViewBlocksOrange, 80);
    auto* thin = new ZDProgressViewThin;
    thin->setMarkersCount(2);
    add(QStringLiteral("ZDProgressViewThin"), thin, 65);
    add(QStringLiteral("ZDProgressViewiPhone"), new ZDProgressViewiPhone, 55);
    // The lambda takes a ZDProgressView pointer, so this bar gets its value through setValue and
    // repeats the width and the form row by hand.
    auto* rounded = new RoundedProgressBarView;
    rounded->setValue(0.6);
    rounded->setMinimumWidth(260);
    form->addRow(new QLabel(QStringLiteral("RoundedProgressBarView")), rounded);
    return column;
}

// Returns a view without a parent, and the caller's layout takes it over. The same content is
// built for both values of enabled, so two tables side by side differ only in that state.
QWidget* table(bool enabled)
{
    auto* model = new QStandardItemModel(30, 3);
    model->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Assigned to"),
                                      QStringLiteral("Due date and time")});
    const QStringList titles = {"Plan the release", "Write the notes", "Call the printer",
                                "Order paper",      "Book the room",   "Send invitations"};
    for (int row = 0; row < model->rowCount(); ++row) {
        // The titles repeat after six rows: row 7 takes index 7 % 6 = 1, "Write the notes". The
        // model takes ownership of each item set here.
        model->setItem(row, 0, new QStandardItem(titles[row % titles.size()]));
        model->setItem(row, 1, new QStandardItem(row % 2 ? "Ann" : "Bob"));
        auto* due = new QStandardItem(QStringLiteral("2026-12-%1").arg(row + 10));
        // One disabled cell in an otherwise enabled row shows how the table draws a single
        // disabled item, as opposed to a wholly disabled view.
        if (row == 3)
            due->setEnabled(false);
        model->setItem(row, 2, due);
    }
    auto* view = new BlackTableView;
    // setModel doesn't take ownership, so the model is made a child of the view and is deleted
    // with it.
    model->setParent(view);
    view->setModel(model);
    // Widths and selection must follow setModel, because a view without a model has no columns to
    // size and no row to select. The three columns take 300 of the 320 pixels of minimum width.
    view->setColumnWidth(0, 130);
    view->setColumnWidth(1, 90);
    view->setColumnWidth(2, 80);
    view->selectRow(2);
    // Disabling the view comes last and leaves the selection in place, so the disabled table shows
    // a selected row too.
    view->setEnabled(enabled);
    view->setMinimumSize(320, 170);
    return view;
}

// Builds the rows from top to bottom. A nested layout may be filled before it belongs to column:
// addLayout then hands its widgets to column as their parent.
QWidget* buttonColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* row = new QHBoxLayout;
    auto* defaultButton = new QPushButton(QStringLiteral("Connect"));
    // The flag gives the style a default button to draw beside the ordinary and the disabled one.
    defaultButton->setDefault(true);
    row->addWidget(defaultButton);
    row->addWidget(new QPushButton(QStringLiteral("Cancel")));
    auto* disabled = new QPushButton(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    row->addWidget(disabled);
    layout->addLayout(row);

    auto* popUp = new QComboBox;
    popUp->addItems(
        {QStringLiteral("Due date"), QStringLiteral("Title"), QStringLiteral("Priority")});
    layout->addWidget(popUp);

    auto* checks = new QHBoxLayout;
    auto* on = new QCheckBox(QStringLiteral("On"));
    on->setChecked(true);
    auto* mixed = new QCheckBox(QStringLiteral("Mixed"));
    mixed->setTristate(true);
    // The partial state is set from code so that the picture shows it without a click. The box
    // after it is both checked and disabled, a combination the style has to draw as well.
    mixed->setCheckState(Qt::PartiallyChecked);
    auto* offDisabled = new QCheckBox(QStringLiteral("Disabled"));
    offDisabled->setChecked(true);
    offDisabled->setEnabled(false);
    checks->addWidget(on);
    checks->addWidget(new QCheckBox(QStringLiteral("Off")));
    checks->addWidget(mixed);
    checks->addWidget(offDisabled);
    layout->addLayout(checks);

    // Radio buttons with the same parent exclude one another. These three all end up as children
    // of column, so they form one group, and a further radio button placed straight in column
    // would join it.
    auto* radios = new QHBoxLayout;
    auto* day = new QRadioButton(QStringLiteral("Day"));
    day->setChecked(true);
    radios->addWidget(day);
    radios->addWidget(new QRadioButton(QStringLiteral("Week")));
    radios->addWidget(new QRadioButton(QStringLiteral("Month")));
    layout->addLayout(radios);

    auto* segments = new BlackSegmentedConrol;
    segments->setSegments({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
    // The segments are set first, so that the index refers to a list already in place.
    segments->setSelectedSegment(1);
    layout->addWidget(segments);

    auto* spinners = new QHBoxLayout;
    for (int side : {16, 32}) {
        auto* spinner = new WhiteSpinningProgressIndicator;
        // The fixed size keeps the layout from stretching the indicators, which are shown small
        // and large at the same value.
        spinner->setFixedSize(side, side);
        spinner->setDoubleValue(0.25);
        spinners->addWidget(spinner);
    }
    auto* scroller = new QScrollBar(Qt::Horizontal);
    scroller->setRange(0, 100);
    // The page step decides the length of the handle: the scroll bar stands for 100 + 30 = 130
    // units, of which 30 are visible, a little under a quarter.
    scroller->setPageStep(30);
    scroller->setValue(35);
    // Stretch 1 gives the scroll bar all the width the two fixed indicators leave.
    spinners->addWidget(scroller, 1);
    layout->addLayout(spinners);
    auto* tables = new QHBoxLayout;
    tables->addWidget(table(true));
    tables->addWidget(table(false));
    // The tables are the only row with a stretch factor, so spare height goes to them rather than
    // between the controls.
    layout->addLayout(tables, 1);
    return column;
}

QWidget* boxRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Puts a caption inside a box and returns the box, so the call can stand within addWidget. The
    // text colour is chosen for each box to stay readable: white on the black shine, black on the
    // others.
    const auto labelled = [](QWidget* box, const QString& text, const QColor& colour) {
        box->setMinimumSize(120, 60);
        auto* inner = new QVBoxLayout(box);
        auto* label = new QLabel(text);
        // The label's own palette is copied and one role changed, so its other colours stay as
        // they were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        inner->addWidget(label);
        return box;
    };
    layout->addWidget(labelled(new GradientBox, QStringLiteral("GradientBox"), Qt::black));
    layout->addWidget(
        labelled(new LightGradientBox, QStringLiteral("LightGradientBox"), Qt::black));
    layout->addWidget(labelled(new ZDBlackShineBox, QStringLiteral("ZDBlackShineBox"), Qt::white));
    layout->addWidget(
        labelled(new ZDStandardGradientBox, QStringLiteral("ZDStandardGradientBox"), Qt::black));
    layout->addWidget(labelled(new InformationBox, QStringLiteral("InformationBox"), Qt::black));
    return row;
}

} // namespace

// With no argument the gallery runs until its window is closed. With a path it saves one picture,
// ends by itself and reports through the exit code whether the file was written.
int main(int argc, char* argv[])
{
    // setStyle is static and comes before the application object, so that the application starts
    // out with this style and its palette. The application takes ownership of the style.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("controlsGallery"));
    window.setWindowTitle(QStringLiteral("Zelto controls"));
    auto* grid = new QGridLayout(&window);
    grid->addWidget(progressColumn(), 0, 0);
    grid->addWidget(buttonColumn(), 0, 1);
    // The boxes span both columns of the second grid row.
    grid->addWidget(boxRow(), 1, 0, 1, 2);
    window.show();
    if (argc < 2)
        return application.exec();

    // The argument arrives in the encoding of the locale, so a path with non-ASCII letters needs
    // this conversion.
    const QString output = QString::fromLocal8Bit(argv[1]);
    // Failure is the starting value: if the window is closed before the timer fires, the loop ends
    // and 1 is returned.
    int status = 1;
    // The delay gives the event loop time to show and lay out the window before it is grabbed.
    // Capturing by reference works because main stays in exec, with its locals alive, until the
    // lambda calls exit.
    QTimer::singleShot(300, &application, [&] {
        // The format follows from the suffix of the path. A path whose suffix names no image
        // format makes save fail, which gives 1.
        status = window.grab().save(output) ? 0 : 1;
        application.exit(status);
    });
    application.exec();
    return status;
}
