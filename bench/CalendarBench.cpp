// The month view of the calendar with 10,000 dated tasks: giving it the tasks (setTasks and
// the box layout that follows) and a full repaint of the view as it stands in its window,
// beside a QListWidget filled with and painting as many rows in the same run.

#include "BenchTiming.h"
#include "CalendarControllerDelegate.h"
#include "CalendarPane.h"
#include "CalendarView.h"
#include "CalendarViewMode.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QStyle>

#include <cstdio>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kTaskCount = 10000;
constexpr int kRuns = 9;
constexpr double kGoalMillis = 16;
const QSize kWindow(1100, 700);

class Owner : public CalendarControllerDelegate
{
public:
    ZeltoDocument* calendarDocument() const override { return document; }
    ZeltoDocument* document = nullptr;
};

void report(const char* what, double millis, double reference, const char* referenceName)
{
    std::printf("%-34s %8.2f ms   %-34s %8.2f ms   goal < %.0f ms: %s\n", what, millis,
                referenceName, reference, kGoalMillis, millis < kGoalMillis ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTimeZone zone("Europe/Berlin");
    const QDateTime now(QDate(2014, 12, 17), QTime(10, 0), zone);
    const CalendarEnvironment environment([now] { return now; }, zone,
                                          QLocale(QStringLiteral("en_US")));

    // Every task in the shown month, a few hundred a day, of every priority.
    ZeltoDocument document;
    QList<ZeltoTask*> tasks;
    QStringList titles;
    for (int n = 0; n < kTaskCount; ++n) {
        auto task = std::make_unique<ZeltoTask>(quint64(n + 1));
        task->setTitle(QStringLiteral("Task number %1 of the month").arg(n));
        task->setDate(QDateTime(QDate(2014, 12, 1 + n % 31), QTime(8 + n % 10, 0), zone));
        task->setPriority(float(n % 11));
        titles << task->title();
        tasks.append(document.addTask(std::move(task)));
    }
    Owner owner;
    owner.document = &document;

    CalendarPane pane(nullptr, environment);
    pane.calendarController().setDelegate(&owner);
    pane.resize(kWindow);
    pane.setViewMode(CalendarViewMode::Month);
    pane.show();
    QApplication::processEvents();

    const double setTasks = medianMillis(kRuns, [&] {
        pane.calendarController().setTasks(tasks);
        pane.calendarView().layoutObjectsIfNeeded();
    });
    QApplication::processEvents();
    const double repaint = medianMillis(kRuns, [&] { (void)pane.grab(); });
    // The repaint after a rebuild, as after a received command: new boxes of the same tasks.
    std::vector<double> firstRepaints;
    for (int run = 0; run < kRuns; ++run) {
        pane.calendarController().setTasks(tasks);
        pane.calendarView().layoutObjectsIfNeeded();
        QElapsedTimer clock;
        clock.start();
        (void)pane.grab();
        firstRepaints.push_back(millisSince(clock));
    }
    const double firstRepaint = median(firstRepaints);

    QListWidget list;
    list.resize(kWindow);
    list.show();
    QApplication::processEvents();
    const double fill = medianMillis(kRuns, [&] {
        list.clear();
        list.addItems(titles);
    });
    QApplication::processEvents();
    const double listRepaint = medianMillis(kRuns, [&] { (void)list.grab(); });

    std::printf("calendar month view, %d dated tasks, %dx%d window, median of %d runs\n",
                kTaskCount, kWindow.width(), kWindow.height(), kRuns);
    report("setTasks and box layout", setTasks, fill, "reference: QListWidget::addItems");
    report("full repaint of the month view", repaint, listRepaint,
           "reference: QListWidget repaint");
    report("repaint after a rebuild", firstRepaint, listRepaint, "reference: QListWidget repaint");
    return setTasks < kGoalMillis && repaint < kGoalMillis && firstRepaint < kGoalMillis ? 0 : 1;
}
