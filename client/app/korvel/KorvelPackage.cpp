/*
 * Joins the conversion between tasks and dictionaries with the reading and writing of package
 * files. Export converts first and then writes, passing on the writer's error text, where no value
 * means success. Import only builds the command; sending it is left to the caller.
 */
#include "KorvelPackage.h"

#include "KorvelExport.h"
#include "KorvelImport.h"
#include "KorvelPackageFiles.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

std::optional<QString> KorvelPackage::exportCategory(const ZeltoCategory& category,
                                                     const ZeltoDocument& document,
                                                     const QString& folder)
{
    const KorvelExport::Package package = KorvelExport::package(category, document);
    return KorvelPackageFiles::write(folder, package.project, package.metadata);
}

std::optional<QVariantMap> KorvelPackage::importCommand(const QString& folder,
                                                        const ZeltoCategory& target)
{
    const std::optional<QVariantMap> project = KorvelPackageFiles::readProject(folder);
    if (!project)
        return std::nullopt;
    return makeUserCommand(kZDZeltoProtocol_AddTasks,
                           KorvelImport::taskDictionaries(*project, target));
}
