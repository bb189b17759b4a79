#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class QuickSearchPanel;
}

// The floating panel of the quick search: its own search field, laid over the main window's,
// and the list of the tasks found.
class QuickSearchPanel : public QWidget
{
    Q_OBJECT
public:
    explicit QuickSearchPanel(QWidget* parentWindow);
    ~QuickSearchPanel() override;

    Ui::QuickSearchPanel& ui() { return *m_ui; }
    // As tall as its rows need, up to twelve, and at least `width` wide.
    void fitToResults(int width);

private:
    std::unique_ptr<Ui::QuickSearchPanel> m_ui;
};
