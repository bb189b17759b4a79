#pragma once

#include <QRect>

// Where the parts of a task list row go, for painting and for hit tests alike.
struct TaskRowLayout
{
    enum class Part
    {
        None,
        Disclosure, // header rows
        DoneBox,
        CommentBadge,
        Background,
    };

    QRect disclosure;
    QRect doneBox;
    QRect title;
    QRect attachmentIcon;
    QRect commentBadge;

    // The comment badge's bubble, as the dashboard's badge button shows it.
    static constexpr int kBadgeImageSide = 20;
    static constexpr int kRowHeight = 28;
    static constexpr int kHeaderHeight = 24;

    static TaskRowLayout forTask(const QRect& row);
    static TaskRowLayout forHeader(const QRect& row);

    // The part under a point of a task row; the done box and the badge only where shown.
    Part taskPartAt(const QPoint& point, bool doneBoxVisible, bool badgeShown) const;
};
