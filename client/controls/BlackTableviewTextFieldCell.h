#pragma once

#include <QStyledItemDelegate>

// The text cell of dark tables: draws no selection of its own (the table's highlight shows
// through) and keeps the normal text colour on selected rows; a disabled cell is drawn at half
// opacity where it stands. Its editor has a dark grey ground.
class BlackTableviewTextFieldCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
