/*
 * Checks how screen size, device kind and safe area insets are turned into the answers the layout
 * code asks for. Most tests set an override on Device and then query DeviceHelper; one lets a real
 * main window supply the size instead. The last test covers the activity indicator, whose shows
 * and hides are counted and block input while any show is open. Override and count belong to the
 * process rather than to a test, so the fixture clears both.
 */
#include "core/helpers/DeviceHelper.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Idiom = Device::Idiom;

class DeviceHelperTest : public ::testing::Test {
protected:
    void TearDown() override {
        Device::clearOverrideForTesting();
        // A test that stops early can leave several shows open. Each hide takes back one, so the
        // loop runs until input is accepted again and later tests can click.
        while (Device::isIgnoringInteractionEvents())
            DeviceHelper::hideNetworkActivityIndicator();
    }
};

// Names the case in a failure trace, for example "375 x 667 phone".
std::string label(QSizeF size, Idiom idiom) {
    return QStringLiteral("%1 x %2 %3")
        .arg(size.width())
        .arg(size.height())
        .arg(idiom == Idiom::Phone ? "phone" : "pad")
        .toStdString();
}

TEST_F(DeviceHelperTest, idiomAndOrientationFollowTheScreen) {
    const int portrait = static_cast<int>(Device::Orientation::Portrait);
    const int landscape = static_cast<int>(Device::Orientation::LandscapeRight);
    struct Case {
        QSizeF size;
        Idiom idiom;
        bool portrait;
        int orientation;
    };
    // The square screen of 700 x 700 settles the tie: equal sides count as portrait.
    const Case cases[] = {
        {{375, 667}, Idiom::Phone, true, portrait}, {{667, 375}, Idiom::Phone, false, landscape},
        {{768, 1024}, Idiom::Pad, true, portrait},  {{1024, 768}, Idiom::Pad, false, landscape},
        {{700, 700}, Idiom::Phone, true, portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.size, c.idiom));
        Device::setOverrideForTesting(c.size, c.idiom);
        EXPECT_EQ(DeviceHelper::isIPHONE(), c.idiom == Idiom::Phone);
        EXPECT_EQ(DeviceHelper::isIPAD(), c.idiom == Idiom::Pad);
        EXPECT_EQ(DeviceHelper::isPortrait(), c.portrait);
        EXPECT_EQ(DeviceHelper::getCurrentOrientation(), c.orientation);
        EXPECT_EQ(DeviceHelper::getScreenSize(), QRectF(QPointF(0, 0), c.size));
    }
}

TEST_F(DeviceHelperTest, modelsAndHeightDifferenceByScreenHeight) {
    struct Case {
        QSizeF size;
        Idiom idiom;
        bool iphone6, iphone6plus, iphonex, iphonexsmax, iphonex1, iphonexsmax1, ipadpro;
        double heightDiff;
    };
    // The height differences follow from the rows. A portrait phone of height 896 gives 896 - 667
    // + 21 = 250, one of height 667 gives just 21, and the large pad gives 1366 - 1024 = 342.
    // Landscape screens and the small phone give 0. The flags ending in 1 also hold in landscape,
    // as 812 x 375 shows, whereas their namesakes need portrait. Height 926 sets iphonexsmax but
    // not iphonexsmax1.
    const Case cases[] = {
        {{375, 667}, Idiom::Phone, true, false, false, false, false, false, false, 21},
        {{414, 736}, Idiom::Phone, false, true, false, false, false, false, false, 90},
        {{375, 812}, Idiom::Phone, false, false, true, false, true, false, false, 166},
        {{812, 375}, Idiom::Phone, false, false, false, false, true, false, false, 0},
        {{414, 896}, Idiom::Phone, false, false, false, true, false, true, false, 250},
        {{428, 926}, Idiom::Phone, false, false, false, true, false, false, false, 280},
        {{896, 414}, Idiom::Phone, false, false, false, false, false, true, false, 0},
        {{320, 568}, Idiom::Phone, false, false, false, false, false, false, false, 0},
        {{1024, 1366}, Idiom::Pad, false, false, false, false, false, false, true, 342},
        {{768, 1024}, Idiom::Pad, false, false, false, false, false, false, false, 0},
        {{1366, 1024}, Idiom::Pad, false, false, false, false, false, false, false, 0},
        // Heights that name phones mean nothing on a pad.
        {{800, 667}, Idiom::Pad, false, false, false, false, false, false, false, 0},
        {{900, 812}, Idiom::Pad, false, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.size, c.idiom));
        Device::setOverrideForTesting(c.size, c.idiom);
        EXPECT_EQ(DeviceHelper::isIPHONE6(), c.iphone6);
        EXPECT_EQ(DeviceHelper::isIPHONE6PLUS(), c.iphone6plus);
        EXPECT_EQ(DeviceHelper::isIPHONEX(), c.iphonex);
        EXPECT_EQ(DeviceHelper::isIPHONEXSMAX(), c.iphonexsmax);
        EXPECT_EQ(DeviceHelper::isIPHONEX1(), c.iphonex1);
        EXPECT_EQ(DeviceHelper::isIPHONEXSMAX1(), c.iphonexsmax1);
        EXPECT_EQ(DeviceHelper::isIPADPRO(), c.ipadpro);
        EXPECT_DOUBLE_EQ(DeviceHelper::getHeightDiff(), c.heightDiff);
    }
}

TEST_F(DeviceHelperTest, notchAndSafeAreaComeFromTheInsets) {
    struct Case {
        Idiom idiom;
        QMarginsF insets;
        bool notch;
        QPointF safeArea;
    };
    // The safe area point is made of the left and top insets, in that order. A top inset of 20 on
    // a phone is not yet a notch while 47 is, and the pad with 24 has none.
    const Case cases[] = {
        {Idiom::Phone, {}, false, {0, 0}},
        {Idiom::Phone, {0, 20, 0, 0}, false, {0, 20}},
        {Idiom::Phone, {44, 47, 44, 21}, true, {44, 47}},
        {Idiom::Pad, {0, 24, 0, 20}, false, {0, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insets.top());
        Device::setOverrideForTesting(QSizeF(390, 844), c.idiom);
        Device::setSafeAreaInsetsForTesting(c.insets);
        EXPECT_EQ(DeviceHelper::isIPHONENOTCH(), c.notch);
        EXPECT_EQ(DeviceHelper::safeArea(), c.safeArea);
    }
    // With the override gone, the insets set for the last case must not linger.
    Device::clearOverrideForTesting();
    EXPECT_EQ(DeviceHelper::safeArea(), QPointF(0, 0));
}

TEST_F(DeviceHelperTest, systemQueries) {
    EXPECT_TRUE(DeviceHelper::isIOS7());
    EXPECT_TRUE(DeviceHelper::isIOS8());
    EXPECT_EQ(DeviceHelper::deviceName(), QSysInfo::machineHostName());
}

TEST_F(DeviceHelperTest, mainWindowAspectDecidesTheOrientation) {
    // No override is set here, so the window's own size decides: 900 x 600 reads as a landscape
    // pad, 600 x 900 as a portrait phone.
    MainWindow window;
    window.resize(900, 600);
    window.show();
    // The resize has to be delivered before the size is asked for.
    QCoreApplication::processEvents();
    EXPECT_FALSE(DeviceHelper::isPortrait());
    EXPECT_TRUE(DeviceHelper::isIPAD());

    window.resize(600, 900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(DeviceHelper::isPortrait());
    EXPECT_TRUE(DeviceHelper::isIPHONE());
    // This is 254, the same rule as for the fixed phone heights, applied to a height that is not
    // in the table.
    EXPECT_DOUBLE_EQ(DeviceHelper::getHeightDiff(), 900 - 667 + 21);
}

TEST_F(DeviceHelperTest, activityIndicatorIgnoresInputUntilEveryShowIsHidden) {
    QPushButton button(QStringLiteral("Tap"));
    button.show();
    // Simulated clicks and keys need a window that is really on screen. Otherwise a count of zero
    // would prove nothing about blocked input.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &QPushButton::clicked);

    DeviceHelper::showNetworkActivityIndicator();
    DeviceHelper::showNetworkActivityIndicator();
    EXPECT_TRUE(Device::isNetworkActivityIndicatorVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    // The space key presses a focused button, so the keyboard is tried as well as the mouse.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);

    DeviceHelper::hideNetworkActivityIndicator();
    // One hide is enough to take the indicator away, although the second show is still open and
    // goes on blocking input.
    EXPECT_FALSE(Device::isNetworkActivityIndicatorVisible());
    EXPECT_TRUE(Device::isIgnoringInteractionEvents());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);

    DeviceHelper::hideNetworkActivityIndicator();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    // An unmatched hide must not leave a debt that swallows the next show's end.
    DeviceHelper::hideNetworkActivityIndicator();
    EXPECT_FALSE(Device::isIgnoringInteractionEvents());
    DeviceHelper::showNetworkActivityIndicator();
    DeviceHelper::hideNetworkActivityIndicator();
    EXPECT_FALSE(Device::isIgnoringInteractionEvents());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
}

} // namespace
