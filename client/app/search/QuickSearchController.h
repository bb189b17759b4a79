#pragma once

#include "QuickSearchIndex.h"
#include "ReceivedCommandObserver.h"

#include <QObject>
#include <QSet>

#include <memory>

class MainWindowHost;
class QLineEdit;
class QuickSearchPanel;

// The quick search of the main window: typing in its search field lists the tasks found in a
// floating panel whose own field lies over the main one, so typing goes on there. Both fields
// hold the same search text. The word index is built at the first search after a new document
// came, and follows each received command for the tasks it touched.
class QuickSearchController : public QObject, public ReceivedCommandObserver
{
    Q_OBJECT
public:
    QuickSearchController(MainWindowHost& host, QLineEdit& searchField, QObject* parent = nullptr);
    ~QuickSearchController() override;

    const QString& searchString() const { return m_searchString; }
    void setSearchString(const QString& text);
    const QList<ZeltoTask*>& searchResult() const { return m_searchResult; }
    QuickSearchPanel& searchResultPanel() { return *m_panel; }

    // Runs the search for the search text and shows or hides the panel.
    void searchfieldTextDidChange();

    void receivedCommandApplied(const ReceivedCommandEffect& effect) override;

private:
    void showPanel();
    // A row of the panel was clicked: the task's palette, and its row in the main list.
    void showResult(ZeltoTask* task);

    MainWindowHost& m_host;
    QLineEdit& m_searchField;
    std::unique_ptr<QuickSearchPanel> m_panel;
    QuickSearchIndex m_index;
    QString m_searchString;
    QList<ZeltoTask*> m_searchResult;
    // The identifiers of the matches, to tell whether a change touches them.
    QSet<quint64> m_resultIDs;
};
