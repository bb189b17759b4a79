#pragma once

#include "ZeltoServerAppDelegate.h"

#include <QStringList>

class AlertPresenter;
class FileChooser;

// What the program gives its delegate. main() builds it here, and the tests call the same
// function, so nothing the window needs is left unset in the program as shipped.
namespace ServerProgram {

// The shared settings, account store and storage settings, the data files of the application
// data folder, the host's address, the browser, this program for launch at login, and the
// given alerts and file panels.
ZeltoServerAppDelegate::Environment environment(AlertPresenter& alerts, FileChooser& files);

// The names of the collaborators an environment leaves unset; empty when it is complete.
QStringList unset(const ZeltoServerAppDelegate::Environment& environment);

} // namespace ServerProgram
