/*
 * Places a row's parts: the done box or triangle from the left, badge and attachment icon from the
 * right, with the title filling the gap.
 */
#include "TaskRowLayout.h"

namespace {

QRect square(int x, const QRect& row, int side)
{
    return QRect(x, row.y() + (row.height() - side) / 2, side, side);
}

} // namespace

TaskRowLayout TaskRowLayout::forTask(const QRect& row)
{
    TaskRowLayout layout;
    layout.doneBox = square(row.x() + 10, row, 16);
    // QRect::right() is x + width - 1. In a row 200 wide and 28 high at 0,0 the badge starts at
    // 199 - 34 = 165, the icon at 143, and the title spans 34 to 136.
    layout.commentBadge = QRect(row.right() - 8 - 26, row.y() + (row.height() - 20) / 2, 26, 20);
    layout.attachmentIcon = square(layout.commentBadge.x() - 6 - 16, row, 16);
    const int left = layout.doneBox.right() + 9;
    layout.title = QRect(left, row.y(), layout.attachmentIcon.x() - 6 - left, row.height());
    return layout;
}

TaskRowLayout TaskRowLayout::forHeader(const QRect& row)
{
    TaskRowLayout layout;
    layout.disclosure = square(row.x() + 6, row, 16);
    const int left = layout.disclosure.right() + 5;
    layout.title = QRect(left, row.y(), row.right() - 8 - left, row.height());
    return layout;
}

TaskRowLayout::Part TaskRowLayout::taskPartAt(const QPoint& point, bool doneBoxVisible,
                                              bool badgeShown) const
{
    // The box takes clicks 3 pixels beyond its edges; a hidden part counts as background.
    if (doneBoxVisible && doneBox.adjusted(-3, -3, 3, 3).contains(point))
        return Part::DoneBox;
    if (badgeShown && commentBadge.contains(point))
        return Part::CommentBadge;
    return Part::Background;
}
