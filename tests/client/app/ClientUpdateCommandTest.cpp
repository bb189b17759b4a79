// The check-for-update command of ZeltoClient's window: it runs the controller's own updater.

#include "ClientMainWindow.h"
#include "ClientWindowFixture.h"
#include "EventLoopWait.h"
#include "ui_ClientMainWindow.h"

#include <gtest/gtest.h>

namespace {

using ClientUpdateCommandTest = ClientWindowFixture;

// The updater does not exist until the command is first used. The second trigger must reuse that
// object, which is why the pointers are compared.
TEST_F(ClientUpdateCommandTest, TheMenuItemChecksWithTheControllersOwnUpdater)
{
    auto client = makeClient();
    Ui::ClientMainWindow& ui = client->window().ui();
    EXPECT_TRUE(ui.zeltoMenu->actions().contains(ui.checkForUpdateItem));
    EXPECT_FALSE(client->autoUpdater());
    ui.checkForUpdateItem->trigger();
    ZDAutoUpdater* updater = client->autoUpdater();
    ASSERT_TRUE(updater);
    EXPECT_TRUE(updater->checkInProgress());
    // The date is stored when the check starts, not when it succeeds: no answer has been waited
    // for yet. It arrives in this map through the setValue callback that makeClient installs.
    EXPECT_TRUE(updaterSettings.contains(QStringLiteral("ZDAutoUpdater_LastCheckDate")));
    // Nobody answers: logged only, no alert.
    ASSERT_TRUE(waitUntil([&] { return !updater->checkInProgress(); }, 30000));
    ui.checkForUpdateItem->trigger();
    EXPECT_EQ(client->autoUpdater(), updater);
    ASSERT_TRUE(waitUntil([&] { return !updater->checkInProgress(); }, 30000));
    EXPECT_TRUE(alerts.shown.isEmpty());
}

} // namespace
