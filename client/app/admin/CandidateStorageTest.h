#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class DocumentUploader;

// Tests candidate storage settings with the uploader's connection test: they stand in for the
// settings in force while it runs, which are put back after. None: the test passed.
std::optional<QString> testCandidateStorage(DocumentUploader& uploader,
                                            const QVariantMap& candidate);
