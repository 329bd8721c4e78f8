#include "platform/ui/KeyboardFollower.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct HeardKeyboard {
    int shows = 0;
    int hides = 0;
    QRectF lastFrame;
};

// Each will-show and will-hide reaches the handler once while following, however often following is
// turned on, and not at all once it is off or the context has gone.
TEST(KeyboardFollowerTest, deliversEachNotificationOnceOnlyWhileFollowing) {
    SoftKeyboard& keyboard = SoftKeyboard::shared();
    HeardKeyboard heard;
    auto context = std::make_unique<QObject>();
    KeyboardFollower follower(context.get(), [&heard](const KeyboardNotification& note, bool willShow) {
        (willShow ? heard.shows : heard.hides) += 1;
        heard.lastFrame = note.frameEnd;
    });
    EXPECT_FALSE(follower.isFollowing());

    follower.setFollowing(true);
    follower.setFollowing(true);
    EXPECT_TRUE(follower.isFollowing());
    keyboard.show(QRectF(0, 400, 375, 260));
    keyboard.hide(QRectF(0, 667, 375, 260));
    EXPECT_EQ(heard.shows, 1);
    EXPECT_EQ(heard.hides, 1);
    EXPECT_EQ(heard.lastFrame, QRectF(0, 667, 375, 260));

    follower.setFollowing(false);
    EXPECT_FALSE(follower.isFollowing());
    keyboard.show(QRectF(0, 400, 375, 260));
    keyboard.hide(QRectF(0, 667, 375, 260));
    EXPECT_EQ(heard.shows, 1);
    EXPECT_EQ(heard.hides, 1);

    follower.setFollowing(true);
    context.reset();
    keyboard.show(QRectF(0, 400, 375, 260));
    keyboard.hide(QRectF(0, 667, 375, 260));
    EXPECT_EQ(heard.shows, 1);
    EXPECT_EQ(heard.hides, 1);
}

} // namespace
