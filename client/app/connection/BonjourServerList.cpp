/*
 * Shows the discovery's services in a list widget and keeps in m_services the copy the rows were
 * built from, so a row number is also an index into it. A change signal leads to a full rebuild in
 * reload(), and the selection decides whether the select button is enabled.
 */
#include "BonjourServerList.h"

#include "BonjourServerDiscovery.h"
#include "ui_BonjourServerList.h"

BonjourServerList::BonjourServerList(BonjourServerDiscovery& discovery, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::BonjourServerList>()), m_discovery(discovery)
{
    m_ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    connect(&m_discovery, &BonjourServerDiscovery::bonjourServiceListChanged, this,
            &BonjourServerList::reload);
    connect(m_ui->bonjourTableView, &QListWidget::itemSelectionChanged, this,
            &BonjourServerList::bonjourServerClicked);
    connect(m_ui->bonjourTableView, &QListWidget::itemActivated, this, &QDialog::accept);
    reload();
}

BonjourServerList::~BonjourServerList() = default;

void BonjourServerList::reload()
{
    // Copied before m_services is replaced and the rows are cleared, which loses the selection.
    // The name finds it again in the new list; a server that has gone leaves nothing selected.
    const std::optional<BonjourService> selected = selectedService();
    m_services = m_discovery.bonjourServiceList();
    m_ui->bonjourTableView->clear();
    for (const BonjourService& service : m_services) {
        m_ui->bonjourTableView->addItem(service.name);
        if (selected && selected->name == service.name)
            m_ui->bonjourTableView->setCurrentRow(m_ui->bonjourTableView->count() - 1);
    }
    // Sets the button even when the rebuild raises no selection signal, as with an empty list at
    // construction.
    bonjourServerClicked();
}

void BonjourServerList::bonjourServerClicked()
{
    m_ui->bonjourSelectButton->setEnabled(selectedService().has_value());
}

std::optional<BonjourService> BonjourServerList::selectedService() const
{
    const QList<QListWidgetItem*> items = m_ui->bonjourTableView->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    const int row = m_ui->bonjourTableView->row(items.first());
    if (row < 0 || row >= m_services.size())
        return std::nullopt;
    return m_services[row];
}
