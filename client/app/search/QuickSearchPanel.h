#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class TaskRowList;

namespace Ui {
class QuickSearchPanel;
}

// The floating panel of the quick search: its own search field, laid over the main window's,
// and the list of the tasks found, in rows like the task list's.
class QuickSearchPanel : public QWidget
{
    Q_OBJECT
public:
    // The list is made by the task list pane, so that its rows look like the pane's.
    using RowListMaker = std::function<std::unique_ptr<TaskRowList>(QWidget* parent)>;
    QuickSearchPanel(QWidget* parentWindow, const RowListMaker& makeRowList);
    ~QuickSearchPanel() override;

    Ui::QuickSearchPanel& ui() { return *m_ui; }
    TaskRowList& searchResultList() { return *m_list; }
    // As tall as its rows need, up to twelve. Its field gets the main field's width at the
    // panel's right end, and the rows run wider to the left, so that a panel for a field at
    // the window's right edge stays over the window.
    void fitToResults(int fieldWidth);

private:
    std::unique_ptr<Ui::QuickSearchPanel> m_ui;
    std::unique_ptr<TaskRowList> m_list;
};
