/*
 * Lets the style draw each cell from an altered copy of its option: never selected, never focused
 * and with the enabled, active colours. The disabled look comes from the painter's opacity instead
 * of the palette, and editors get matching dark colours when they are created.
 */
#include "BlackTableviewTextFieldCell.h"

#include "DarkColors.h"

#include <QApplication>
#include <QPainter>

void BlackTableviewTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Read before the state is forced to enabled below; afterwards the real state is lost.
    const bool enabled = cell.state.testFlag(QStyle::State_Enabled);
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    cell.state |= QStyle::State_Enabled;
    cell.palette.setCurrentColorGroup(QPalette::Active);
    painter->save();
    // Multiplies the opacity already set, so a painter at 0.8 draws a disabled cell at 0.4.
    if (!enabled)
        painter->setOpacity(painter->opacity() * 0.5);
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    painter->restore();
}

QWidget* BlackTableviewTextFieldCell::createEditor(QWidget* parent,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class can answer null for a value type that has no editor.
    if (editor) {
        QPalette dark = editor->palette();
        dark.setColor(QPalette::Base, DarkColors::darkGray());
        dark.setColor(QPalette::Text, Qt::white);
        editor->setPalette(dark);
        editor->setAutoFillBackground(true);
    }
    return editor;
}
