#pragma once

#include <QStyledItemDelegate>

#include <functional>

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

    // The colour of a badge by its count (the settings' thresholds); the keyboard-focus colour
    // for every count unless set.
    using BadgeColor = std::function<QColor(qint64 count)>;
    void setBadgeColor(BadgeColor color) { m_badgeColor = std::move(color); }

    // The cell as the row is drawn: text, fonts, margins, icon and badge.
    ZDSourceListCell cellFor(const QModelIndex& index, const QStyleOptionViewItem& option) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    BadgeColor m_badgeColor;
};
