#pragma once

#include <QByteArray>
#include <QString>

class RetiredFile;

// The floor of a durable save, with the server's file handling and nothing else: one write of
// the bytes to "plain.xml.saving" in the folder, fdatasync, the old "plain.xml" held open while
// the new one is renamed over it, the folder's fsync. The caller lets the held file go after
// its timing, as the server lets its own go once the change has gone out: freeing a large file
// costs about as much as writing it.
namespace DurableWrite {

bool replace(const QString& folder, const QByteArray& bytes, RetiredFile& replaced);

} // namespace DurableWrite
