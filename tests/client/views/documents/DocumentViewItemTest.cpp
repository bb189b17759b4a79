/*
 * Tests one document item by itself, without a list or a storage behind it. Stored names go in and
 * the child widgets, looked up by object name, show the result; clicks go in and signals come out,
 * counted by spies. Renaming a child widget therefore breaks these tests.
 */
#include "DocumentViewItem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(DocumentViewItem, ShowsTheStoredNameAsTheUserNamedIt)
{
    struct Case
    {
        QString stored;
        QString shown;
        bool preview;
    };
    // The prefix up to the underscore and the extension are dropped. For uuid_photo.jpg.zip both
    // .zip and .jpg go, leaving photo, and the zipped image still offers a preview.
    const Case cases[] = {
        {"uuid_Report.PDF", "Report", false},
        {"uuid_photo.jpg.zip", "photo", true},
        {"uuid_Plans.zip", "Plans", false},
    };
    for (const Case& c : cases) {
        DocumentViewItem item;
        item.setRepresentedObject(c.stored);
        // isVisible() is false for children of a hidden widget, so the item is shown before its
        // button is checked.
        item.show();
        EXPECT_EQ(item.findChild<QLabel*>("filename")->text(), c.shown);
        EXPECT_EQ(item.findChild<QToolButton*>("previewButton")->isVisible(), c.preview);
        EXPECT_FALSE(item.findChild<QLabel*>("icon")->pixmap().isNull());
    }
}

TEST(DocumentViewItem, DownloadByButtonOrDoubleClickAndPreviewByItsButton)
{
    DocumentViewItem item;
    item.setRepresentedObject("uuid_shot.png");
    item.show();
    QSignalSpy download(&item, &DocumentViewItem::downLoadFileForItem);
    QSignalSpy preview(&item, &DocumentViewItem::showPreviewForItem);
    item.findChild<QToolButton*>("downloadButton")->click();
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), item.mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &twice);
    // One signal from the button's click and one from the double click on the item.
    EXPECT_EQ(download.count(), 2);
    item.findChild<QToolButton*>("previewButton")->click();
    EXPECT_EQ(preview.count(), 1);

    EXPECT_FALSE(item.findChild<QWidget*>("uploadIndicator")->isVisible());
    item.setUploading(true);
    EXPECT_TRUE(item.findChild<QWidget*>("uploadIndicator")->isVisible());
}

} // namespace
