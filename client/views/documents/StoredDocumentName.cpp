/*
 * Splits a stored name into its display name, shown name and type at the first underscore and the
 * last dots.
 */
#include "StoredDocumentName.h"

namespace {

// The extension as a path has it: after the last ".", unless that dot starts the name.
qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

} // namespace

StoredDocumentName StoredDocumentName::fromStoredName(const QString& storedName)
{
    StoredDocumentName result;
    const qsizetype underscore = storedName.indexOf(QLatin1Char('_'));
    result.displayName = underscore < 0 ? storedName : storedName.mid(underscore + 1);

    QString name = result.displayName;
    qsizetype dot = extensionDot(name);
    result.type = dot < 0 ? QString() : name.mid(dot + 1);
    // "7_Plan.pages.zip" gives the display name "Plan.pages.zip", the type "pages" and the shown
    // name "Plan"; "7_Plan.zip" has an empty type. The comparison is case-sensitive, so "ZIP"
    // stays an ordinary type.
    if (result.type == QLatin1String("zip")) {
        result.zipped = true;
        name.truncate(dot);
        dot = extensionDot(name);
        result.type = dot < 0 ? QString() : name.mid(dot + 1);
    }
    result.shownName = dot < 0 ? name : name.left(dot);
    const QString lowered = result.type.toLower();
    result.showPreviewButton = lowered == QLatin1String("png") || lowered == QLatin1String("jpg");
    return result;
}
