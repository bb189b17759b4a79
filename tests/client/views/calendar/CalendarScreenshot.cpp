// Draws the calendar in each mode on a sample week and saves one PNG per mode (and one of a
// drag under way) into the given folder.
#include "BlackStyle.h"
#include "CalendarPane.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "ProtocolConstants.h"
#include "RecordingCalendarDelegate.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <cstdio>

namespace {

struct Sample
{
    // A day below 10 is put in January 2015 and the others in December 2014, so 3 becomes 3
    // January 2015 and 29 stays 29 December.
    int day;
    int hour;
    const char* title;
    float priority;
    bool locked;
};

// Days 15 to 19 fall in the shown week of 14 to 20 December; 22 and 29 belong to the month alone,
// and 3 January to none of the three modes.
const Sample kSamples[] = {
    {15, 9, "Team meeting", 0, false},
    {15, 11, "Review the budget", 3, false},
    {16, 14, "Call the printer about the new brochure layout", 8, false},
    {16, 16, "Ship the release", 10, false},
    {17, 10, "Write the minutes", 5, false},
    {17, 13, "Edited by Bob", 2, true},
    {17, 15, "Plan the party", 6, false},
    {18, 9, "Dentist", 0, false},
    {19, 12, "Weekly report", 4, false},
    {22, 9, "Inventory", 7, false},
    {29, 10, "Year-end review", 9, false},
    {3, 10, "Order supplies", 1, false},
};

// Hands a left-button event straight to the widget, so its handlers have run when this returns.
// The point is in the widget's own coordinates. A move names no button as its cause but still
// reports the left one as held.
void send(QWidget& target, QEvent::Type type, const QPointF& point)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, target.mapToGlobal(point), button, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Pending events are processed first, so that layout requests left by the last change are handled
// before the grab. A failed write is printed and returned, and the caller goes on.
bool save(QWidget& pane, const QString& path)
{
    QApplication::processEvents();
    const bool saved = pane.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // The look ZeltoClient's start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QTimeZone zone("Europe/Berlin");
    // The clock is fixed so that the pictures do not depend on the day of the run: today is
    // Wednesday, in the week from Sunday 14 December.
    const QDateTime now(QDate(2014, 12, 17), QTime(10, 0), zone);
    const CalendarEnvironment environment([now] { return now; }, zone,
                                          QLocale(QStringLiteral("en_US")));

    ZeltoDocument document;
    auto member = std::make_unique<ZeltoUser>(1);
    member->setEmail(QStringLiteral("ann@example.com"));
    ZeltoUser* ann = document.addUser(std::move(member));
    quint64 id = 10;
    for (const Sample& sample : kSamples) {
        auto task = std::make_unique<ZeltoTask>(id++);
        task->setTitle(QString::fromUtf8(sample.title));
        const int month = sample.day < 10 ? 1 : 12;
        const int year = month == 1 ? 2015 : 2014;
        task->setDate(QDateTime(QDate(year, month, sample.day), QTime(sample.hour, 0), zone));
        task->setPriority(sample.priority);
        if (sample.locked)
            task->attributes().insert(kZeltoTaskEditedAttribute, true);
        document.assignTaskToUser(document.addTask(std::move(task)), ann);
    }
    RecordingCalendarDelegate delegate;
    User account;
    account.setEmail(QStringLiteral("ann@example.com"));
    delegate.account = account;
    delegate.document = &document;

    CalendarPane pane(nullptr, environment);
    pane.calendarController().setDelegate(&delegate);
    const int scroller = pane.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Seven week columns of 120 points make 840; the rest is room for the vertical scroll bar.
    pane.resize(840 + scroller, 360);
    pane.show();
    QList<ZeltoTask*> tasks;
    for (const auto& task : document.tasks())
        tasks.append(task.get());

    bool saved = true;
    const struct
    {
        int mode;
        const char* name;
    } modes[] = {{CalendarViewMode::Day, "calendar-day.png"},
                 {CalendarViewMode::Week, "calendar-week.png"},
                 {CalendarViewMode::Month, "calendar-month.png"}};
    for (const auto& mode : modes) {
        pane.setViewMode(mode.mode);
        pane.calendarController().setTasks(tasks);
        pane.calendarView().layoutObjectsIfNeeded();
        // The 31 columns of 120 points are wider than the pane. Scrolling by twelve of them puts
        // the 13th at the left edge.
        if (mode.mode == CalendarViewMode::Month) {
            // Mid-month, where the tasks are.
            pane.findChild<QScrollArea*>(QStringLiteral("gridScrollView"))
                ->horizontalScrollBar()
                ->setValue(12 * 120);
        }
        if (mode.mode == CalendarViewMode::Week) {
            // The selected box: Write the minutes, on Wednesday.
            send(pane.calendarView(), QEvent::MouseButtonPress, QPointF(3 * 120 + 60, 10));
            send(pane.calendarView(), QEvent::MouseButtonRelease, QPointF(3 * 120 + 60, 10));
        }
        // save() stands before the && so that it still runs after an earlier picture has failed,
        // while one failure keeps the result false.
        saved = save(pane, QDir(folder).filePath(QString::fromLatin1(mode.name))) && saved;
    }

    // A drag under way in the week: the box follows the pointer, the ghost marks the drop.
    pane.setViewMode(CalendarViewMode::Week);
    pane.calendarController().setTasks(tasks);
    pane.calendarView().layoutObjectsIfNeeded();
    QWidget& grid = pane.calendarView();
    // Column 2 is Tuesday 16 and y 10 its first row, so this takes hold of the call to the
    // printer. The short move of 20 points turns the press into a drag; the next one reaches
    // column 4, Thursday 18.
    send(grid, QEvent::MouseButtonPress, QPointF(2 * 120 + 60, 10));
    send(grid, QEvent::MouseMove, QPointF(2 * 120 + 80, 14));
    send(grid, QEvent::MouseMove, QPointF(4 * 120 + 30, 52));
    saved = save(pane, QDir(folder).filePath(QStringLiteral("calendar-drag.png"))) && saved;
    // Let go over Tuesday, the box's own day, so that the drag ends without a new date for the
    // task.
    send(grid, QEvent::MouseButtonRelease, QPointF(2 * 120 + 60, 10));
    return saved ? 0 : 1;
}
