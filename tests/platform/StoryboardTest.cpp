/*
 * Checks that a storyboard builds controllers from registered scenes and that a segue prepares its
 * destination before pushing it. The fixture registers one scene, which is both the initial one
 * and the target of the only segue, so a controller moves on to a fresh instance of its own class.
 * Those controllers write to one journal, whose entries show the order of the calls. The other
 * tests cover unknown names and a controller outside any navigation stack.
 */
#include "platform/ui/Storyboard.h"
#include "platform/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

namespace {

class SceneController : public ViewController {
public:
    QString received;
    QStringList* journal = nullptr;
    void prepareForSegue(const StoryboardSegue& segue, QObject* sender) override {
        // The unchecked cast holds because the only scene registered here makes this class.
        auto* destination = static_cast<SceneController*>(segue.destination);
        // The destination is not on the stack yet, and its view is not loaded.
        journal->append(QStringLiteral("prepare %1 %2 %3")
                            .arg(segue.identifier)
                            .arg(segue.destination->navigationController() == nullptr)
                            .arg(sender == this));
        // Set before the push, so the destination already has it when its viewWillAppear writes to
        // the journal.
        destination->received = segue.identifier;
    }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        if (journal)
            journal->append(QStringLiteral("appear ") + received);
    }
};

class StoryboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        board.registerScene(QStringLiteral("Grid"), [this] {
            auto* made = new SceneController;
            // Each instance writes to the fixture's journal, which prepareForSegue uses without a
            // null check.
            made->journal = &journal;
            return made;
        });
        board.registerSegue(QStringLiteral("Menu"), QStringLiteral("Grid"));
        board.setInitialScene(QStringLiteral("Grid"));
    }
    Storyboard board;
    QStringList journal;
};

TEST_F(StoryboardTest, performSeguePreparesTheDestinationThenPushesIt) {
    NavigationController navigation;
    navigation.show();
    ViewController* root = board.instantiateInitialViewController();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->storyboard(), &board);
    navigation.setRootViewController(root);
    // Drops what the root wrote while it was put in place, leaving only the segue's entries to
    // compare.
    journal.clear();

    root->performSegueWithIdentifier(QStringLiteral("Menu"), root);
    // The first 1 says that the destination had no navigation controller yet, the second that the
    // sender was the root itself.
    EXPECT_EQ(journal, (QStringList{"prepare Menu 1 1", "appear Menu"}));
    ASSERT_EQ(navigation.depth(), 2);
    EXPECT_EQ(static_cast<SceneController*>(navigation.topViewController())->received, "Menu");
}

TEST_F(StoryboardTest, unknownSceneOrTransitionDoesNothing) {
    NavigationController navigation;
    navigation.setRootViewController(board.instantiateInitialViewController());
    EXPECT_EQ(board.instantiateViewControllerWithIdentifier(QStringLiteral("Nope")), nullptr);
    navigation.rootViewController()->performSegueWithIdentifier(QStringLiteral("Unknown"), nullptr);
    EXPECT_EQ(navigation.depth(), 1);
}

TEST_F(StoryboardTest, segueWithoutNavigationControllerIsDropped) {
    // No navigation controller takes this one over, so the test has to delete it.
    std::unique_ptr<ViewController> loose(board.instantiateInitialViewController());
    loose->performSegueWithIdentifier(QStringLiteral("Menu"), nullptr);
    EXPECT_EQ(journal.size(), 1); // prepared, then dropped without a crash
}

} // namespace
