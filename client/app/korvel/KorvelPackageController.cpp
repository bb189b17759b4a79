/*
 * Adds the two Korvel items to a menu and runs what they start. Each command checks the session,
 * asks the user through replaceable dialog functions, then looks the document and category up
 * again by identifier before it acts. Export writes files directly, while import sends a command
 * through the client service.
 */
#include "KorvelPackageController.h"

#include "AlertPresenter.h"
#include "ClientAppLogging.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "KorvelImportDialog.h"
#include "KorvelPackage.h"
#include "Localization.h"
#include "MainWindowHost.h"
#include "PackageFileName.h"
#include "SidebarArea.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

using Localization::localizedString;

namespace {

const QString kExtension = QStringLiteral(".kvl");

} // namespace

// Delegates with empty dialogs first, since the functions from fileDialogs() capture this object
// and use its host. They are put in place once the members exist.
KorvelPackageController::KorvelPackageController(MainWindowHost& host, QMenu& menu)
    : KorvelPackageController(host, menu, Dialogs())
{
    m_dialogs = fileDialogs();
}

// The menu becomes the parent and so deletes this controller with itself.
KorvelPackageController::KorvelPackageController(MainWindowHost& host, QMenu& menu, Dialogs dialogs)
    : QObject(&menu), m_host(host), m_dialogs(std::move(dialogs))
{
    menu.addSeparator();
    m_import = menu.addAction(localizedString(QStringLiteral("Import from Korvel...")));
    m_import->setObjectName(QStringLiteral("importFromKorvelAction"));
    m_export = menu.addAction(localizedString(QStringLiteral("Export to Korvel...")));
    m_export->setObjectName(QStringLiteral("exportToKorvelAction"));
    connect(m_import, &QAction::triggered, this, &KorvelPackageController::importFromZelto);
    connect(m_export, &QAction::triggered, this, &KorvelPackageController::exportToZelto);
    // The items are checked again each time the menu opens; between openings their state can be
    // out of date, so both commands repeat their own checks.
    connect(&menu, &QMenu::aboutToShow, this, &KorvelPackageController::validate);
    validate();
}

void KorvelPackageController::validate()
{
    const ClientSession& session = m_host.session();
    const bool connected = session.clientService() && session.document();
    m_import->setEnabled(connected && session.user() && session.user()->canAddTask());
    m_export->setEnabled(connected && m_host.sidebar().sourceViewSelectedCategory());
}

void KorvelPackageController::exportToZelto()
{
    const ZeltoCategory* selected = m_host.sidebar().sourceViewSelectedCategory();
    if (!m_host.session().document() || !selected)
        return;
    // The identifier is kept instead of the pointer, as the category may be deleted while the
    // panel is open.
    const quint64 categoryID = selected->ID();
    QString folder =
        m_dialogs.exportFolder(PackageFileName::proposed(selected->title(), kExtension));
    if (folder.isEmpty())
        return;
    // The user may have typed a name without the extension: "Plan" becomes "Plan.kvl".
    if (!folder.endsWith(kExtension))
        folder += kExtension;
    // The save panel let received commands in: the category is found again.
    const ZeltoDocument* document = m_host.session().document();
    const ZeltoCategory* category = document ? document->categoryForID(categoryID) : nullptr;
    if (!category) {
        // The alert is for a deleted category only. When the whole document is gone, the export
        // ends without a message.
        if (document)
            m_host.alerts().inform(
                localizedString(QStringLiteral("Unable to save file")),
                localizedString(
                    QStringLiteral("The category was deleted meanwhile. Nothing was exported.")),
                localizedString(QStringLiteral("Close")));
        return;
    }
    if (const auto error = KorvelPackage::exportCategory(*category, *document, folder)) {
        qCWarning(lcClientApp) << "Korvel export failed:" << *error;
        m_host.alerts().inform(localizedString(QStringLiteral("Unable to save file")), *error,
                               localizedString(QStringLiteral("Close")));
    }
}

void KorvelPackageController::importFromZelto()
{
    ClientSession& session = m_host.session();
    const ZeltoDocument* document = session.document();
    if (!document || !session.clientService() || !session.user() || !session.user()->canAddTask())
        return;
    QList<Dialogs::CategoryChoice> categories;
    // The dialog gets copies of titles and identifiers, so it doesn't depend on categories that
    // may vanish while it is open.
    for (const auto& category : document->categories())
        categories.append({category->title(), category->ID()});
    const auto choice = m_dialogs.importChoice(categories);
    if (!choice)
        return;
    // The dialog ran an event loop: the connection and the categories may have changed.
    document = session.document();
    if (!document || !session.clientService())
        return;
    const ZeltoCategory* target = document->categoryForID(choice->categoryID);
    // The identifier is 0 when the dialog had no category to offer, and a failed lookup ends here
    // in the same way as a deleted category.
    if (!target) {
        m_host.alerts().inform(
            localizedString(QStringLiteral("Unable to import")),
            localizedString(QStringLiteral(
                "The category you chose was deleted meanwhile. Nothing was imported.")),
            localizedString(QStringLiteral("Close")));
        return;
    }
    // The package is read only now, after the target is known to exist. No command means its
    // project file could not be read, and nothing is sent.
    const auto command = KorvelPackage::importCommand(choice->package, *target);
    if (!command) {
        m_host.alerts().inform(
            localizedString(QStringLiteral("Unable to load file")),
            localizedString(QStringLiteral("Check that this is a valid Korvel document")),
            localizedString(QStringLiteral("Close")));
        return;
    }
    // Started only after every early return, so that a cancelled or failed import doesn't leave
    // the indicator running.
    m_host.startNetworkIndicator();
    session.clientService()->sendUserCommand(*command);
}

// The functions capture this controller, so they must not be called after it is gone; it stores
// them itself.
KorvelPackageController::Dialogs KorvelPackageController::fileDialogs()
{
    Dialogs dialogs;
    dialogs.exportFolder = [this](const QString& proposedName) {
        return QFileDialog::getSaveFileName(
            m_host.mainWindow(), localizedString(QStringLiteral("Export to Korvel")),
            QDir::home().filePath(proposedName),
            localizedString(QStringLiteral("Korvel packages (*.kvl)")));
    };
    dialogs.importChoice = [this](const QList<Dialogs::CategoryChoice>& categories)
        -> std::optional<Dialogs::ImportChoice> {
        QList<KorvelImportDialog::Category> shown;
        for (const Dialogs::CategoryChoice& category : categories)
            shown.append({category.title, category.identifier});
        KorvelImportDialog dialog(shown, m_host.mainWindow());
        // exec() runs a nested event loop, which is why the caller fetches document and category
        // again afterwards.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return Dialogs::ImportChoice{dialog.packagePath(), dialog.categoryID()};
    };
    return dialogs;
}
