#include "platform/ui/KeyboardFollower.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Each will-show and will-hide reaches the handler once while following, however often following is
// turned on, and not at all once it is off or the context has gone.
TEST(KeyboardFollowerTest, deliversEachNotificationOnceOnlyWhileFollowing) {
    SoftKeyboard& keyboard = SoftKeyboard::shared();
    const QRectF up(0, 400, 375, 260);
    const QRectF down(0, 667, 375, 260);
    const auto comeAndGo = [&] {
        keyboard.show(up);
        keyboard.hide(down);
    };
    std::pair<int, int> heard; // shows, hides
    QRectF lastFrame;
    auto context = std::make_unique<QObject>();
    KeyboardFollower follower(context.get(), [&](const KeyboardNotification& note, bool willShow) {
        (willShow ? heard.first : heard.second) += 1;
        lastFrame = note.frameEnd;
    });
    EXPECT_FALSE(follower.isFollowing());

    follower.setFollowing(true);
    follower.setFollowing(true);
    EXPECT_TRUE(follower.isFollowing());
    comeAndGo();
    EXPECT_EQ(heard, std::make_pair(1, 1));
    EXPECT_EQ(lastFrame, down);

    follower.setFollowing(false);
    EXPECT_FALSE(follower.isFollowing());
    comeAndGo();
    EXPECT_EQ(heard, std::make_pair(1, 1));

    follower.setFollowing(true);
    context.reset();
    comeAndGo();
    EXPECT_EQ(heard, std::make_pair(1, 1));
}

} // namespace
