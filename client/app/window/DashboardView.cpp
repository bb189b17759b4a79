/*
 * Sets up the dashboard's form and starts with the comment badge and the activity line hidden, as
 * neither has content yet.
 */
#include "DashboardView.h"

#include "ControlImages.h"
#include "ui_DashboardView.h"

DashboardView::DashboardView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DashboardView>())
{
    m_ui->setupUi(this);
    m_ui->dashboardCommentButton->setIcon(ControlImages::icon(QStringLiteral("bt-bubble_red")));
    m_ui->dashboardCommentButton->hide();
    m_ui->dashboardStatusField->hide();
}

DashboardView::~DashboardView() = default;
