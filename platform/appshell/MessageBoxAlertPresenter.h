#pragma once

#include "AlertPresenter.h"

// Alerts as message boxes, in plain text always (a peer's text is never taken for markup).
// Where nobody can answer (the offscreen platform), it writes the alert to the error output
// and takes the safe answer: no for a question, so a headless server never resets itself.
class MessageBoxAlertPresenter : public AlertPresenter
{
public:
    explicit MessageBoxAlertPresenter(QWidget* parent = nullptr) : m_parent(parent) {}

    bool confirm(const QString& title, const QString& text, const QString& defaultButton,
                 const QString& otherButton) override;
    void inform(const QString& title, const QString& text, const QString& button) override;

private:
    static bool nobodyCanAnswer();
    QWidget* m_parent;
};
