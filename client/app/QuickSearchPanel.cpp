#include "QuickSearchPanel.h"

#include "ui_QuickSearchPanel.h"

QuickSearchPanel::QuickSearchPanel(QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::QuickSearchPanel>())
{
    m_ui->setupUi(this);
}

QuickSearchPanel::~QuickSearchPanel() = default;
