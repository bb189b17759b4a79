#include "QuickSearchController.h"

#include "ClientSession.h"
#include "MainWindowHost.h"
#include "QuickSearch.h"
#include "QuickSearchPanel.h"
#include "ReceivedCommandApplier.h"
#include "TaskCommands.h"
#include "TaskListArea.h"
#include "TaskRowList.h"
#include "ZeltoDocument.h"

#include "ui_QuickSearchPanel.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

QuickSearchController::QuickSearchController(MainWindowHost& host, QLineEdit& searchField,
                                             QObject* parent)
    : QObject(parent), m_host(host), m_searchField(searchField),
      m_panel(std::make_unique<QuickSearchPanel>(host.mainWindow(), [&host](QWidget* parent) {
          return host.taskList().createRowList(parent);
      }))
{
    for (QLineEdit* field : {&m_searchField, m_panel->ui().panelSearchField})
        connect(field, &QLineEdit::textChanged, this, &QuickSearchController::setSearchString);
    connect(&host.session(), &ClientSession::documentChanged, this, [this] {
        // The matches and their rows point into the document that goes.
        m_index.clear();
        m_searchResult.clear();
        m_resultIDs.clear();
        m_panel->searchResultList().setTasks({});
        setSearchString(QString());
    });
    connect(&m_panel->searchResultList(), &TaskRowList::taskClicked, this,
            &QuickSearchController::showResult);
    // A click on a row of the main list closes the panel.
    connect(&host.taskList(), &TaskListArea::rowClicked, m_panel.get(), &QWidget::hide);
    m_host.addReceivedCommandObserver(this);
}

QuickSearchController::~QuickSearchController()
{
    m_host.removeReceivedCommandObserver(this);
}

void QuickSearchController::setSearchString(const QString& text)
{
    if (text == m_searchString && m_searchField.text() == text)
        return;
    m_searchString = text;
    for (QLineEdit* field : {&m_searchField, m_panel->ui().panelSearchField}) {
        if (field->text() != text) {
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
    }
    searchfieldTextDidChange();
}

void QuickSearchController::receivedCommandApplied(const ReceivedCommandEffect& effect)
{
    const ZeltoDocument* document = m_host.session().document();
    if (!document)
        return;
    if (effect.touchedTaskIDs.isEmpty()) {
        // A lock or a comment: the rows shown draw it.
        if (!m_panel->isHidden())
            m_panel->searchResultList().redrawRows();
        return;
    }
    m_index.updateTasks(*document, effect.touchedTaskIDs);
    if (m_panel->isHidden()) {
        // The matches may hold a task that has gone: the next search finds them again.
        m_searchResult.clear();
        m_resultIDs.clear();
        m_panel->searchResultList().setTasks({});
        return;
    }
    // The matches stay the same unless a touched task comes or goes among them: then their rows
    // only draw what changed in them.
    const QString needle = m_searchString.toLower();
    const bool same = std::all_of(
        effect.touchedTaskIDs.begin(), effect.touchedTaskIDs.end(), [&](quint64 taskID) {
            const ZeltoTask* task = document->taskForID(taskID);
            const bool matches = task && !needle.isEmpty() &&
                                 (QuickSearch::hasWordStartingWith(task->description(), needle) ||
                                  QuickSearch::hasWordStartingWith(task->title(), needle));
            return matches == m_resultIDs.contains(taskID);
        });
    if (same) {
        m_panel->searchResultList().redrawRows();
        return;
    }
    searchfieldTextDidChange();
}

void QuickSearchController::searchfieldTextDidChange()
{
    const ZeltoDocument* document = m_host.session().document();
    if (m_searchString.isEmpty() || !document) {
        m_panel->hide();
        return;
    }
    if (!m_index.isBuilt())
        m_index.build(*document);
    m_searchResult = m_index.search(*document, m_searchString);
    m_resultIDs.clear();
    for (const ZeltoTask* task : std::as_const(m_searchResult))
        m_resultIDs.insert(task->ID());
    m_panel->searchResultList().setTasks(m_searchResult);
    if (m_searchResult.isEmpty()) {
        m_panel->hide();
        return;
    }
    showPanel();
}

void QuickSearchController::showResult(ZeltoTask* task)
{
    m_host.commands().showInfoForTask(task);
    // The task's row in the main list too, when the list shows it.
    TaskListArea& list = m_host.taskList();
    const int row = list.indexForTask(task);
    if (row < 0)
        return;
    m_host.setTaskSelectionIndexSet({row});
    list.scrollToRow(row);
}

void QuickSearchController::showPanel()
{
    QLineEdit& panelField = *m_panel->ui().panelSearchField;
    m_panel->fitToResults(m_searchField.width());
    // The panel's own field goes exactly over the main one.
    const QPoint fieldOrigin = m_searchField.mapToGlobal(QPoint(0, 0));
    m_panel->move(fieldOrigin - panelField.geometry().topLeft());
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    panelField.setFocus();
    panelField.setCursorPosition(int(panelField.text().size()));
}
