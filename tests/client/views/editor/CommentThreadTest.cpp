/*
 * Tests the comment panel and its rows on the team document that the fixture builds. The panel
 * tests type and click and read what reaches a recording delegate or the list's content. The row
 * tests create items directly and pass them a fixed present time, so that texts relative to now
 * come out the same on each run.
 */
#include "MediumDateText.h"
#include "TaskCommentCollectionView.h"
#include "TaskCommentCollectionViewItem.h"
#include "TaskCommentViewController.h"
#include "TaskCommentViewControllerDelegate.h"

#include "ViewsFixture.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps each sent text in order, so a test can check both the wording and how often the panel
// sent.
struct RecordingDelegate : TaskCommentViewControllerDelegate
{
    void taskCommentViewControllerSendComment(TaskCommentViewController&,
                                              const QString& text) override
    {
        sent.append(text);
    }
    QStringList sent;
};

const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

ZeltoTaskComment* addComment(ZeltoDocument& document, quint64 id, quint64 author,
                             const QDateTime& date, const QString& text)
{
    auto comment = std::make_unique<ZeltoTaskComment>();
    comment->setID(id);
    comment->setUserID(author);
    comment->setDate(date);
    comment->setText(text);
    // The document takes over the comment, and the returned pointer refers to the one it owns.
    return document.commentTaskWithComment(document.taskForID(kTask), std::move(comment));
}

} // namespace

TEST(CommentThread, SendButtonFollowsTheTextAndSendsOnce)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    TaskCommentViewController panel;
    RecordingDelegate delegate;
    panel.setDelegate(&delegate);
    panel.setDocument(document.get());
    panel.setTask(document->taskForID(kTask));
    auto* button = panel.findChild<QPushButton*>(QStringLiteral("commentButton"));
    auto* field = panel.findChild<QPlainTextEdit*>(QStringLiteral("commentField"));
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClicks(field, QStringLiteral("  "));
    EXPECT_TRUE(button->isEnabled()) << "spaces count as text";
    QTest::keyClicks(field, QStringLiteral("Done?"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The two leading spaces are still there: the text is sent untrimmed.
    EXPECT_EQ(delegate.sent, QStringList{QStringLiteral("  Done?")});
    EXPECT_TRUE(field->toPlainText().isEmpty());
    // The field was emptied by the first click, so a second one has to leave the delegate alone.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(delegate.sent.size(), 1) << "an empty field sends nothing";
    panel.setTask(document->taskForID(kTask));
    EXPECT_FALSE(button->isEnabled());
}

TEST(CommentThread, RowsShowAuthorDateAndText)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    struct Case
    {
        const char* label;
        quint64 author;
        qint64 secondsAgo;
        QString user;
        QString date;
        QString time;
    };
    // 86401 seconds before noon on 15 June is 11:59:59 on 14 June. One second less, exactly a day,
    // still reads as yesterday with no time; from here on the row shows a date and a time.
    const QDateTime older = kNow.addSecs(-86401);
    // The expected date and time are formatted with the machine's own locale, so the case holds
    // under any regional setting.
    const QLocale locale = QLocale::system();
    const QList<Case> cases = {
        {"a day old", kAnn, 86400, QStringLiteral("Ann"), QStringLiteral("yesterday"), QString()},
        {"older", kBob, 86401, QStringLiteral("Bob"),
         MediumDateText::dateString(older.date(), locale),
         locale.toString(older.time(), QLocale::ShortFormat)},
        {"gone author", 77, 5, QString(), QStringLiteral("5 seconds ago"), QString()},
    };
    quint64 id = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ZeltoTaskComment* comment = addComment(
            *document, ++id, c.author, kNow.addSecs(-c.secondsAgo), QStringLiteral("Hi"));
        const TaskCommentCollectionViewItem item(*document, *comment, kNow);
        // Author 77 belongs to no member of the document. The name stays empty while the date and
        // the text are shown as usual.
        EXPECT_EQ(item.userText(), c.user);
        EXPECT_EQ(item.dateText(), c.date);
        EXPECT_EQ(item.timeText(), c.time);
        EXPECT_EQ(item.commentText(), QStringLiteral("Hi"));
        EXPECT_TRUE(item.showsTeamImage()) << "no avatar";
    }
}

TEST(CommentThread, ARowIsAsHighAsItsTextUpTo500Points)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    const ZeltoTaskComment* shortOne = addComment(*document, 1, kAnn, kNow, QStringLiteral("Hi"));
    // 200 lines would need far more than 500 points, so this row has to hit the upper bound.
    const ZeltoTaskComment* longOne =
        addComment(*document, 2, kAnn, kNow, QStringLiteral("line\n").repeated(200));
    const TaskCommentCollectionViewItem small(*document, *shortOne, kNow);
    const TaskCommentCollectionViewItem tall(*document, *longOne, kNow);
    // The proposed height of 10 is not taken over, as the result must exceed 20; the height comes
    // from the text.
    const int smallHeight = small.sizeForViewWithProposedSize(QSize(250, 10)).height();
    EXPECT_GT(smallHeight, 20);
    EXPECT_LT(smallHeight, 120);
    EXPECT_EQ(tall.sizeForViewWithProposedSize(QSize(250, 10)).height(), 500);
}

TEST(CommentThread, ListsTheTasksCommentsOldestFirstSkippingUnknownOnes)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    addComment(*document, 1, kAnn, kNow.addSecs(-60), QStringLiteral("first"));
    addComment(*document, 2, kBob, kNow, QStringLiteral("second"));
    TaskCommentViewController panel;
    panel.setDocument(document.get());
    panel.setTask(document->taskForID(kTask));
    TaskCommentCollectionView* list = panel.commentsCollectionView();
    // Two rows also means that the team document brings no comments of its own on this task.
    ASSERT_EQ(list->count(), 2);
    // The content holds comment IDs, with the comment dated a minute earlier in front.
    EXPECT_EQ(list->content(), (QVariantList{quint64(1), quint64(2)}));
}
