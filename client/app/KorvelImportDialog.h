#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class KorvelImportDialog;
}

// Asks for the package to import and the category its todos go to. Import is its OK button,
// enabled once a package is named.
class KorvelImportDialog : public QDialog
{
    Q_OBJECT
public:
    // `categoryTitles` in document order; the first is selected.
    KorvelImportDialog(const QStringList& categoryTitles, QWidget* parent = nullptr);
    ~KorvelImportDialog() override;

    QString packagePath() const;
    void setPackagePath(const QString& path);
    int categoryIndex() const;
    Ui::KorvelImportDialog& ui() { return *m_ui; }

private:
    void choosePackage();
    void updateImportButton();

    std::unique_ptr<Ui::KorvelImportDialog> m_ui;
};
