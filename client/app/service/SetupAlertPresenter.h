#pragma once

#include <QString>

// Shows the setup connection's modal alerts; the program gives one that opens a dialog.
class SetupAlertPresenter
{
public:
    virtual ~SetupAlertPresenter() = default;
    // Both texts are already localised.
    virtual void showAlert(const QString& title, const QString& informativeText) = 0;
};
