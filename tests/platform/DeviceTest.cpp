/*
 * Checks where the device's size and idiom come from: an override if one is set, else the main
 * window, else the primary screen's available size. The idiom follows from the width unless the
 * override names one. The override is static, so the fixture clears it after each test.
 */
#include "platform/Device.h"
#include "platform/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::clearOverrideForTesting(); }
};

TEST_F(DeviceTest, narrowerThan768PointsIsAPhone) {
    struct Case {
        QSizeF size;
        Device::Idiom idiom;
    };
    // Height plays no part: 667 x 375 is a phone lying down, and 767 and 768 at the same height
    // mark the two sides of the limit.
    const Case cases[] = {
        {{375, 667}, Device::Idiom::Phone},  {{667, 375}, Device::Idiom::Phone},
        {{767, 1024}, Device::Idiom::Phone}, {{768, 1024}, Device::Idiom::Pad},
        {{1024, 768}, Device::Idiom::Pad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height()).toStdString());
        Device::setOverrideForTesting(c.size);
        EXPECT_EQ(Device::idiom(), c.idiom);
        EXPECT_EQ(Device::screenSize(), c.size);
    }
}

TEST_F(DeviceTest, overriddenIdiomWinsOverTheWidth) {
    Device::setOverrideForTesting(QSizeF(896, 414), Device::Idiom::Phone);
    EXPECT_TRUE(Device::isPhone());
    Device::setOverrideForTesting(QSizeF(320, 480), Device::Idiom::Pad);
    EXPECT_TRUE(Device::isPad());
}

TEST_F(DeviceTest, mainWindowSizeDecidesAndScreenAnswersWithoutIt) {
    const QSizeF screen = QSizeF(QGuiApplication::primaryScreen()->availableSize());
    EXPECT_EQ(Device::screenSize(), screen);
    {
        MainWindow window;
        window.resize(500, 700);
        window.show();
        // The new size has to reach the window before it is asked for.
        QCoreApplication::processEvents();
        EXPECT_EQ(Device::screenSize(), QSizeF(500, 700));
        EXPECT_TRUE(Device::isPhone());

        window.resize(800, 600);
        QCoreApplication::processEvents();
        EXPECT_EQ(Device::screenSize(), QSizeF(800, 600));
        EXPECT_TRUE(Device::isPad());

        Device::setOverrideForTesting(QSizeF(375, 667));
        EXPECT_EQ(Device::screenSize(), QSizeF(375, 667));
    }
    // The window went with its scope and the override goes here, which leaves the screen to
    // answer.
    Device::clearOverrideForTesting();
    EXPECT_EQ(Device::screenSize(), screen);
}

} // namespace
