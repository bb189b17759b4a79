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
    struct Category
    {
        QString title;
        quint64 identifier = 0;
    };
    // The categories in document order; the first is selected.
    KorvelImportDialog(const QList<Category>& categories, QWidget* parent = nullptr);
    ~KorvelImportDialog() override;

    QString packagePath() const;
    void setPackagePath(const QString& path);
    // The chosen category's identifier; 0 when there is none.
    quint64 categoryID() const;
    Ui::KorvelImportDialog& ui() { return *m_ui; }

private:
    void choosePackage();
    void updateImportButton();

    std::unique_ptr<Ui::KorvelImportDialog> m_ui;
};
