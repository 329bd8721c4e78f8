// Build, Rebuild and Clean from the workspace's Build menu: what the PC is asked, the Build tab, and the
// output the PC posts back to the listener.
#include "VisualStudioWindowFixture.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/settings/Preferences.h"
#include "modules/visualstudio/BuildStatusListener.h"
#include "shell/tabs/MultiTabView.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

class VisualStudioBuildTest : public VisualStudioWindowFixture {
protected:
    void SetUp() override {
        VisualStudioWindowFixture::SetUp();
        // A port the system chooses, so that parallel runs never meet.
        Preferences().setListenerPort(0);
        Listener::resetForTesting();
        // The fake PC answers "Build" and then posts the output to the URL it was given.
        bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [this](const QJsonObject& body) {
            const QJsonArray parameters = body.value("Parameters").toArray();
            const QUrl url(parameters.at(2).toString());
            const QByteArray output = "Build of '" + parameters.at(1).toString().toUtf8() + "' " +
                                      parameters.at(3).toString().toUtf8() + " succeeded.";
            QTimer::singleShot(0, &network, [this, url, output] {
                QNetworkRequest request(url);
                request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
                QNetworkReply* reply = network.post(request, output);
                QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                    posted.append(reply->readAll());
                    reply->deleteLater();
                });
            });
            return single(true, {"Build started."});
        });
    }

    void TearDown() override {
        VisualStudioWindowFixture::TearDown();
        Listener::resetForTesting();
    }

    MenuItemPtr buildItem(VisualStudioViewController* workspace, const QString& text) {
        for (const MenuItemPtr& item : workspace->menuItems()[4]->childs)
            if (item->text == text)
                return item;
        return nullptr;
    }

    QNetworkAccessManager network;
    QByteArrayList posted;
};

TEST_P(VisualStudioBuildTest, theBuildTabShowsWhatThePcPostsAndIsReusedByTheNextBuild) {
    VisualStudioViewController* workspace = openSolution(true);
    VisualStudioCommands* commands = workspace->commands();

    const MenuItemPtr buildProject = buildItem(workspace, QStringLiteral("Build Project"));
    buildProject->menuItemHandler(buildProject);

    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
    const int port = Listener::singleton()->listenerPort;
    ASSERT_GT(port, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(port);
    // Nothing selected: the project the explorer level was opened from.
    EXPECT_EQ(lastParametersOf(QStringLiteral("Build")), (QJsonArray{kConnection, "p1", url, "Build"}));
    EXPECT_EQ(posted.first(), QByteArray("Received"));
    ASSERT_TRUE(commands->buildStatus);
    EXPECT_EQ(commands->buildStatus->toPlainText(), QStringLiteral("Build of 'p1' Build succeeded."));
    EXPECT_TRUE(commands->buildStatus->isReadOnly());
    ASSERT_EQ(workspace->multiTab()->tabPages().size(), 1);
    EXPECT_EQ(workspace->multiTab()->tabPages().first()->title, QStringLiteral("Build"));
    EXPECT_FALSE(workspace->explorerVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Build started."));

    // Another tab in front; Rebuild Solution empties and reselects the same tab on the same port.
    workspace->addSourcePage(QStringLiteral("x"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"),
                             QStringLiteral("f1"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->currentSourcePage() != nullptr; }, kWait));
    const MenuItemPtr rebuild = buildItem(workspace, QStringLiteral("Rebuild Solution"));
    rebuild->menuItemHandler(rebuild);
    EXPECT_TRUE(commands->buildStatus->toPlainText().isEmpty()) << "emptied before the PC answers";
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 2; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Build")), (QJsonArray{kConnection, "", url, "Rebuild"}));
    EXPECT_EQ(commands->buildStatus->toPlainText(), QStringLiteral("Build of '' Rebuild succeeded."));
    EXPECT_EQ(workspace->multiTab()->tabPages().size(), 2);
    EXPECT_EQ(workspace->multiTab()->currentPage(), commands->buildViewController.data());
}

TEST_P(VisualStudioBuildTest, aPortInUseStopsTheBuildWithAnErrorAndTheNextBuildTriesAgain) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any));
    Preferences().setListenerPort(holder.serverPort());
    VisualStudioViewController* workspace = openSolution(false);
    const MenuItemPtr clean = buildItem(workspace, QStringLiteral("Clean Solution"));

    clean->menuItemHandler(clean);

    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().last().title, QStringLiteral("Error"));
    EXPECT_FALSE(Listener::singleton()->isStarted());
    holder.close();
    clean->menuItemHandler(clean);
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
    EXPECT_EQ(requestsOf(QStringLiteral("Build")), 1) << "the refused build was never asked for";
    EXPECT_EQ(lastParametersOf(QStringLiteral("Build")).at(3).toString(), QStringLiteral("Clean"));
}

TEST_P(VisualStudioBuildTest, aPcReachedByNameIsLookedUpForTheUrlAndTheAddressesAllowed) {
    VisualStudioViewController* workspace = openSolution(false);
    BridgeEndpoints::set(QStringLiteral("http://localhost:%1/api/Bridge").arg(bridge.port()),
                         QStringLiteral("http://localhost:%1/api/BridgeMatrix").arg(bridge.port()));
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));

    build->menuItemHandler(build);

    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Build")).at(2).toString(),
              QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(Listener::singleton()->listenerPort));
    EXPECT_EQ(posted.first(), QByteArray("Received"));
    EXPECT_EQ(workspace->commands()->buildStatus->toPlainText(),
              QStringLiteral("Build of '' Build succeeded."));
}

// One line just under the listener's cap goes into the Build tab a piece at a time: the UI keeps
// answering (a zero timer fires while the text is still going in), the tab shows it all, broken into
// lines the layout can take, and paints.
TEST_P(VisualStudioBuildTest, aLongOneLinePostShowsWhileTheUiKeepsAnswering) {
    constexpr int kLongWait = 30000;
    const qsizetype size = Listener::MaxBodySize - 1;
    bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [this, size](const QJsonObject& body) {
        const QUrl url(body.value("Parameters").toArray().at(2).toString());
        QTimer::singleShot(0, &network, [this, url, size] {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
            QNetworkReply* reply = network.post(request, QByteArray(size, 'x'));
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                posted.append(reply->readAll());
                reply->deleteLater();
            });
        });
        return single(true, {"Build started."});
    });
    VisualStudioViewController* workspace = openSolution(false);
    VisualStudioCommands* commands = workspace->commands();
    int ticksWhileFilling = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (commands->buildStatus && commands->buildStatus->isFilling())
            ++ticksWhileFilling;
    });
    ticker.start();

    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    build->menuItemHandler(build);
    BuildOutputView* output = commands->buildStatus;
    ASSERT_TRUE(output);
    QSignalSpy shown(output, &BuildOutputView::outputShown);

    // Waited for in an event loop of its own, which reads the body as fast as it comes.
    ASSERT_TRUE(shown.wait(kLongWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
    EXPECT_EQ(posted.first(), QByteArray("Received"));
    EXPECT_FALSE(output->isFilling());
    EXPECT_GT(ticksWhileFilling, 0);
    const QStringList lines = output->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), (size + BuildOutputView::MaxLineLength - 1) / BuildOutputView::MaxLineLength);
    EXPECT_EQ(lines.join(QString()), QString(size, QLatin1Char('x')));
    EXPECT_EQ(lines.first().size(), BuildOutputView::MaxLineLength);
    EXPECT_FALSE(output->viewport()->grab().isNull());
}

// The PC's post reaching the device from another address (behind NAT, or from another interface) is
// refused, and the Build tab says so once per build.
TEST_P(VisualStudioBuildTest, aPostFromAnotherAddressIsToldInTheBuildTabOncePerBuild) {
    std::vector<std::unique_ptr<QTcpSocket>> attempts;
    bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [&](const QJsonObject& body) {
        const QUrl url(body.value("Parameters").toArray().at(2).toString());
        for (int n = 0; n < 2; ++n) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->bind(QHostAddress(QStringLiteral("127.0.0.2")));
            socket->connectToHost(QHostAddress::LocalHost, quint16(url.port()));
            attempts.push_back(std::move(socket));
        }
        return single(true, {"Build started."});
    });
    VisualStudioViewController* workspace = openSolution(false);
    QSignalSpy refused(Listener::singleton(), &Listener::peerRefused);
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    const QString told =
        QStringLiteral("A build status from 127.0.0.2 was refused because only the PC (127.0.0.1) may post.");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        build->menuItemHandler(build);
        ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 2 * round; }, kWait));
        ASSERT_TRUE(workspace->commands()->buildStatus);
        EXPECT_EQ(workspace->commands()->buildStatus->toPlainText(), told);
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioBuildTest, ::testing::Values(QSize(390, 844), QSize(1024, 768)));

} // namespace
