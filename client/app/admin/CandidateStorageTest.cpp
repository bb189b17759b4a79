/*
 * Swaps the candidate into the shared uploader just for the test and restores a saved copy whether
 * it passed or failed.
 */
#include "CandidateStorageTest.h"

#include "DocumentUploader.h"

std::optional<QString> testCandidateStorage(DocumentUploader& uploader,
                                            const QVariantMap& candidate)
{
    const QVariantMap previous = uploader.info();
    uploader.setInfo(candidate);
    const std::optional<QString> error = uploader.testServer();
    uploader.setInfo(previous);
    return error;
}
