#pragma once

#include <QWidget>

#include <memory>

class CategoryInspectorDelegate;
class SheetWindow;
class ZeltoCategory;
namespace Ui {
class CategoryInspectorViewController;
}

// The sheet that names a category: a new one (ID 0) or a copy of an existing one. It reports
// OK or Cancel to its delegate.
class CategoryInspectorViewController : public QWidget
{
    Q_OBJECT
public:
    static CategoryInspectorViewController& sharedInstance();
    CategoryInspectorViewController();
    ~CategoryInspectorViewController() override;

    void setDelegate(CategoryInspectorDelegate* delegate) { m_delegate = delegate; }
    CategoryInspectorDelegate* delegate() const { return m_delegate; }
    void setEditedCategory(std::unique_ptr<ZeltoCategory> category);
    ZeltoCategory* editedCategory() const { return m_editedCategory.get(); }

    void showForWindow(QWidget* window);
    SheetWindow* containerWindow() const { return m_containerWindow.get(); }

    void validateInspector();
    void cancelInspector();
    // Closes the sheet without telling the delegate (its category is gone).
    void dismiss();

private:
    void nameChanged(const QString& name);

    std::unique_ptr<Ui::CategoryInspectorViewController> m_ui;
    std::unique_ptr<SheetWindow> m_containerWindow;
    std::unique_ptr<ZeltoCategory> m_editedCategory;
    CategoryInspectorDelegate* m_delegate = nullptr;
};
