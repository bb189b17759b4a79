#pragma once

#include "AccountList.h"

#include <QAbstractTableModel>

// The accounts table of the setup assistant and of the settings window: one row per account
// in the list's order; columns icon (the account's avatar, else the team image), name,
// e-mail.
class AccountTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        IconColumn,
        NameColumn,
        EmailColumn,
        ColumnCount
    };

    explicit AccountTableModel(const AccountList& accounts, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_accounts(accounts)
    {}

    // After every change of the list.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const AccountList& m_accounts;
};
