#pragma once

#include <QString>

// The file a save replaced, held until its owner lets it go.
//
// When a rename drops the last name of a file, the kernel frees the file's pages and blocks
// at once, and for a large document that takes about as long as writing it did. Held by a
// descriptor, the replaced file lingers nameless until release(), so the freeing can wait
// until the change it made room for has been sent. A crash frees it like any file without a
// name; nothing is left on disk.
class RetiredFile
{
public:
    RetiredFile() = default;
    ~RetiredFile();
    RetiredFile(const RetiredFile&) = delete;
    RetiredFile& operator=(const RetiredFile&) = delete;

    // Holds the file now at `path` (after releasing the one held before); holds nothing when
    // there is no such file.
    void hold(const QString& path);
    bool isHolding() const { return m_descriptor >= 0; }
    // Lets the held file go; the kernel frees it now if no one else has it open.
    void release();
    // The same on a thread of its own, so that the caller does not wait while a large file is
    // freed; the file is let go from here on, freed soon after.
    void releaseInBackground();
    // Blocks until what releaseInBackground() handed over is freed (tests).
    static void waitForBackgroundReleases();

private:
    int m_descriptor = -1;
};
