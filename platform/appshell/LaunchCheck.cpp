/*
 * Decides whether the program may run by a textual prefix test on its absolute path.
 */
#include "LaunchCheck.h"

#include <QFileInfo>

namespace LaunchCheck {

QString launchPrefix()
{
    return QStringLiteral(ZELTO_LAUNCH_PREFIX);
}

bool mayRun(const QString& programPath, const QString& prefix)
{
    // Every path starts with an empty prefix, so without this test an empty one would let
    // everything run.
    if (programPath.isEmpty() || prefix.isEmpty())
        return false;
    return QFileInfo(programPath).absoluteFilePath().startsWith(prefix);
}

} // namespace LaunchCheck
