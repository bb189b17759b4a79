#include "QuickSearchPanel.h"

#include "TaskRowList.h"

#include "ui_QuickSearchPanel.h"

#include <QLineEdit>

#include <algorithm>

QuickSearchPanel::QuickSearchPanel(QWidget* parentWindow, const RowListMaker& makeRowList)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::QuickSearchPanel>())
{
    m_ui->setupUi(this);
    m_list = makeRowList(this);
    layout()->addWidget(m_list.get());
}

QuickSearchPanel::~QuickSearchPanel() = default;

void QuickSearchPanel::fitToResults(int fieldWidth)
{
    constexpr int kMaxRows = 12;
    // Room for a row's title beside its due date.
    constexpr int kMinWidth = 420;
    // The list's frame and margins: what it takes beyond its rows.
    constexpr int kListChrome = 4;
    const int rows = std::min(m_list->rowCount(), kMaxRows);
    const int listHeight = rows * m_list->rowHeight() + kListChrome;
    m_list->setFixedHeight(listHeight);
    m_ui->panelSearchField->setFixedWidth(fieldWidth);
    resize(std::max(fieldWidth, kMinWidth),
           m_ui->panelSearchField->sizeHint().height() + layout()->spacing() + listHeight);
    // The field's place in the panel is needed before the panel shows.
    layout()->activate();
}
