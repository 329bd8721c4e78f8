// Opening a screen other than a list's own child, and handing a script to the query studio.
#include "forms/modules/ChildScreenSwap.h"
#include "GadgetModule.h"
#include "forms/modules/ScriptHandOff.h"
#include "query/QueryModule.h"
#include "support/ModuleWindowFixture.h"

#include <QPlainTextEdit>
#include <stdexcept>

namespace {

// A grid whose transition sees the definition as it stands, and may fail.
class SegueRecorder : public GridDouble {
public:
    // When set, the transition throws only after the definition has been sampled and the base has
    // recorded the segue, so a failing case can still check both.
    bool fail = false;
    QString childSeen;
    // Starts true so that the later check for false can pass only if the transition ran and found
    // the menu flag off.
    bool menuSeen = true;

    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override {
        // The definition has to be sampled here, inside the transition: by the time `perform`
        // returns, the swap has put the old values back and nothing of it would be visible.
        childSeen = screenDefinition->childscreen;
        menuSeen = screenDefinition->contentismenu;
        GridDouble::performSegueWithIdentifier(identifier, sender);
        if (fail)
            throw std::runtime_error("the transition failed");
    }
};

TEST(ChildScreenSwapTest, theChildIsSwappedForOneTransitionAndBackAfterItWhetherItWorkedOrNot) {
    struct Case {
        const char* what;
        bool menu;
        bool fail;
    };
    // The four cases cross the menu flag with a failing transition, because the flag and the child
    // both have to be restored on either way out.
    for (const Case c : {Case{"a list", false, false}, Case{"a failing transition", false, true},
                         Case{"a menu", true, false}, Case{"a menu whose transition fails", true, true}}) {
        SCOPED_TRACE(c.what);
        SegueRecorder grid;
        grid.screenDefinition = std::make_shared<ScreenData>();
        grid.screenDefinition->childscreen = QStringLiteral("SCREEN_OWN_CHILD");
        grid.screenDefinition->contentismenu = c.menu;
        grid.fail = c.fail;
        QObject sender;

        bool thrown = false;
        try {
            ChildScreenSwap::perform(&grid, QStringLiteral("SCREEN_HISTORY"), QStringLiteral("Menus1"),
                                     &sender);
        } catch (const std::runtime_error&) {
            // The swap restores the definition but does not swallow the error: the caller still
            // gets the exception, which is why `thrown` must equal `c.fail`.
            thrown = true;
        }

        EXPECT_EQ(thrown, c.fail);
        ASSERT_EQ(grid.segues.size(), 1);
        EXPECT_EQ(grid.segues[0].first, QStringLiteral("Menus1"));
        EXPECT_EQ(grid.segues[0].second, &sender);
        EXPECT_EQ(grid.childSeen, QStringLiteral("SCREEN_HISTORY"));
        // Holds for the menu cases too: a definition that starts with the flag true shows false
        // during the transition and true again two checks further down.
        EXPECT_FALSE(grid.menuSeen);
        EXPECT_EQ(grid.screenDefinition->childscreen, QStringLiteral("SCREEN_OWN_CHILD"));
        EXPECT_EQ(grid.screenDefinition->contentismenu, c.menu);
    }
    // Without a grid the call has to return quietly. There is nothing to expect here; a crash or
    // an exception would fail the test.
    ChildScreenSwap::perform(nullptr, QStringLiteral("SCREEN_HISTORY"), QStringLiteral("Menus1"), nullptr);
}

TEST(ScriptHandOffTest, theTextGoesIntoTheListsExtraDataAndTheStudioOpensFromTheListsScreen) {
    GridDouble grid;
    grid.screenDefinition = std::make_shared<ScreenData>();
    TableDataController list;
    // The hand-off is given only the list, so it needs this attachment to find the grid whose
    // transition it performs and which it names as the sender.
    grid.attach(&list);

    ScriptHandOff::open(&list, QStringLiteral("DROP TABLE SALES.ORDERS "));

    EXPECT_EQ(list.extraData, QVariant(QStringLiteral("DROP TABLE SALES.ORDERS ")));
    ASSERT_EQ(grid.segues.size(), 1);
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("QUERY_STUDIO"));
    EXPECT_EQ(grid.segues[0].second, &grid);

    // What the opened studio reads: the text, or nothing when the list holds no text.
    auto link = std::make_shared<Parent>();
    link->dataController = &list;
    EXPECT_EQ(ScriptHandOff::textFrom(link), QStringLiteral("DROP TABLE SALES.ORDERS "));
    // Extra data can also hold something other than a text, here a table reply. The studio must
    // then get a null string, not a conversion of the object.
    list.extraData = QVariant::fromValue(std::make_shared<MatrixResponse>());
    EXPECT_TRUE(ScriptHandOff::textFrom(link).isNull());
    EXPECT_TRUE(ScriptHandOff::textFrom(nullptr).isNull());
}

// The saved gadgets as the root of a window, with the query studio installed.
class KitWindowTest : public ModuleWindowFixture {
protected:
    void registerModule() override { registerGadgetModule(); }

    void SetUp() override {
        ModuleWindowFixture::SetUp();
        registerQueryModule();
        saveConnection(gadget::kType, QStringLiteral("lab"));
        auto screen = std::make_shared<ScreenData>();
        screen->id = QStringLiteral("SCREEN_GADGET_SERVER");
        screen->title = QStringLiteral("Gadgets");
        screen->dataController = QStringLiteral("GadgetDataController");
        screen->rowView = QStringLiteral("GenericRowViewController");
        screen->childscreen = QStringLiteral("SCREEN_GADGET_HOME");
        screen->toSegue = QStringLiteral("Menus1");
        // Opened last, once the gadget connection is saved and the query module registered, so the
        // window starts with both in place.
        root = openRoot(screen);
    }

    ViewController* top() const { return window->navigationController()->topViewController(); }

    // Null until `SetUp` has opened the root; the tests assert it before they dereference it.
    MainCollectionViewController* root = nullptr;
};

TEST_P(KitWindowTest, aSwappedChildOpensOnceAndAnUnknownTransitionLeavesTheListAsItWas) {
    ASSERT_NE(root, nullptr);
    ChildScreenSwap::perform(root, QStringLiteral("SCREEN_GADGET_HISTORY"), QStringLiteral("Menus1"), root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != root; }, kScreenWait));
    const auto* opened = qobject_cast<BaseViewController*>(top());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->screen->id, QStringLiteral("SCREEN_GADGET_HISTORY"));
    // The opened screen is the history, yet the list's definition names its own child again, so a
    // later ordinary opening from the list is not diverted.
    EXPECT_EQ(root->screen()->childscreen, QStringLiteral("SCREEN_GADGET_HOME"));
    // Back to the list, so that the second swap starts from the root and `top() == root` means
    // that nothing was opened.
    window->navigationController()->popViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == root; }, kScreenWait));

    ChildScreenSwap::perform(root, QStringLiteral("SCREEN_GADGET_HISTORY"), QStringLiteral("NO_SUCH_SEGUE"),
                             root);
    // Gives an opening that was merely queued the chance to happen before the top screen is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), root);
    EXPECT_EQ(root->screen()->childscreen, QStringLiteral("SCREEN_GADGET_HOME"));
}

TEST_P(KitWindowTest, aHandedScriptFillsTheStudiosFirstTab) {
    ASSERT_NE(root, nullptr);
    ScriptHandOff::open(root->dataController.get(), QStringLiteral("CREATE TABLE t (id int)"));

    // The studio's editor is found by its accessible name and role; if it does not turn up, the
    // failure message lists the editable texts the window does have.
    QAccessibleInterface* script = waitFor(QStringLiteral("Query"), QAccessible::EditableText);
    ASSERT_NE(script, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
    const auto* text = qobject_cast<QPlainTextEdit*>(script->object());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("CREATE TABLE t (id int)"));
}

// Each window test runs once as a tablet and once as a phone, since the swap and the hand-off must
// work in both layouts.
INSTANTIATE_TEST_SUITE_P(BothIdioms, KitWindowTest,
                         ::testing::Values(WindowIdioms::kTablet, WindowIdioms::kPhone),
                         WindowIdioms::idiomName);

} // namespace
