#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MainWindowHost;
class QAction;
class QMenu;

// The main window's Korvel commands: export of the selected category as a package and import
// of a package's todos into a chosen category with one AddTasks. Export is offered while
// connected with a category selected; import while connected with the right to add tasks,
// which the server asks of an AddTasks (without it the command would be refused and the
// network indicator would never stop).
class KorvelPackageController : public QObject
{
    Q_OBJECT
public:
    // What the user is asked; the program's ask with file dialogs, tests answer themselves.
    struct Dialogs
    {
        // The package folder to write, from a proposed file name; empty: cancelled.
        std::function<QString(const QString& proposedName)> exportFolder;
        struct CategoryChoice
        {
            QString title;
            quint64 identifier = 0;
        };
        struct ImportChoice
        {
            QString package;
            quint64 categoryID = 0;
        };
        // The package to read and the chosen category, from the document's categories in
        // order; none: cancelled.
        std::function<std::optional<ImportChoice>(const QList<CategoryChoice>& categories)>
            importChoice;
    };

    // Adds its two items to `menu`.
    KorvelPackageController(MainWindowHost& host, QMenu& menu, Dialogs dialogs);
    KorvelPackageController(MainWindowHost& host, QMenu& menu);

    QAction& exportAction() { return *m_export; }
    QAction& importAction() { return *m_import; }

    void exportToZelto();
    void importFromZelto();
    // Enables the two items by the rules above.
    void validate();

private:
    Dialogs fileDialogs();

    MainWindowHost& m_host;
    Dialogs m_dialogs;
    QAction* m_export;
    QAction* m_import;
};
