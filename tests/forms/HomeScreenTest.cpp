// The home screen on a real grid: nine tiles, and a tile opens its module's saved-server list.
#include "BridgeScreenFixture.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeEndpoints.h"
#include "framework/data/HomeDataController.h"

namespace {

class HomeScreenTest : public BridgeScreenFixture {};

TEST_F(HomeScreenTest, showsTheModuleListsAsTilesAndATileOpensItsListOnTheBridge) {
    openBridges();
    BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("bridge.local"), 12345, 15});
    // This copy is taken before the endpoints are overwritten below. Opening the tile has to bring
    // the bridge address back, and the last expectation compares against this copy.
    const QString bridgeAddress = BridgeEndpoints::single();
    BridgeEndpoints::set(QStringLiteral("http://devbox:8080/api/Bridge"),
                         QStringLiteral("http://devbox:8080/api/BridgeMatrix"));

    auto* home = new MainCollectionViewController;
    // The screen is set before the push, so the controller has it by the time its view is waited
    // for.
    static_cast<BaseViewController*>(home)->screen =
        ScreenFactory::GetScreen(QStringLiteral("SCREEN_HOME"), nullptr);
    navigation()->pushViewController(home, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->isViewLoaded() && home->view()->isVisible(); }, 5000));
    ASSERT_NE(qobject_cast<HomeDataController*>(home->dataController.get()), nullptr);
    // The items may arrive after the view is visible. The test stops here unless there are nine,
    // because item 6 is read and tapped next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->numberOfItems(home->collectionView()) == 9; }, 5000));
    EXPECT_EQ(home->getGMGridData(6)->Menu, QStringLiteral("Windows"));

    home->selectRow(6);
    home->tapOnDisclosure(6);

    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation()->topViewController() != home; }, 5000));
    auto* opened = qobject_cast<MainCollectionViewController*>(navigation()->topViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->screen()->id, QStringLiteral("SCREEN_WINOWS_SERVER"));
    EXPECT_EQ(BridgeEndpoints::single(), bridgeAddress) << "the module list talks to the bridge";
    // The bridge URL was set through a static call and outlives this test body, so it is reset for
    // the tests that follow.
    BridgeCaller::resetForTesting();
}

} // namespace
