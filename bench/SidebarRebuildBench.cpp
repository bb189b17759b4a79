/*
 * Times what follows another member's UpdateTask: applying the command, rebuilding the sidebar
 * with its list, and painting both. runSidebarRebuildBench() copies the source document, chooses a
 * category and passes it to measure(), which sets up real models and views around a mostly empty
 * host; report() prints the medians. Both measurements use the same copy, so the retitles of the
 * first are still there in the second.
 */
#include "SidebarRebuildBench.h"

#include "BenchTiming.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ReceivedCommandApplier.h"
#include "SidebarHost.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskListController.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "User.h"
#include "UserInfoViewController.h"
#include "ZeltoDocument.h"
#include "ZeltoOutlineView.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace BenchTiming;

namespace {

constexpr int kRuns = 21;
constexpr double kFrameMs = 16;
// Differs from the reader's ID in measure(), so the command comes from someone other than the
// receiving user.
const QString kSenderID = QStringLiteral("sender@example.com_7");

// The main window as far as the sidebar needs it: the list it fills is a real task list.
class BenchHost : public SidebarHost
{
public:
    BenchHost(ZeltoDocument& document, const User& account, TaskListController& list)
        : m_document(document), m_account(account), m_list(list)
    {}
    ZeltoDocument* document() const override { return &m_document; }
    const User* account() const override { return &m_account; }
    QList<quint64> heldLocks() const override { return {}; }
    void endTaskEditing() override {}
    void clearTaskSelection() override {}
    // The calls that change the list go to the real controller, so the rebuild pays for them.
    // Those for the toolbar, dashboard and calendar do nothing and stay out of the figures.
    void setShowDoneTasks(bool show) override { m_list.setShowDoneTasks(show); }
    void setUseSeparator(bool use) override { m_list.setUseSeparator(use); }
    void setTaskList(const QList<ZeltoTask*>& tasks) override { m_list.setTaskList(tasks); }
    void setCalendarTasks(const QList<ZeltoTask*>&) override {}
    void setTaskSortingMode(int mode) override { m_list.setTaskSortingMode(mode); }
    bool isCalendarShown() const override { return false; }
    void setSortControlVisible(bool) override {}
    void setAddTaskEnabled(bool) override {}
    void setCategoryMenuItemsVisible(bool, bool) override {}
    void revalidateToolbarSoon() override {}
    void setDashboardCounts(qint64, qint64) override {}
    void setOverallProgress(double) override {}
    void editCategory(const ZeltoCategory&) override {}
    bool moveTaskToCategory(ZeltoTask&, ZeltoCategory&) override { return false; }
    bool moveTaskToMember(ZeltoTask&, ZeltoUser&) override { return false; }

private:
    ZeltoDocument& m_document;
    const User& m_account;
    TaskListController& m_list;
};

} // namespace

namespace {

// Times are medians in milliseconds. When failed is set, the category was not selected or a
// command did not ask for a sidebar rebuild, and the times mean nothing.
struct Figures
{
    double apply = 0;
    double rebuild = 0;
    double paint = 0;
    int rows = 0;
    bool failed = false;
};

// Selects the category and times kRuns received retitles of its tasks.
Figures measure(ZeltoDocument& document, const User& account, const ZeltoCategory& shown)
{
    // Each object is declared after the ones it is given, and so is destroyed before them.
    TaskListController controller;
    TaskListModel model(controller);
    model.setContext(&document, &account);
    TaskListView list;
    list.setTaskModel(&model);
    list.resize(600, 800);
    BenchHost host(document, account, controller);
    UserInfoViewController card;
    SidebarPane pane(host, &card);
    pane.resize(240, 800);
    pane.refreshOutlineViewItem();
    // The row is found by the category's address, so `shown` must belong to this very document and
    // not to a copy.
    for (int row = 0; row < pane.model()->rowCount(); ++row) {
        if (pane.model()->itemAt(row)->category == &shown)
            pane.selectRow(row);
    }
    Figures figures;
    if (pane.sourceViewSelectedCategory() != &shown) {
        // Returning here leaves every time and the row count at 0.
        figures.failed = true;
        return figures;
    }
    // The category must hold at least one task, since the size is the divisor below. With 5 tasks,
    // run 7 retitles the one at index 2.
    const QList<quint64> shownTasks = shown.tasks();
    ReceivedCommandApplier applier(document);
    const ReceivedCommandContext context{.userID = QStringLiteral("reader@example.com_8")};
    std::vector<double> applyMs, rebuildMs, paintMs;
    for (int run = 0; run < kRuns; ++run) {
        // Another member retitles one of the shown tasks.
        const ZeltoTask* task = document.taskForID(shownTasks[run % shownTasks.size()]);
        // The command carries the whole task with a longer title, so it differs from what the
        // document holds even when the same task comes round again. It is built before the clock
        // starts, to keep that work out of the apply time.
        QVariantMap form = task->toDictionnary();
        form.insert(QStringLiteral("title"), task->title() + QStringLiteral(" (revised)"));
        const QVariantMap command =
            makeUserCommand(kZDZeltoProtocol_UpdateTask,
                            QVariantMap{{QStringLiteral("task"), form},
                                        {QStringLiteral("userName"), QStringLiteral("Sender")},
                                        {QStringLiteral("userID"), kSenderID}});
        QElapsedTimer clock;
        clock.start();
        const ReceivedCommandEffect effect = applier.apply(command, context);
        applyMs.push_back(millisSince(clock));
        // The flag sticks: one bad run marks the whole measurement as failed.
        figures.failed = figures.failed || !effect.rebuildSidebar;

        clock.restart();
        pane.refreshOutlineViewItem();
        rebuildMs.push_back(millisSince(clock));
        // The rebuild has to keep the selection, or later runs would time a different list.
        figures.failed = figures.failed || pane.sourceViewSelectedCategory() != &shown;

        // What the next frame then draws: every sidebar row (its badge counted afresh) and the
        // visible rows of the list.
        clock.restart();
        // grab() renders into a pixmap at once, so painting can be timed without showing a window
        // or running an event loop.
        pane.outlineView()->viewport()->grab();
        list.viewport()->grab();
        paintMs.push_back(millisSince(clock));
    }
    figures.apply = median(applyMs);
    figures.rebuild = median(rebuildMs);
    figures.paint = median(paintMs);
    // This is what the controller displays, not what the category holds, so report() prints both
    // numbers.
    figures.rows = int(controller.displayedTasks().size());
    return figures;
}

bool report(const char* what, int tasks, const Figures& figures)
{
    std::printf("  %s: %d tasks shown (%d rows)\n", what, tasks, figures.rows);
    std::printf("    reference: apply the command alone  %8.3f ms\n", figures.apply);
    std::printf("    rebuild sidebar + shown task list   %8.3f ms  (x%.0f the apply)\n",
                figures.rebuild, figures.rebuild / figures.apply);
    std::printf("    then paint sidebar + list once      %8.3f ms\n", figures.paint);
    // Only the rebuild is held to the goal; apply and paint are printed for comparison. A rebuild
    // of 4 ms beside an apply of 0.5 ms prints as x8 and meets the 16 ms.
    const bool met = figures.rebuild < kFrameMs;
    std::printf("    goal: the rebuild within one frame (%.0f ms): %s\n", kFrameMs,
                met ? "met" : "NOT met");
    return met;
}

} // namespace

bool runSidebarRebuildBench(const ZeltoDocument& source)
{
    // The retitles and the added category change the document, so they are made on a copy and the
    // caller's source stays as it was.
    const std::unique_ptr<ZeltoDocument> document =
        ZeltoDocument::initFromDictionnary(source.toDictionnary());
    User account;
    account.setName(document->users().front()->name());
    account.setEmail(document->users().front()->email());
    std::printf("One received UpdateTask on %d tasks, then the rebuild; median of %d runs\n",
                int(document->tasks().size()), kRuns);

    // The comparison is strict, so the first of equally large categories wins: sizes 3, 8, 8
    // choose the second.
    const ZeltoCategory* largest = nullptr;
    for (const std::unique_ptr<ZeltoCategory>& category : document->categories()) {
        if (!largest || category->tasks().size() > largest->tasks().size())
            largest = category.get();
    }
    const Figures usual = measure(*document, account, *largest);
    report("the largest category", int(largest->tasks().size()), usual);

    // The worst case: one list holding every task of the document.
    auto everything = std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID());
    everything->setTitle(QStringLiteral("Everything"));
    // The document takes ownership here; the returned pointer is the one to use afterwards.
    ZeltoCategory* all = document->addCategory(std::move(everything));
    for (const std::unique_ptr<ZeltoTask>& task : document->tasks())
        document->addTaskToCategory(task.get(), all);
    const Figures worst = measure(*document, account, *all);
    report("a category of every task", int(all->tasks().size()), worst);
    // A missed goal is only printed. The result tells whether both measurements were valid.
    return !usual.failed && !worst.failed;
}
