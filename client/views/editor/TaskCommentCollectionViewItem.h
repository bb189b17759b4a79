#pragma once

#include "VariableHeightListItem.h"

#include <QDateTime>

#include <functional>
#include <memory>

class ZeltoDocument;
class ZeltoTaskComment;
namespace Ui {
class TaskCommentCollectionViewItem;
}

// One comment of the thread: author's name and round avatar, date, time and text.
class TaskCommentCollectionViewItem : public VariableHeightListItem
{
public:
    static constexpr int kMaxHeight = 500;
    static constexpr qint64 kOneDay = 86400;

    // The author is looked up in `document`; `now` dates the relative texts.
    TaskCommentCollectionViewItem(const ZeltoDocument& document, const ZeltoTaskComment& comment,
                                  const QDateTime& now);
    ~TaskCommentCollectionViewItem() override;

    QSize sizeForViewWithProposedSize(const QSize& proposed) const override;

    QString userText() const;
    QString dateText() const;
    QString timeText() const;
    QString commentText() const;
    // Null for an author without avatar, who gets the team image.
    bool showsTeamImage() const { return m_teamImage; }

private:
    Ui::TaskCommentCollectionViewItem* m_ui;
    int m_loadedHeight = 0;
    int m_loadedContainerHeight = 0;
    int m_horizontalChrome = 0;
    bool m_teamImage = true;
};
