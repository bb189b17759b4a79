#pragma once

#include <QString>

// The program runs only from where it was installed: the launch prefix, a build setting
// ("/Applications/" unless the build says otherwise).
namespace LaunchCheck {

QString launchPrefix();
// The program's own absolute path (the first argument, made absolute) begins with the prefix.
bool mayRun(const QString& programPath, const QString& prefix = launchPrefix());

} // namespace LaunchCheck
