// The quick search over a 10,000-task document, one search per keystroke of a typed word:
// through the word index (and what building it costs, paid at the first keystroke after a
// change), beside the walk over every task's text and a case-insensitive substring scan of the
// same text, the floor of any search that reads every character once.

#include "BenchTiming.h"
#include "DocumentGenerator.h"
#include "QuickSearch.h"
#include "QuickSearchIndex.h"
#include "ZeltoDocument.h"

#include <cstdio>

namespace {

double run(const char* shapeName, const DocumentGenerator::TaskShape& shape)
{
    const int taskCount = 10000;
    const auto document = DocumentGenerator().generate(taskCount, shape);
    // A word the generator uses, typed letter by letter, then one that matches nothing.
    const QStringList typed = {"r", "re", "rev", "revi", "revie", "review", "x", "xq", "xqz"};
    const int runs = 21;

    QuickSearchIndex index;
    const double build = BenchTiming::medianMillis(5, [&] { index.build(*document); });
    std::printf("quick search over %d %s tasks, median of %d runs per keystroke (ms); "
                "index built in %.1f ms\n",
                taskCount, shapeName, runs, build);
    std::printf("%-8s %8s %10s %10s %10s\n", "text", "found", "index", "walk", "substring");
    double worst = 0;
    for (const QString& text : typed) {
        qsizetype found = 0;
        const double indexed =
            BenchTiming::medianMillis(runs, [&] { found = index.search(*document, text).size(); });
        qsizetype walked = 0;
        const double walk = BenchTiming::medianMillis(
            runs, [&] { walked = QuickSearch::search(*document, text).size(); });
        if (walked != found)
            std::printf("the index found %lld, the walk %lld\n", qlonglong(found),
                        qlonglong(walked));
        const double reference = BenchTiming::medianMillis(runs, [&] {
            qsizetype scanned = 0;
            for (const auto& task : document->tasks())
                if (task->description().contains(text, Qt::CaseInsensitive) ||
                    task->title().contains(text, Qt::CaseInsensitive))
                    ++scanned;
            return scanned;
        });
        worst = std::max(worst, indexed);
        std::printf("%-8s %8lld %10.3f %10.3f %10.3f\n", qPrintable(text), qlonglong(found),
                    indexed, walk, reference);
    }
    std::printf("slowest keystroke through the index %.3f ms; goal under 5 ms: %s\n\n", worst,
                worst < 5 ? "met" : "MISSED");
    return worst;
}

} // namespace

int main()
{
    // Everyday tasks (a line or two of notes), then a busy team's (long notes).
    run("everyday", DocumentGenerator::TaskShape::light());
    run("busy", DocumentGenerator::TaskShape::busy());
    return 0;
}
