#pragma once

#include <QString>

// The name a save panel proposes for a package made from a title that other members wrote:
// one plain file name in the chosen folder, never a path elsewhere or a hidden file.
namespace PackageFileName {

// The title made safe, then `extension` (".kvl"): a "/", NUL or control character becomes
// "-", leading dots and surrounding spaces go, an empty result becomes "Untitled", and the
// name stays within 255 bytes of UTF-8.
QString proposed(const QString& title, const QString& extension);

} // namespace PackageFileName
