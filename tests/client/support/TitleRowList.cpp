#include "TitleRowList.h"

#include "Localization.h"
#include "ZeltoTask.h"

#include <QListWidget>
#include <QVBoxLayout>

TitleRowList::TitleRowList(QWidget* parent) : TaskRowList(parent), m_rows(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rows->setObjectName(QStringLiteral("searchResultList"));
    m_rows->setAccessibleName(Localization::localizedString(QStringLiteral("Tasks found")));
    layout->addWidget(m_rows);
    connect(m_rows, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        if (ZeltoTask* task = m_tasks.value(m_rows->row(item), nullptr))
            emit taskClicked(task);
    });
}

void TitleRowList::setTasks(const QList<ZeltoTask*>& tasks)
{
    m_tasks = tasks;
    m_rows->clear();
    for (const ZeltoTask* task : tasks)
        m_rows->addItem(task->title());
}

int TitleRowList::rowCount() const
{
    return m_rows->count();
}

int TitleRowList::rowHeight() const
{
    return m_rows->count() > 0 ? m_rows->sizeHintForRow(0) : 0;
}
