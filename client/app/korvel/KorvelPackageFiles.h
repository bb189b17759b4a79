#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A Korvel project package on disk: a folder ending in ".kvl" with "project.xml" and
// "metadata.xml". Each file is written under a temporary name and renamed into place, so a
// file in the package is complete or absent.
class KorvelPackageFiles
{
public:
    // Creates the folder with any missing parents and writes both files into it. The error's
    // text when something could not be written; what was already written stays.
    static std::optional<QString> write(const QString& folder, const QVariantMap& project,
                                        const QVariantMap& metadata);

    // The package's "project.xml" as a dictionary; none when it is missing, larger than
    // kMaxProjectBytes or no property-list dictionary.
    static std::optional<QVariantMap> readProject(const QString& folder);

    static constexpr qint64 kMaxProjectBytes = 64 * 1024 * 1024;
};
