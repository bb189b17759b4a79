/*
 * Asks for XML file paths through Qt's save and open dialogs, both starting in the home folder.
 */
#include "DialogFileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace {

const QString kFilter = QStringLiteral("XML (*.xml)");

} // namespace

QString DialogFileChooser::chooseFileToSave(const QString& proposedName)
{
    QString path = QFileDialog::getSaveFileName(m_parent, QString(),
                                                QDir::home().filePath(proposedName), kFilter);
    // A typed "notes" becomes "notes.xml"; an empty path must stay empty, since it means
    // cancelled.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".xml")))
        path += QStringLiteral(".xml");
    return path;
}

QString DialogFileChooser::chooseFileToOpen()
{
    return QFileDialog::getOpenFileName(m_parent, QString(), QDir::homePath(), kFilter);
}
