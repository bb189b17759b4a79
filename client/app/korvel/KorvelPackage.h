#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class ZeltoCategory;
class ZeltoDocument;

// Export and import of Korvel project packages without a window: what the menu commands do
// once the user has chosen the package and the category.
class KorvelPackage
{
public:
    // Writes the category's tasks as a package at `folder`; the error's text when a file
    // could not be written.
    static std::optional<QString> exportCategory(const ZeltoCategory& category,
                                                 const ZeltoDocument& document,
                                                 const QString& folder);

    // The one AddTasks user command that adds the package's todos to `target` (with an empty
    // list when it holds none); none when its "project.xml" cannot be read.
    static std::optional<QVariantMap> importCommand(const QString& folder,
                                                    const ZeltoCategory& target);
};
