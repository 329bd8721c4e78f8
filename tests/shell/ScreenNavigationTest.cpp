/*
 * Checks how a screen finds its way back: to a named ancestor, whether it stands on the
 * application's current stack, and whether it is leaving by a pop or a push. openStack builds a
 * navigation stack and, beside it, a chain of Parent links that can be longer than the stack;
 * poptoscreen has to cope with both.
 */
#include "PopoverTestSupport.h"
#include "core/app/PellorinAppDelegate.h"
#include "platform/NavigationController.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// Notes, while it disappears, whether it was popped.
class DisappearingScreen : public BaseViewController {
public:
    void viewWillDisappear(bool animated) override {
        // The base class runs first; the answer is then taken while the screen is still on its way
        // out.
        BaseViewController::viewWillDisappear(animated);
        answers.append(disappearedOnPop());
    }
    QList<bool> answers;
};

class ScreenNavigationTest : public PopupWindowFixture {
protected:
    // A stack of screens "A" ... with each screen's link chain naming the screens below it, and extra
    // links on top of the chain for screens that were shown in popups in between.
    QList<BaseViewController*> openStack(const QStringList& ids, const QStringList& popupIds = {}) {
        openWindow(kPad);
        QList<BaseViewController*> stack;
        ParentPtr link;
        for (const QString& id : ids) {
            auto* screen = new DisappearingScreen;
            auto definition = std::make_shared<ScreenData>();
            definition->id = id;
            definitions.append(definition);
            screen->screen = definition;
            // The link starts at the screen below, and the root's is null. For A, B, C, D the last
            // screen's chain reads C, B, A.
            screen->parentLink = link;
            if (stack.isEmpty())
                window->navigationController()->setRootViewController(screen);
            else
                window->navigationController()->pushViewController(screen);
            stack.append(screen);
            auto next = std::make_shared<Parent>();
            next->screen = definition;
            next->parent = link;
            links.append(next);
            link = next;
        }
        // Each popup id goes in front of the top screen's chain: with P1 and P2 it reads P2, P1,
        // C, B, A, while the stack still has four screens. Popup ids need at least one entry in
        // ids, since last() must not be called on an empty list.
        for (const QString& id : popupIds) {
            auto definition = std::make_shared<ScreenData>();
            definition->id = id;
            definitions.append(definition);
            auto next = std::make_shared<Parent>();
            next->screen = definition;
            next->parent = stack.last()->parentLink;
            links.append(next);
            stack.last()->parentLink = next;
        }
        return stack;
    }

    QString topId() const {
        auto* top = qobject_cast<BaseViewController*>(window->navigationController()->topViewController());
        return top && top->screen ? top->screen->id : QString();
    }

    // Held by the fixture, so definitions and links outlive the screens: TearDown destroys the
    // window before these members go.
    QList<ScreenDataPtr> definitions;
    QList<ParentPtr> links;
};

TEST_F(ScreenNavigationTest, poptoscreenReturnsToTheNamedAncestor) {
    struct Case {
        const char* name;
        QStringList popups;
        QString target;
        QString top;
    };
    // The expected tops match counting steps along the chain and taking them off D's index, 3. B
    // is two steps away: 3 - 2 = 1, which is B. With P1 and P2, A is five steps away: 3 - 5 = -2,
    // so the root is shown. P1 itself is one step away: index 2, C. Ids outside the chain, D's own
    // among them, end at the root.
    const Case cases[] = {
        {"own id returns to the root", {}, "D", "A"},
        {"parent pops one", {}, "C", "C"},
        {"grandparent pops two", {}, "B", "B"},
        {"the root's id", {}, "A", "A"},
        {"an id nowhere in the chain", {}, "Z", "A"},
        {"empty id", {}, "", "A"},
        // Screens shown in popups lengthen the chain but not the stack: the index would fall below 0.
        {"chain longer than the stack", {"P1", "P2"}, "A", "A"},
        {"chain longer, middle screen", {"P1", "P2", "P3"}, "B", "A"},
        {"the popup screen itself", {"P1"}, "P1", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<BaseViewController*> stack = openStack({"A", "B", "C", "D"}, c.popups);
        stack.last()->poptoscreen(c.target);
        EXPECT_EQ(topId(), c.top);
        // openWindow builds its new window before it lets go of the old one, so without this two
        // would exist at once.
        window.reset();
    }
}

TEST_F(ScreenNavigationTest, tellsWhetherAControllerIsOnTheCurrentStack) {
    PellorinAppDelegate delegate;
    QList<BaseViewController*> stack = openStack({"A", "B"});
    // The screens are already on a stack, but the answer stays false until the app delegate has
    // been given their window.
    EXPECT_FALSE(BaseViewController::isInNavigationStack(stack.last()));
    delegate.setWindow(window.get());
    EXPECT_TRUE(BaseViewController::isInNavigationStack(stack.first()));
    EXPECT_TRUE(BaseViewController::isInNavigationStack(stack.last()));
    BaseViewController elsewhere;
    EXPECT_FALSE(BaseViewController::isInNavigationStack(&elsewhere));
    EXPECT_FALSE(BaseViewController::isInNavigationStack(nullptr));
}

TEST_F(ScreenNavigationTest, tellsAPopFromAPushWhileDisappearing) {
    QList<BaseViewController*> stack = openStack({"A", "B"});
    auto* below = static_cast<DisappearingScreen*>(stack.last());
    auto* pushed = new DisappearingScreen;
    window->navigationController()->pushViewController(pushed);
    EXPECT_EQ(below->answers, QList<bool>{false});
    window->navigationController()->popViewControllerAnimated();
    EXPECT_EQ(pushed->answers, QList<bool>{true});
    window->navigationController()->popViewControllerAnimated();
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(below->answers, (QList<bool>{false, true}));
}

} // namespace
