/*
 * Fills a form with the categories and keeps its Import button in step with the package field. The
 * path can be typed, set by code or picked in a folder dialog, and all three go through the field,
 * whose change signal updates the button.
 */
#include "KorvelImportDialog.h"

#include "ui_KorvelImportDialog.h"

#include <QFileDialog>
#include <QPushButton>

KorvelImportDialog::KorvelImportDialog(const QList<Category>& categories, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::KorvelImportDialog>())
{
    m_ui->setupUi(this);
    // The identifier travels as item data, so two categories with the same title remain distinct.
    for (const Category& category : categories)
        m_ui->importCategoryPopupButton->addItem(category.title, category.identifier);
    QPushButton* import = m_ui->importButtons->button(QDialogButtonBox::Ok);
    import->setText(tr("&Import"));
    import->setObjectName(QStringLiteral("importButton"));
    import->setAccessibleName(tr("Import"));
    QPushButton* cancel = m_ui->importButtons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelImportButton"));
    cancel->setAccessibleName(tr("Cancel"));
    connect(m_ui->importButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->importButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->choosePackageButton, &QPushButton::clicked, this,
            &KorvelImportDialog::choosePackage);
    connect(m_ui->packageField, &QLineEdit::textChanged, this,
            &KorvelImportDialog::updateImportButton);
    // No text has changed yet, so the button's first state has to be set by hand.
    updateImportButton();
}

// Defined here because the unique_ptr needs the complete Ui type to delete it.
KorvelImportDialog::~KorvelImportDialog() = default;

QString KorvelImportDialog::packagePath() const
{
    // Trimming makes a field of spaces count as empty, which keeps Import disabled.
    return m_ui->packageField->text().trimmed();
}

void KorvelImportDialog::setPackagePath(const QString& path)
{
    m_ui->packageField->setText(path);
}

quint64 KorvelImportDialog::categoryID() const
{
    return m_ui->importCategoryPopupButton->currentData().toULongLong();
}

void KorvelImportDialog::choosePackage()
{
    // A package is a folder.
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Korvel package"), packagePath());
    // A cancelled folder dialog gives an empty string, and the path entered before then stays.
    if (!folder.isEmpty())
        setPackagePath(folder);
}

void KorvelImportDialog::updateImportButton()
{
    m_ui->importButtons->button(QDialogButtonBox::Ok)->setEnabled(!packagePath().isEmpty());
}
