// Choosing a server from the list of those found on the network, against a real avahi-daemon:
// run only through tests/platform/bonjour/run-in-namespace.sh, whose private daemon and network
// namespace keep every packet on this machine.

#include "ClientWindowFixture.h"

#include "BonjourServerList.h"
#include "BonjourServiceAdvertisement.h"
#include "ClientSession.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "ui_BonjourServerList.h"
#include "ui_ConnectSheet.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Adds to the window fixture a second server that announces itself on the network, so the client
// can find it by browsing.
class ClientBonjourTest : public ClientWindowFixture
{
protected:
    void SetUp() override
    {
        // Checked before the base set-up, so that without the private daemon nothing is started.
        // The skip leaves this function at once.
        if (!qEnvironmentVariableIsSet("ZELTO_BONJOUR_NAMESPACE"))
            GTEST_SKIP() << "needs the private daemon of run-in-namespace.sh";
        ClientWindowFixture::SetUp();
        addTeam();
        seedDocument(1);
        // Advertised and reachable on the namespace's link, as a server on the network is.
        DocumentServerSetup setup;
        // The server is handed pointers to objects of the fixture, so they must outlive it.
        setup.settings = &settings();
        setup.accounts = &accounts();
        setup.uploader = &uploader();
        setup.documentFilePath = documentPath();
        setup.makeAdvertisement = [] {
            return std::make_unique<BonjourServiceAdvertisement>();
        };
        m_advertised = std::make_unique<DocumentServer>(setup);
    }

    void TearDown() override
    {
        // The advertised server goes first, because it was set up with the settings, accounts and
        // uploader of the base fixture.
        m_advertised.reset();
        // GoogleTest calls TearDown even after a skip in SetUp. In that case clientSettings was
        // not created and the base has nothing to undo.
        if (clientSettings)
            ClientWindowFixture::TearDown();
    }

    std::unique_ptr<DocumentServer> m_advertised;
};

TEST_F(ClientBonjourTest, ChoosingAServerFillsItsAddressAndConnects)
{
    auto client = makeClient();
    ConnectionController& connection = client->connection();
    connection.showConnectSheet();
    QTest::mouseClick(connection.connectSheet().ui().selectServerButton, Qt::LeftButton);
    BonjourServerList& list = connection.bonjourServerList();
    ASSERT_TRUE(list.isVisible());
    QListWidget& rows = *list.ui().bonjourTableView;
    EXPECT_FALSE(list.ui().bonjourSelectButton->isEnabled()) << "nothing chosen yet";
    // Discovery is asynchronous, so the row may take a while to appear, hence the longer limit of
    // 15 seconds.
    ASSERT_TRUE(waitUntil([&] { return rows.count() > 0; }, 15000));
    rows.setCurrentRow(0);
    EXPECT_TRUE(list.ui().bonjourSelectButton->isEnabled());
    QTest::mouseClick(list.ui().bonjourSelectButton, Qt::LeftButton);

    // Choosing a row does not give the address at once. It has to be resolved first, and its
    // arrival in the settings marks the end of that step.
    ASSERT_TRUE(waitUntil(
        [&] { return !clientSettings->stringValue(QStringLiteral("serverIPAddress")).isEmpty(); },
        5000));
    EXPECT_EQ(clientSettings->stringValue(QStringLiteral("serverIPPort")),
              QString::number(m_advertised->port()));
    Ui::ConnectSheet& sheet = connection.connectSheet().ui();
    EXPECT_EQ(sheet.serverAdressField->text(),
              clientSettings->stringValue(QStringLiteral("serverIPAddress")));
    // With address and port filled in, the sheet no longer offers the server list and allows the
    // setup connection, though no credentials have been typed yet.
    EXPECT_TRUE(sheet.selectServerButton->isHidden());
    EXPECT_TRUE(sheet.setupServerConnectButton->isEnabled());

    QTest::keyClicks(sheet.emailField, kAnnEmail);
    QTest::keyClicks(sheet.passwordField, QStringLiteral("ann-pw"));
    QTest::mouseClick(sheet.connectButton, Qt::LeftButton);
    // The session has a document only once the login went through and the server delivered it.
    ASSERT_TRUE(waitUntil([&] { return client->session().document() != nullptr; }));
    EXPECT_TRUE(alerts.shown.isEmpty());
}

} // namespace
