#include "SidebarRowDelegate.h"

#include "Base64StringToNSImage.h"
#include "ContrastRatio.h"
#include "ControlImages.h"
#include "ImageResize.h"
#include "SidebarModel.h"
#include "ZDSourceListCell.h"
#include "ZeltoUser.h"

#include <QApplication>
#include <QPainter>

// The default reads the application's palette at each call, so it follows a change of colour
// scheme.
SidebarRowDelegate::SidebarRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_badgeColor([](qint64) { return QApplication::palette().color(QPalette::Highlight); })
{}

ZDSourceListCell SidebarRowDelegate::cellFor(const QModelIndex& index,
                                             const QStyleOptionViewItem& option) const
{
    ZDSourceListCell cell;
    cell.setAlignment(ZDSimpleTextFieldCell::Alignment::Left);
    cell.setStringValue(index.data(Qt::DisplayRole).toString());
    ZDSourceListCell::Margins margins = cell.margins();
    QFont font = QApplication::font();
    if (index.data(SidebarModel::KindRole).toInt() == SidebarItem::Header) {
        font.setBold(true);
        cell.setFont(font);
        // Headers in the pane's dimmer text.
        cell.setTextColor(option.palette.color(QPalette::PlaceholderText));
        margins.left = -5;
        cell.setMargins(margins);
        cell.iconCell().image = QImage();
        cell.setDrawsIcon(false);
        cell.badgeCell().setStringValue(QStringLiteral(""));
        cell.setDrawsBadge(false);
        return cell;
    }
    cell.setFont(font);
    const bool selected = option.state & QStyle::State_Selected;
    cell.setTextColor(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    margins.left = 0;
    cell.setMargins(margins);
    cell.setDrawsIcon(true);
    const QString iconName = index.data(SidebarModel::IconNameRole).toString();
    const QSize iconSize = cell.iconSize().toSize();
    if (iconName.isEmpty()) {
        const auto* member =
            static_cast<const ZeltoUser*>(index.data(SidebarModel::ObjectRole).value<void*>());
        const QImage avatar =
            member ? Base64StringToNSImage::transformedValue(member->iconBase64()) : QImage();
        cell.iconCell().image = avatar.isNull()
                                    ? ControlImages::image(QStringLiteral("icon_team"), {16, 16})
                                    : ImageResize::roundedImageWithSize(avatar, iconSize);
    } else {
        cell.iconCell().image = ControlImages::image(iconName, {16, 16});
    }
    const int badge = index.data(SidebarModel::BadgeRole).toInt();
    cell.badgeCell().setStringValue(badge != 0 ? QString::number(badge) : QStringLiteral(""));
    cell.setDrawsBadge(badge != 0);
    if (badge != 0) {
        // The count's colour is the user's: the digits take whichever of black and white reads.
        const QColor colour = m_badgeColor(badge);
        cell.badgeCell().setBackgroundColor(colour);
        cell.badgeCell().setTextColor(ContrastRatio::readableOn(colour));
    }
    return cell;
}

void SidebarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // initStyleOption() has filled in the model's text; left there, the style would draw it
    // beneath the cell's own.
    panel.text.clear();
    panel.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &panel, painter);
    // A row of 200 by 26 leaves the cell 184 by 24, while the background above covers the full
    // width.
    const QRect row = option.rect.adjusted(8, 1, -8, -1);
    // Saved and restored so that the painter settings the cell changes do not reach the rows
    // painted next.
    painter->save();
    cellFor(index, option).drawWithFrame(*painter, row);
    painter->restore();
}

QSize SidebarRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), 26);
}
