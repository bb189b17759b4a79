#pragma once

#include "BonjourService.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class BonjourServerList;
}
class BonjourServerDiscovery;

// The sheet listing the servers found on the network; Choose is enabled while a row is
// selected. It follows the discovery's list while open.
class BonjourServerList : public QDialog
{
    Q_OBJECT
public:
    BonjourServerList(BonjourServerDiscovery& discovery, QWidget* parent = nullptr);
    ~BonjourServerList() override;

    Ui::BonjourServerList& ui() { return *m_ui; }
    // The server of the selected row; none without one.
    std::optional<BonjourService> selectedService() const;

private:
    void reload();
    void bonjourServerClicked();

    std::unique_ptr<Ui::BonjourServerList> m_ui;
    BonjourServerDiscovery& m_discovery;
    QList<BonjourService> m_services;
};
