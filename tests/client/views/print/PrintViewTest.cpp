// The printed task list: pagination with given row heights, the rows' heights, the title
// rule and the pages of a real PDF.

#include "CategoryPrintingView.h"
#include "PrintCommand.h"
#include "PrintSample.h"
#include "ZeltoDocument.h"

#include <QFile>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each task's height is its identifier, so a case reads as a list of heights.
struct Heights
{
    // Owns the tasks. Sections and pages hold only the pointers addTask hands back, so a Heights
    // must outlive the pages made from it.
    ZeltoDocument document;
    // A running number that has nothing to do with the height, so two rows of 40 are still two
    // tasks. The height travels in the priority.
    quint64 next = 1;

    PrintSection section(const char* title, std::initializer_list<int> heights)
    {
        PrintSection section{QString::fromLatin1(title), {}};
        for (int height : heights) {
            auto task = std::make_unique<ZeltoTask>(next++);
            task->setPriority(float(height));
            section.tasks.append(document.addTask(std::move(task)));
        }
        return section;
    }
};

// Passed to paginate as the measuring function in place of a view, so the expected page breaks
// depend on no font or text layout.
double heightOf(const ZeltoTask& task)
{
    return task.priority();
}

// Page contents written as "S0" (band of section 0) and "40" (a task of that height).
QList<QStringList> describe(const QList<PrintPage>& pages)
{
    QList<QStringList> described;
    for (const PrintPage& page : pages) {
        QStringList rows;
        // A row without a task is a band. Whole priorities print without decimals, so 40.0 becomes
        // "40" as in the expected lists.
        for (const PrintRow& row : page)
            rows.append(row.task ? QString::number(row.task->priority())
                                 : QStringLiteral("S%1").arg(row.section));
        described.append(rows);
    }
    return described;
}

TEST(PrintPaginationTest, PagesFollowTheRules)
{
    struct Case
    {
        const char* name;
        std::function<QList<PrintSection>(Heights&)> sections;
        double pageHeight;
        QList<QStringList> pages;
    };
    const Case cases[] = {
        {"no section: one page with the title only",
         [](Heights&) { return QList<PrintSection>(); },
         200,
         {{}}},
        {"everything fits",
         [](Heights& h) {
             // 25 + 35 + 40 + 40 + 35 + 40 = 215, below the 300 available.
             return QList{h.section("a", {40, 40}), h.section("b", {40})};
         },
         300,
         {{"S0", "40", "40", "S1", "40"}}},
        // 25 header + 35 band + 40 + 40 = 140; 60 left, section b needs 35 + 80.
        {"a section moves with its first task",
         [](Heights& h) {
             return QList{h.section("a", {40, 40}), h.section("b", {80})};
         },
         200,
         {{"S0", "40", "40"}, {"S1", "80"}}},
        // 25 + 35 + 100 = 160; 40 left, the 60 goes on with its band again.
        {"a section running over repeats its band",
         [](Heights& h) {
             return QList{h.section("a", {100, 60, 40})};
         },
         200,
         {{"S0", "100"}, {"S0", "60", "40"}}},
        {"exactly full",
         [](Heights& h) {
             // 25 + 35 + 40 + 100 = 200: a row that ends exactly at the page height still belongs
             // to the page.
             return QList{h.section("a", {40, 100})};
         },
         200,
         {{"S0", "40", "100"}}},
        // A band is counted with the 10 points drawn above it: 25 + 35 + 40 + 35 + 40 = 175.
        {"bands count their gap",
         [](Heights& h) {
             // After those 175 points 25 are left, too few for the task of 30, so it opens a new
             // page under a repeated band.
             return QList{h.section("a", {40}), h.section("b", {40, 30})};
         },
         200,
         {{"S0", "40", "S1", "40"}, {"S1", "30"}}},
        {"a task taller than a page leaves no blank page",
         [](Heights& h) {
             // 25 + 35 + 500 is far above 200, but no other page would hold the task either, so it
             // stays with its band on the first page instead of leaving that page empty.
             return QList{h.section("a", {500}), h.section("b", {40})};
         },
         200,
         {{"S0", "500"}, {"S1", "40"}}},
        {"a section without tasks is left out",
         [](Heights& h) {
             // The remaining band is S1, not S0: a row's section is the index in the list passed
             // in, and skipped sections still count.
             return QList{h.section("a", {}), h.section("b", {40})};
         },
         200,
         {{"S1", "40"}}},
    };
    for (const Case& c : cases) {
        // Fresh for each case, and declared before the pages that point into its document.
        Heights heights;
        const QList<PrintPage> pages =
            PrintPagination::paginate(c.sections(heights), c.pageHeight, heightOf);
        EXPECT_EQ(describe(pages), c.pages) << c.name;
    }
}

TEST(CategoryPrintingViewTest, NotesAddTheirLaidOutHeight)
{
    CategoryPrintingView view(QSizeF(500, 700));
    ZeltoTask plain(1);
    // No description gives the bare row height of 40, the base for the comparisons below.
    plain.setDescription(QString());
    ZeltoTask oneLine(2);
    oneLine.setDescription(QStringLiteral("Bring the script."));
    ZeltoTask long_(3);
    // 41 characters repeated 20 times make 820, with a space after each 40 letters as a place to
    // wrap, so the note takes many lines at this width.
    long_.setDescription(QString(40, u'x').append(QStringLiteral(" ")).repeated(20));
    EXPECT_EQ(view.taskHeight(plain), 40);
    // The notes are checked against bounds because their exact height depends on the font of the
    // machine running the test.
    EXPECT_GT(view.taskHeight(oneLine), 40);
    EXPECT_LT(view.taskHeight(oneLine), 60);
    EXPECT_GT(view.taskHeight(long_), 2 * view.taskHeight(oneLine));
}

TEST(CategoryPrintingViewTest, TheListIsAsTallAsItsPages)
{
    PrintSample sample;
    CategoryPrintingView view(QSizeF(523, 770));
    view.setTasks(sample.sections);
    view.layoutAndUpdateBoundsForPaperSize(QSizeF(523, 770));
    // Must stop the test on failure, since pages()[1] is read further down.
    ASSERT_EQ(view.pages().size(), 2);
    EXPECT_EQ(view.height(), 2 * 770);
    // pageTop counts pages from 1, so page 2 starts one page height down, while pages() is indexed
    // from 0.
    EXPECT_EQ(view.pageTop(2), 770);
    // The second page opens with the running section's band again.
    EXPECT_EQ(view.pages()[1].first(), (PrintRow{2, nullptr}));
}

TEST(PrintCommandTest, TitleFollowsTheSelection)
{
    ZeltoCategory category(1);
    category.setTitle(QStringLiteral("Fair"));
    ZeltoUser member(2);
    member.setName(QStringLiteral("Anna"));
    EXPECT_EQ(PrintCommand::printTitle(&category, nullptr), "Fair");
    EXPECT_EQ(PrintCommand::printTitle(nullptr, &member), "Task for Anna");
    // QString treats null and empty as equal, so either one passes here.
    EXPECT_EQ(PrintCommand::printTitle(nullptr, nullptr), QString());
}

// Counts the page objects in the raw bytes of the file, which works as long as they are written as
// plain text. An unreadable file gives -1, which matches no real page count.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead rejects "/Type /Pages", the node of the page tree, which would otherwise add
    // to the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding.
    const QString text = QString::fromLatin1(file.readAll());
    int count = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

TEST(PrintCommandTest, PdfHoldsOnePagePerLaidOutPage)
{
    QTemporaryDir dir;
    PrintSample sample;
    const QPageLayout layout = PrintCommand::defaultLayout();
    // Laid out for the same printable area, in points, as the layout given to printToPdf. With
    // another size the two page counts could differ.
    CategoryPrintingView view(layout.paintRect(QPageLayout::Point).size());
    view.setTasks(sample.sections);
    view.layoutAndUpdateBoundsForPaperSize(layout.paintRect(QPageLayout::Point).size());

    const QString path = dir.filePath("list.pdf");
    ASSERT_TRUE(PrintCommand::printToPdf(path, sample.sections, "Spring fair", layout));
    EXPECT_EQ(pdfPageCount(path), view.pages().size());
    // Keeps the comparison above meaningful: with a one-page sample, a printer that ignored page
    // breaks would pass too.
    EXPECT_GE(view.pages().size(), 2);

    const QString empty = dir.filePath("empty.pdf");
    // An empty list still prints one page, in line with the pagination case without sections.
    ASSERT_TRUE(PrintCommand::printToPdf(empty, {}, "Nothing", layout));
    EXPECT_EQ(pdfPageCount(empty), 1);

    EXPECT_FALSE(PrintCommand::printToPdf(dir.filePath("no/such/folder/x.pdf"), {}, "x", layout));
}

} // namespace
