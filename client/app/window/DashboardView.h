#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class DashboardView;
}

// The toolbar's dashboard: open and done counts, overall progress, the unread-comment badge,
// the connection state and the activity line. Shows only; DashboardController fills it.
class DashboardView : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardView(QWidget* parent = nullptr);
    ~DashboardView() override;

    Ui::DashboardView& ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::DashboardView> m_ui;
};
