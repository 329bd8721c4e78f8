// The Visual Studio build road in the real application against a bridge on loopback that also plays the
// Visual Studio PC: bridge log-on, the home screen's Visual Studio tile, the saved PC's log-on, a solution
// opened through the PC's file dialog, then Build Solution; the PC posts its output to the callback URL it
// was given and the Build tab shows it; then Rebuild Solution, whose output is not all UTF-8. Build Solution
// chosen again while its call is under way builds once.
#include "AppFixture.h"
#include "core/bridge/RunningCalls.h"
#include "core/settings/Preferences.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/BuildStatusListener.h"
#include "support/ReviewPictures.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

const QString kPcService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");
const QString kPcToken = QStringLiteral("Quorral.Bridge.Windows.Token");

class VisualStudioBuildRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        Listener::resetForTesting();
        // A port the system chooses, so that parallel runs never meet.
        Preferences().setListenerPort(0);
        saveLoopbackBridge();
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(QStringLiteral("Build PC")));

        bridge.addReply(kPcToken, QStringLiteral("InitBridgeServer"), single({}));
        bridge.addReply(kPcToken, QStringLiteral("GetToken"), single({"vs-connection-token"}));
        bridge.addReply(kPcService, QStringLiteral("OpenSolution"),
                        FakeBridge::textTableReply({"Id", "Name", "Type", "Image", "ChildCount", "Path"},
                                                   {{"p1", "Pellorin", "Project", "", "2", ""}}));
        // The PC starts the build and posts its output to the URL it was given.
        bridge.setHandler(kPcService, QStringLiteral("Build"), [this](const QJsonObject& body) {
            const QUrl url(body.value("Parameters").toArray().at(2).toString());
            QTimer::singleShot(0, &network, [this, url] {
                QNetworkRequest request(url);
                request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
                QNetworkReply* reply = network.post(request, pcOutput);
                QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
            });
            return single({"Build started."});
        });
    }

    void TearDown() override {
        AppFixture::TearDown();
        Listener::resetForTesting();
        ScreenFactory::setProductScreenForTesting({});
    }

    static QJsonObject single(const QJsonArray& rows) {
        return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", rows}};
    }

    // Opens a menu of the workspace's menu bar and chooses the item.
    void choose(const QString& menu, const QString& item) {
        QAccessibleInterface* opened = waitFor(menu, QAccessible::Button);
        ASSERT_NE(opened, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(opened));
        QAccessibleInterface* chosen = waitFor(item, QAccessible::MenuItem);
        ASSERT_NE(chosen, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::MenuItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(chosen));
    }

    // The PC's workspace with Pellorin.sln opened through the PC's file dialog, its project listed.
    void openSolution() {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
        open(QStringLiteral("Build PC"));
        // The workspace's menu bar.
        ASSERT_NE(waitFor(QStringLiteral("Solution"), QAccessible::Button), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(" | ").toStdString();
        EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("vs-connection-token"));

        choose(QStringLiteral("Solution"), QStringLiteral("Open"));
        open(QStringLiteral("C:\\"));
        open(QStringLiteral("Projects"));
        open(QStringLiteral("Pellorin.sln"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !lastParametersOf(QStringLiteral("OpenSolution")).isEmpty(); }, kWait));
        EXPECT_EQ(lastParametersOf(QStringLiteral("OpenSolution")),
                  (QJsonArray{"vs-connection-token", "C:\\Projects\\Pellorin.sln"}));

        // The explorer lists the solution's project.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString& name : AccessibleTree::names(window.get(), QAccessible::ListItem))
                    if (name.contains(QStringLiteral("Pellorin")) && !name.contains(QStringLiteral(".sln")))
                        return true;
                return false;
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }

    void screenshot(const QString& what) { namedPicture(QStringLiteral("visualstudio-") + what); }

    static inline const QString kOutput =
        QStringLiteral("1>------ Build started: Project: Pellorin, Configuration: Debug ------\n"
                       "1>  Pellorin -> C:\\Projects\\bin\\Debug\\Pellorin.dll\n"
                       "========== Build: 1 succeeded, 0 failed ==========");
    QNetworkAccessManager network;
    QByteArray pcOutput = kOutput.toUtf8();
};

TEST_P(VisualStudioBuildRoadTest, opensASolutionBuildsItAndShowsThePostedOutput) {
    ASSERT_NO_FATAL_FAILURE(openSolution());
    screenshot(QStringLiteral("explorer"));

    choose(QStringLiteral("Build"), QStringLiteral("Build Solution"));
    QAccessibleInterface* output = waitFor(QStringLiteral("Build output"), QAccessible::EditableText);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->text(QAccessible::Value) == kOutput; }, kWait))
        << output->text(QAccessible::Value).toStdString();
    // The output is the PC's to write: assistive tools cannot type into it.
    EXPECT_TRUE(AccessibleTree::refusesText(output));
    const QJsonArray build = lastParametersOf(QStringLiteral("Build"));
    ASSERT_EQ(build.size(), 4);
    EXPECT_EQ(build[1].toString(), QString());
    EXPECT_EQ(build[2].toString(),
              QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(Listener::singleton()->listenerPort));
    EXPECT_EQ(build[3].toString(), QStringLiteral("Build"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !alerts.shown().isEmpty() && alerts.shown().last().message == "Build started."; },
        kWait));
    ASSERT_TRUE(alerts.answer(alerts.count() - 1, 0));
    screenshot(QStringLiteral("build-tab"));

    // Output in another encoding shows with its stray byte replaced, and the tab says so.
    pcOutput = "Build: 1 succeeded, 0 failed, Caf\xe9 project";
    choose(QStringLiteral("Build"), QStringLiteral("Rebuild Solution"));
    const QString replaced(QChar::ReplacementCharacter);
    const QString told = "Some bytes of this build status are not UTF-8 and show as " + replaced +
                         ".\n\nBuild: 1 succeeded, 0 failed, Caf" + replaced + " project";
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->text(QAccessible::Value) == told; }, kWait))
        << output->text(QAccessible::Value).toStdString();
    EXPECT_EQ(lastParametersOf(QStringLiteral("Build")).at(3).toString(), QStringLiteral("Rebuild"));
    screenshot(QStringLiteral("build-tab-not-utf8"));
}

// One press, one build: Build Solution chosen again by a screen reader while the first build's call is
// under way asks the PC to build once, and "Build started." is said once.
TEST_P(VisualStudioBuildRoadTest, buildChosenAgainWhileItsCallIsUnderWayBuildsOnce) {
    ASSERT_NO_FATAL_FAILURE(openSolution());
    const auto saidStarted = [&] {
        int n = 0;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            n += shown.message == QStringLiteral("Build started.") ? 1 : 0;
        return n;
    };

    bridge.holdAnswers();
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Build"), QStringLiteral("Build Solution")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Build")) == 1; }, kWait));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Build"), QStringLiteral("Build Solution")));
    bridge.releaseAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saidStarted() == 1; }, kWait));
    // Nothing is under way any more: every call that went out has been answered.
    ASSERT_TRUE(QTest::qWaitFor([] { return RunningCalls::count() == 0; }, kWait));
    EXPECT_EQ(requestsOf(QStringLiteral("Build")), 1);
    EXPECT_EQ(saidStarted(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, VisualStudioBuildRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
