#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutWindow;
}

// The about box of the running program (its name and version).
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

private:
    std::unique_ptr<Ui::AboutWindow> m_ui;
};
