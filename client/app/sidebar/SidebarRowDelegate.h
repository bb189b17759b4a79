#pragma once

#include "BadgeColorRule.h"

#include <QStyledItemDelegate>

class ZDSourceListCell;
struct SidebarItem;

// Draws the sidebar's rows with a source-list cell: headers in bold grey without icon or
// badge; items with their icon (a member's own round avatar where it has one) and, for a
// count other than 0, a badge in the count's colour.
class SidebarRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SidebarRowDelegate(QObject* parent = nullptr);

    void setBadgeColors(const BadgeColorRule& rule) { m_colors = rule; }
    const BadgeColorRule& badgeColors() const { return m_colors; }

    // The cell as the row is drawn: text, fonts, margins, icon and badge.
    ZDSourceListCell cellFor(const QModelIndex& index, const QStyleOptionViewItem& option) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    BadgeColorRule m_colors;
};
