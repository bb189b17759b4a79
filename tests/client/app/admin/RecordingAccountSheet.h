#pragma once

#include "AccountSheet.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// Stands in for the account sheet: keeps what it was asked to edit, and ends the edit as the
// test says, after the same e-mail check the sheet makes.
class RecordingAccountSheet : public AccountSheet
{
public:
    struct Request
    {
        User user;
        bool isNew = false;
        bool showRights = false;
    };

    void edit(const User& user, bool isNew, bool showRights, QWidget*,
              AccountSheetClient& client) override
    {
        request = Request{user, isNew, showRights};
        m_client = &client;
    }
    void close() override
    {
        request.reset();
        m_client = nullptr;
    }

    // OK with the account as edited; false when the e-mail check refused it (the sheet
    // stays open).
    bool confirm(const User& edited)
    {
        EXPECT_TRUE(m_client);
        if (!m_client || !m_client->accountSheetCanValidateEmail(edited.email()))
            return false;
        m_client->accountSheetEndEditing(edited);
        request.reset();
        return true;
    }

    std::optional<Request> request;

private:
    AccountSheetClient* m_client = nullptr;
};

inline User makeAccount(const QString& name, const QString& email, const QString& password)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(password);
    return user;
}

// Clicks a check box or radio button on its indicator: a click at the middle of a wide one
// misses it.
inline void clickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}
