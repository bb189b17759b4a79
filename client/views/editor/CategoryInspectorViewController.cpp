/*
 * Keeps a name field, its OK button and an owned category in step while the sheet is up. Setting a
 * category fills the field, and typing writes the title straight into that category. OK and Cancel
 * both take the sheet down first and then pass the category to the delegate by reference.
 * Ownership stays here until another category is set or the sheet is dismissed.
 */
#include "CategoryInspectorViewController.h"

#include "CategoryInspectorDelegate.h"
#include "SheetWindow.h"
#include "ui_CategoryInspectorViewController.h"
#include "ZeltoCategory.h"

CategoryInspectorViewController& CategoryInspectorViewController::sharedInstance()
{
    static auto* instance = new CategoryInspectorViewController;
    return *instance;
}

CategoryInspectorViewController::CategoryInspectorViewController()
    : m_ui(std::make_unique<Ui::CategoryInspectorViewController>())
{
    m_ui->setupUi(this);
    connect(m_ui->nameTextField, &QLineEdit::textChanged, this,
            &CategoryInspectorViewController::nameChanged);
    connect(m_ui->okButton, &QPushButton::clicked, this,
            &CategoryInspectorViewController::validateInspector);
    connect(m_ui->cancelButton, &QPushButton::clicked, this,
            &CategoryInspectorViewController::cancelInspector);
    m_ui->okButton->setEnabled(false);
}

CategoryInspectorViewController::~CategoryInspectorViewController()
{
    // The window holds this view: take it out before the window goes.
    if (m_containerWindow)
        setParent(nullptr);
}

void CategoryInspectorViewController::setEditedCategory(std::unique_ptr<ZeltoCategory> category)
{
    // Replaced before the field is filled: setText emits textChanged, and nameChanged must then
    // write to the new category, not the old one.
    m_editedCategory = std::move(category);
    m_ui->nameTextField->setText(m_editedCategory ? m_editedCategory->title() : QString());
    // A text equal to the old one emits no textChanged, so the button is set here as well.
    m_ui->okButton->setEnabled(!m_ui->nameTextField->text().isEmpty());
}

void CategoryInspectorViewController::nameChanged(const QString& name)
{
    if (m_editedCategory)
        m_editedCategory->setTitle(name);
    m_ui->okButton->setEnabled(!name.isEmpty());
}

void CategoryInspectorViewController::showForWindow(QWidget* window)
{
    // The window is made at the first show and reused, so cancelRequested is connected just once.
    if (!m_containerWindow) {
        m_containerWindow = std::make_unique<SheetWindow>(this);
        connect(m_containerWindow.get(), &SheetWindow::cancelRequested, this,
                &CategoryInspectorViewController::cancelInspector);
    }
    m_containerWindow->showFor(window);
    m_ui->nameTextField->setFocus();
}

void CategoryInspectorViewController::validateInspector()
{
    // Callers can reach this without the button, so an empty name is refused here too.
    if (!m_ui->okButton->isEnabled())
        return;
    if (m_containerWindow)
        m_containerWindow->end();
    if (m_delegate && m_editedCategory)
        m_delegate->categoryInspectorEndEditingCategory(*this, *m_editedCategory);
}

void CategoryInspectorViewController::cancelInspector()
{
    // When SheetWindow::reject led here, hiding the window now makes its later isVisible() test
    // false.
    if (m_containerWindow)
        m_containerWindow->end();
    if (m_delegate && m_editedCategory)
        m_delegate->categoryInspectorCancelEditingCategory(*this, *m_editedCategory);
}

void CategoryInspectorViewController::dismiss()
{
    if (m_containerWindow)
        m_containerWindow->end();
    m_editedCategory.reset();
}
