// The quick search: lowered word prefixes over notes, then titles, in document order; the
// index gives the same answers as the walk over the text.

#include "QuickSearch.h"
#include "QuickSearchIndex.h"
#include "ZeltoDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickSearchTest, FindsTasksWithAWordStartingWithTheText)
{
    ZeltoDocument document;
    const auto add = [&](quint64 id, const char* title, const char* notes, bool done = false) {
        auto task = std::make_unique<ZeltoTask>(id);
        task->setTitle(QString::fromUtf8(title));
        task->setDescription(QString::fromUtf8(notes));
        task->setDone(done);
        document.addTask(std::move(task));
    };
    add(1, "Weekly report", "");
    add(2, "Budget", "send the REPORT\nto Anna");
    add(3, "Repaint the hall", "", true);
    add(4, "Prepare", "unreported costs");
    add(5, "Café menu", "Über alles\tcheck");
    // Letters whose lower case is unusual: the Kelvin sign U+212A lowers to a plain k, and İ
    // lowers to an i followed by a combining dot, two characters for one.
    add(6, "Kelvin", "\u212Aelvin degrees; İstanbul İ");

    struct Case
    {
        const char* text;
        QList<quint64> found;
    };
    // "rep" finds 1 by its title, 2 by its notes and 3 although it is done, but not 4, where the
    // letters stand only inside "Prepare" and "unreported". "weekly report" finds nothing because
    // the text is compared with single words, "reports" because it is longer than the word, and
    // empty or blank text because it doesn't match everything.
    const Case cases[] = {
        {"rep", {1, 2, 3}}, {"REP", {1, 2, 3}}, {"port", {}},    {"weekly report", {}},
        {"weekly", {1}},    {"anna", {2}},      {"caf", {5}},    {"café", {5}},
        {"über", {5}},      {"check", {5}},     {"reports", {}}, {"", {}},
        {" ", {}},          {"kel", {6}},       {"\u212A", {6}}, {"i̇st", {6}},
    };
    QuickSearchIndex index;
    // An index that was never built answers with nothing; it does not fall back to walking the
    // document.
    EXPECT_TRUE(index.search(document, "rep").isEmpty());
    index.build(document);
    const auto ids = [](const QList<ZeltoTask*>& tasks) {
        QList<quint64> found;
        for (const ZeltoTask* task : tasks)
            found.append(task->ID());
        return found;
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ids(QuickSearch::search(document, text)), c.found) << c.text;
        EXPECT_EQ(ids(index.search(document, text)), c.found) << "index: " << c.text;
    }
}

} // namespace
