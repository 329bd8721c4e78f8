/*
 * Checks how a link between screens finds the next transition and recognises its ancestors, and
 * that it owns neither its screen nor its parent. nextSegue() looks no further than one level up,
 * while isParentScreen() searches the whole chain. Because links do not keep each other alive, a
 * Chain has to stay in scope while its links are questioned; the last test drops one on purpose.
 */
#include "framework/screens/Parent.h"
#include "framework/QStringPrinter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A navigation chain: screens[0] is the first screen; links[i] is the link screens[i] hands on.
// The chain owns everything, as the screens on the navigation stack do.
struct Chain {
    // Both vectors get one entry per level, with a null screen where a link has none, so an index
    // means the same level in both.
    std::vector<ScreenDataPtr> screens;
    std::vector<ParentPtr> links;

    // Null entries make a link without a screen.
    static Chain of(const std::vector<std::pair<const char*, const char*>>& idsAndSegues) {
        Chain chain;
        for (const auto& [id, segue] : idsAndSegues) {
            ScreenDataPtr screen;
            // A null id gives no screen at all. A null segue gives a screen with a null toSegue,
            // and "" gives one that is empty but not null.
            if (id) {
                screen = std::make_shared<ScreenData>();
                screen->id = id;
                screen->toSegue = segue ? QString(segue) : QString();
            }
            auto link = std::make_shared<Parent>();
            link->screen = screen;
            // The first link stays without a parent; each later one points to the link added just
            // before it.
            if (!chain.links.empty())
                link->parent = chain.links.back();
            chain.screens.push_back(screen);
            chain.links.push_back(link);
        }
        return chain;
    }
    // Needs a chain built from at least one entry, since back() on an empty vector is undefined.
    const ParentPtr& last() const { return links.back(); }
};

TEST(ParentTest, nextSegueTakesTheScreenAboveTheCallerElseTheCallersOwn) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> chain;
        QString expected;
    };
    // The last entry is the caller and the one before it is the screen above. With "Menus1" above
    // and "Own" below the answer is "Menus1"; a null or empty transition above falls back to
    // "Own".
    const std::vector<Case> cases{
        {"first screen's link", {{"SCREEN_BRIDGE", "Menu"}}, "Menu"},
        {"first screen without a transition", {{"SCREEN_BRIDGE", nullptr}}, QString()},
        {"screen above has a transition",
         {{"SCREEN_MYSQL_SERVER", "Menus1"}, {"SCREEN_MYSQL_HOME", "Own"}},
         "Menus1"},
        {"screen above has none", {{"SCREEN_HOME", nullptr}, {"SCREEN_MYSQL_HOME", "Own"}}, "Own"},
        {"screen above has an empty one", {{"SCREEN_HOME", ""}, {"SCREEN_MYSQL_HOME", "Own"}}, "Own"},
        {"neither has one", {{"SCREEN_HOME", nullptr}, {"SCREEN_MYSQL_HOME", nullptr}}, QString()},
        {"only the level right above counts",
         {{"SCREEN_BRIDGE", "Menu"}, {"SCREEN_MYSQL_SERVER", nullptr}, {"SCREEN_MYSQL_HOME", "Own"}},
         "Own"},
        {"link above carries no screen", {{nullptr, nullptr}, {"SCREEN_MYSQL_HOME", "Own"}}, "Own"},
        {"link without a screen", {{"SCREEN_BRIDGE", "Menu"}, {nullptr, nullptr}}, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held in a local variable because the links would lose their screens and parents as soon
        // as the chain went away.
        const Chain chain = Chain::of(c.chain);
        EXPECT_EQ(chain.last()->nextSegue(), c.expected);
    }
}

TEST(ParentTest, isParentScreenSearchesTheWholeChainUpwards) {
    // The third link has no screen, yet the two screens above it must still be found, so a gap
    // does not end the search.
    const Chain chain = Chain::of({{"SCREEN_BRIDGE", "Menu"},
                                   {"SCREEN_MYSQL_SERVER", "Menus1"},
                                   {nullptr, nullptr},
                                   {"SCREEN_MYSQL_HOME", nullptr},
                                   {"SCREEN_MYSQL_TABLE", nullptr}});
    const ParentPtr& link = chain.last();
    // The link's own screen, SCREEN_MYSQL_TABLE, counts as a match too, not only those above it.
    for (const char* id :
         {"SCREEN_MYSQL_TABLE", "SCREEN_MYSQL_HOME", "SCREEN_MYSQL_SERVER", "SCREEN_BRIDGE"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(link->isParentScreen(id));
    }
    // An empty id must not match the link that has no screen, and "screen_bridge" shows that case
    // matters.
    for (const char* id : {"SCREEN_HOME", "", "screen_bridge"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(link->isParentScreen(id));
    }
    // Screens below the link are not its ancestors.
    EXPECT_FALSE(chain.links[1]->isParentScreen("SCREEN_MYSQL_TABLE"));
}

TEST(ParentTest, linksDoNotKeepTheirScreensOrParentsAlive) {
    // Created outside the block so that it outlives the chain it points into.
    auto link = std::make_shared<Parent>();
    {
        const Chain chain = Chain::of({{"SCREEN_BRIDGE", "Menu"}, {"SCREEN_WINOWS_SERVER", "Menus1"}});
        link->screen = chain.screens[1];
        link->parent = chain.links[0];
        // While the chain lives, the transition of the parent's screen wins over "Menus1" on the
        // link's own screen.
        EXPECT_EQ(link->nextSegue(), "Menu");
    }
    // Once the screens are gone the link answers as if it had none, instead of reading freed records.
    EXPECT_TRUE(link->nextSegue().isNull());
    EXPECT_FALSE(link->isParentScreen("SCREEN_BRIDGE"));
}

} // namespace
