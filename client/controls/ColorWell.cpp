/*
 * Turns a click into a colour dialog that feeds setColor(), the one place where the colour changes
 * and is announced.
 */
#include "ColorWell.h"

#include <QColorDialog>

ColorWell::ColorWell(QWidget* parent) : QAbstractButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &ColorWell::chooseColor);
}

void ColorWell::setColor(const QColor& color)
{
    // An equal colour sends no signal, which stops two linked wells from calling each other
    // endlessly.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

void ColorWell::chooseColor()
{
    auto* dialog = new QColorDialog(m_color, this);
    dialog->setObjectName(QStringLiteral("colorWellDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &ColorWell::setColor);
    dialog->open();
}
