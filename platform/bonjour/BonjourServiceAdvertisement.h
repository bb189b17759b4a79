#pragma once

#include "ServiceAdvertisement.h"

#include <memory>

class BonjourAdvertiser;

// Lets a message listener advertise itself over Bonjour while it is open.
class BonjourServiceAdvertisement : public ServiceAdvertisement
{
public:
    BonjourServiceAdvertisement();
    ~BonjourServiceAdvertisement() override;

    void advertise(const QString& type, const QString& name, quint16 port) override;
    void stop() override;

    const BonjourAdvertiser& advertiser() const { return *m_advertiser; }

private:
    std::unique_ptr<BonjourAdvertiser> m_advertiser;
};
