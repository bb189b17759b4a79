/*
 * Sets up the panel's form and sizes it to its result list, so fitToResults belongs after the list
 * is filled.
 */
#include "QuickSearchPanel.h"

#include "ui_QuickSearchPanel.h"

#include <algorithm>

QuickSearchPanel::QuickSearchPanel(QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::QuickSearchPanel>())
{
    m_ui->setupUi(this);
}

QuickSearchPanel::~QuickSearchPanel() = default;

void QuickSearchPanel::fitToResults(int width)
{
    constexpr int kMaxRows = 12;
    QListWidget& list = *m_ui->searchResultList;
    const int rows = std::min(list.count(), kMaxRows);
    // The first row's height stands for all: 20 results at 18 pixels with a frame of 1 give 12 *
    // 18 + 2 = 218.
    const int rowHeight = rows > 0 ? list.sizeHintForRow(0) : 0;
    const int listHeight = rows * rowHeight + 2 * list.frameWidth();
    list.setFixedHeight(listHeight);
    resize(std::max(width, 320),
           m_ui->panelSearchField->sizeHint().height() + layout()->spacing() + listHeight);
}
