#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class AdminPasswordWindow;
}

// Asks the administrator's password before a server reset. OK with the right password accepts
// the window; a wrong one shakes it, selects the typed text and asks again. Cancel rejects.
class AdminPasswordWindow : public QDialog
{
    Q_OBJECT
public:
    // `isRightPassword` judges the typed text.
    AdminPasswordWindow(std::function<bool(const QString&)> isRightPassword,
                        QWidget* parent = nullptr);
    ~AdminPasswordWindow() override;

    Ui::AdminPasswordWindow& ui() { return *m_ui; }
    // Empties the field, centres the window on its parent and opens it.
    void ask();
    int shakes() const { return m_shakes; }

    void accept() override;

private:
    void centre();

    std::unique_ptr<Ui::AdminPasswordWindow> m_ui;
    std::function<bool(const QString&)> m_isRightPassword;
    int m_shakes = 0;
};
