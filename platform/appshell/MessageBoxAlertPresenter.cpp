/*
 * Shows each alert as a modal message box, or prints it when the Qt platform in use has no screen.
 * Both methods ask nobodyCanAnswer first, because exec() would otherwise wait for a click that
 * cannot come.
 */
#include "MessageBoxAlertPresenter.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

bool MessageBoxAlertPresenter::nobodyCanAnswer()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

bool MessageBoxAlertPresenter::confirm(const QString& title, const QString& text,
                                       const QString& defaultButton, const QString& otherButton)
{
    if (nobodyCanAnswer()) {
        std::fprintf(stderr, "%s: %s (answered %s)\n", qUtf8Printable(title), qUtf8Printable(text),
                     qUtf8Printable(otherButton));
        return false;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_parent);
    // Qt's default, AutoText, would render a text that looks like HTML as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(defaultButton, QMessageBox::AcceptRole);
    box.addButton(otherButton, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    // Only the default button counts as yes; the other button, Escape or closing the box gives
    // false.
    return box.clickedButton() == yes;
}

void MessageBoxAlertPresenter::inform(const QString& title, const QString& text,
                                      const QString& button)
{
    if (nobodyCanAnswer()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(box.addButton(button, QMessageBox::AcceptRole));
    box.exec();
}
