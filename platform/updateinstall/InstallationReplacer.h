#pragma once

#include <QString>

// Replaces an installed program with the one in an update package. The package (".tgz",
// ".tar" or ".zip", by its extension ignoring case) is unpacked into a folder of the caller's;
// it must hold a regular file named like the installed program at its top. That file is copied
// beside the installed one under a temporary name and renamed over it once complete, so a
// failure at any step leaves the old program as it was. Check the package's signature first.
namespace InstallationReplacer {

// Empty on success, else what went wrong, as a sentence.
QString replace(const QString& packagePath, const QString& unpackFolder,
                const QString& installedProgramPath);

} // namespace InstallationReplacer
