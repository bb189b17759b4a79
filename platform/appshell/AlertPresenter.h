#pragma once

#include <QString>

class QWidget;

// Asks the user (modal alerts). The window program shows message boxes; without a screen,
// or in tests, another presenter answers.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;

    // True when the user took the default button.
    virtual bool confirm(const QString& title, const QString& text, const QString& defaultButton,
                         const QString& otherButton) = 0;
    virtual void inform(const QString& title, const QString& text, const QString& button) = 0;
};
