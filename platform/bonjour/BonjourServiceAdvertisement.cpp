/*
 * Forwards a listener's advertise and stop calls to an owned BonjourAdvertiser.
 */
#include "BonjourServiceAdvertisement.h"

#include "BonjourAdvertiser.h"

BonjourServiceAdvertisement::BonjourServiceAdvertisement()
    : m_advertiser(std::make_unique<BonjourAdvertiser>())
{}

// Defined here because the unique_ptr needs the complete BonjourAdvertiser to delete it.
BonjourServiceAdvertisement::~BonjourServiceAdvertisement() = default;

void BonjourServiceAdvertisement::advertise(const QString& type, const QString& name, quint16 port)
{
    m_advertiser->advertise(type, name, port);
}

void BonjourServiceAdvertisement::stop()
{
    m_advertiser->stop();
}
