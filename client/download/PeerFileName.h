#pragma once

#include <QString>

// Names that come from a peer (stored document names, the last part of a URL) made safe to
// join to a folder of this machine.
class PeerFileName
{
public:
    // The last path component of the name ("/" and "\" both separate), without control
    // characters. Never empty, "." or "..": such a name gives the fallback.
    static QString lastComponent(const QString& name,
                                 const QString& fallback = QStringLiteral("Document"));
    // What the user sees and saves a stored document as: the part of its stored name after
    // the first "_" (the whole name when there is none), reduced to its last component.
    static QString displayName(const QString& storedName);
};
