// The whole road in the real application against a bridge on loopback: the saved-bridges list, the
// bridge form, the log-on and the product screen, found and driven as a screen reader would.
#include "AppFixture.h"

namespace {

// Run in a tablet-sized window (forms in popovers) and a phone-sized one (forms pushed).
class BridgeRoadTest : public AppFixture {};

TEST_P(BridgeRoadTest, addsABridgeLogsOnAndOpensTheSavedWindowsMachines) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait))
        << topTitle().toStdString();
    // EXPECT rather than ASSERT, so one run reports every missing button along with the names that
    // were found.
    for (const char* name : {"Add", "Edit", "Delete", "Refresh", "Help", "Settings", "Expand or Collapse"})
        EXPECT_NE(AccessibleTree::find(window.get(), QString::fromLatin1(name), QAccessible::Button), nullptr)
            << name << " among "
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
    addBridgeThroughForm(QStringLiteral("s3cret"));

    // The record alone is not enough: the form's Password field must also have gone, so that the
    // log-on below starts from the list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Bridge::Count() == 1 &&
                   !AccessibleTree::find(window.get(), QStringLiteral("Password"), QAccessible::EditableText);
        },
        kWait));
    // value(0) gives a null pointer for an empty list, which the next line reports instead of
    // indexing out of range.
    const BridgePtr saved = Bridge::GetBridges().value(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->server(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(saved->port(), bridge.port());
    EXPECT_NE(saved->password(), QStringLiteral("s3cret")) << "never stored in the clear";
    // The log-on below still sends this digest, so the sealed value has to be one the application
    // can turn back into it.
    EXPECT_NE(saved->password(), md5(QStringLiteral("s3cret"))) << "the digest is sealed";

    logOnTo(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Windows"); }, kWait))
        << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::Token(), kSessionToken);
    QStringList methods;
    for (const FakeBridge::Request& request : bridge.requests())
        methods.append(request.body[QStringLiteral("Method")].toString());
    // The whole traffic so far, in order: one version check, then one token request, so a repeated
    // or extra call fails here.
    EXPECT_EQ(methods, (QStringList{"VersionCheck", "GetToken"}));
    EXPECT_EQ(bridge.lastRequest().body[QStringLiteral("Parameters")].toArray(),
              (QJsonArray{"admin", md5(QStringLiteral("s3cret"))}));
}

// A wrong password is saved like any other; it is refused only at log-on.
TEST_P(BridgeRoadTest, aWrongPasswordShowsTheBridgesMessageAndStaysOnTheList) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
    addBridgeThroughForm(QStringLiteral("wrong"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bridge::Count() == 1; }, kWait));

    logOnTo(QStringLiteral("127.0.0.1"));
    // Searches all alerts shown so far, so the message is found whatever its position.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
                if (shown.message == QStringLiteral("Invalid user name or password."))
                    return true;
            return false;
        },
        kWait));
    // Checked only after the alert, since the title was already Bridges before the log-on was
    // answered.
    EXPECT_EQ(topTitle(), QStringLiteral("Bridges"));
    EXPECT_TRUE(BridgeCaller::Token().isEmpty());
}

// Two tests in two idioms make four runs.
INSTANTIATE_TEST_SUITE_P(BothIdioms, BridgeRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
