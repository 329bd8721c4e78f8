// Build, Rebuild and Clean from the workspace's Build menu: what the PC is asked, the Build tab, and the
// output the PC posts back to the listener.
#include "VisualStudioWindowFixture.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/settings/Preferences.h"
#include "modules/visualstudio/BuildStatusListener.h"
#include "modules/visualstudio/ListenerServer.h"
#include "shell/tabs/MultiTabView.h"

#include <QAccessible>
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
            QTimer::singleShot(0, &network, [this, url, output] { post(url, {output}); });
            return single(true, {"Build started."});
        });
    }

    // Posts the bodies to the URL one after another, as the PC does; what each was answered is kept.
    void post(const QUrl& url, QByteArrayList bodies) {
        if (bodies.isEmpty())
            return;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        QNetworkReply* reply = network.post(request, bodies.takeFirst());
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url, bodies] {
            posted.append(reply->readAll());
            reply->deleteLater();
            post(url, bodies);
        });
    }

    // The PC answers each build by posting these.
    void postOnBuild(const QByteArrayList& bodies) {
        bridge.setHandler(kVisualStudioService, QStringLiteral("Build"),
                          [this, bodies](const QJsonObject& body) {
                              const QUrl url(body.value("Parameters").toArray().at(2).toString());
                              QTimer::singleShot(0, &network, [this, url, bodies] { post(url, bodies); });
                              return single(true, {"Build started."});
                          });
    }

    static QString accessibleText(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Value) : QString();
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
        QTimer::singleShot(0, &network, [this, url, size] { post(url, {QByteArray(size, 'x')}); });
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

// Output that cannot be shown as sent is told above it: bytes that are not UTF-8 show as U+FFFD and a
// note says so until the next output; a post over the cap is refused and a note says so until the next
// build, above the outputs that follow. A NUL leaves the rest readable.
TEST_P(VisualStudioBuildTest, outputThatCannotBeShownAsSentIsToldInTheBuildTab) {
    const QString replaced(QChar::ReplacementCharacter);
    const QString notUtf8 = "Some bytes of this build status are not UTF-8 and show as " + replaced + ".";
    const QString tooLarge = QStringLiteral("A build status larger than 8 MB was refused and is not shown.");
    const QByteArray overCap(Listener::MaxBodySize + 1, 'x');
    const struct {
        const char* what;
        QByteArrayList posts;
        QString shows;
    } cases[] = {
        {"Windows-1252", {"Caf\xe9 Build succeeded."}, notUtf8 + "\n\nCaf" + replaced + " Build succeeded."},
        {"cut at the end",
         {"Build succeeded. \xe2\x82"},
         notUtf8 + "\n\nBuild succeeded. " + replaced + replaced},
        {"not UTF-8, then UTF-8", {"Caf\xe9", "Build succeeded."}, "Build succeeded."},
        {"over the cap", {overCap}, tooLarge + "\n\n"},
        {"over the cap, then not UTF-8, then UTF-8",
         {overCap, "Caf\xe9", "Build succeeded."},
         tooLarge + "\n\nBuild succeeded."},
        {"over the cap, then not UTF-8",
         {overCap, "Caf\xe9"},
         tooLarge + "\n" + notUtf8 + "\n\nCaf" + replaced},
        {"a NUL", QByteArrayList{QByteArray("Build\0 succeeded.", 17)},
         QStringLiteral(u"Build\u2400 succeeded.")},
    };
    VisualStudioViewController* workspace = openSolution(false);
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        postOnBuild(c.posts);
        posted.clear();
        build->menuItemHandler(build);
        // A post near the cap takes a while on a loaded machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == c.posts.size(); }, 6 * kWait))
            << posted.join(" | ").toStdString();
        BuildOutputView* output = workspace->commands()->buildStatus;
        ASSERT_TRUE(output);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !output->isFilling(); }, kWait));
        EXPECT_EQ(output->toPlainText().toStdString(), c.shows.toStdString());
        EXPECT_EQ(accessibleText(output).toStdString(), c.shows.toStdString());
    }
}

// The PC's post reaching the device from another address (behind NAT, or from another interface) is
// refused, and the Build tab says so once per address, above the outputs that follow, until the next
// build.
TEST_P(VisualStudioBuildTest, refusedAddressesAreToldInTheBuildTabUntilTheNextBuild) {
    std::vector<std::unique_ptr<QTcpSocket>> attempts;
    QUrl url;
    const auto attempt = [&](const char* from) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(QString::fromLatin1(from)));
        socket->connectToHost(QHostAddress::LocalHost, quint16(url.port()));
        attempts.push_back(std::move(socket));
    };
    bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [&](const QJsonObject& body) {
        url = QUrl(body.value("Parameters").toArray().at(2).toString());
        attempt("127.0.0.2");
        attempt("127.0.0.2");
        return single(true, {"Build started."});
    });
    VisualStudioViewController* workspace = openSolution(false);
    QSignalSpy refused(Listener::singleton(), &Listener::peerRefused);
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    const auto told = [](const char* from) {
        return QStringLiteral("A build status from %1 was refused because only the PC (127.0.0.1) may post.")
            .arg(QString::fromLatin1(from));
    };

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        build->menuItemHandler(build);
        ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 2 * round + (round - 1); }, kWait));
        BuildOutputView* output = workspace->commands()->buildStatus;
        ASSERT_TRUE(output);
        EXPECT_EQ(output->toPlainText(), told("127.0.0.2") + "\n\n");

        posted.clear();
        post(url, {"Build succeeded."});
        ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
        EXPECT_EQ(output->toPlainText(), told("127.0.0.2") + "\n\nBuild succeeded.");
        attempt("127.0.0.3");
        ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 3 * round; }, kWait));
        const QString shows = told("127.0.0.2") + "\n" + told("127.0.0.3") + "\n\nBuild succeeded.";
        EXPECT_EQ(output->toPlainText(), shows);
        EXPECT_EQ(accessibleText(output), shows);
    }
}

// Requests that hold every place of the listener, each with its head read and its body owed: the PC's post
// takes one of their places, and the Build tab shows it under a note that a post was cut off for it.
TEST_P(VisualStudioBuildTest, aPostCutOffToMakeRoomForTheNextIsToldInTheBuildTab) {
    QUrl url;
    bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [&](const QJsonObject& body) {
        url = QUrl(body.value("Parameters").toArray().at(2).toString());
        return single(true, {"Build started."});
    });
    VisualStudioViewController* workspace = openSolution(false);
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    build->menuItemHandler(build);
    ASSERT_TRUE(QTest::qWaitFor([&] { return url.isValid(); }, kWait));

    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int n = 0; n < ListenerServer::MaxConnections; ++n) {
        auto holder = std::make_unique<QTcpSocket>();
        holder->connectToHost(QHostAddress::LocalHost, quint16(url.port()));
        holder->write("POST /buildstatus HTTP/1.1\r\nHost: device\r\nExpect: 100-continue\r\n"
                      "Content-Length: 100\r\n\r\n");
        QByteArray heard;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                heard += holder->readAll();
                return heard == "HTTP/1.1 100 Continue\r\n\r\n";
            },
            kWait))
            << heard.toStdString();
        holders.push_back(std::move(holder));
    }

    post(url, {"Build succeeded."});
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
    EXPECT_EQ(posted.first(), QByteArray("Received"));
    BuildOutputView* output = workspace->commands()->buildStatus;
    ASSERT_TRUE(output);
    const QString shows =
        QStringLiteral("A build status was cut off because the listener had no room for it, and is not "
                       "shown.\n\nBuild succeeded.");
    EXPECT_EQ(output->toPlainText(), shows);
    EXPECT_EQ(accessibleText(output), shows);
}

// Refusals from address after address fill a few lines, then one more that says there were more; a
// repeat adds nothing.
TEST(BuildOutputViewTest, refusalsFromManyAddressesAreToldInAFewLines) {
    BuildOutputView view;
    const QList<QHostAddress> pc{QHostAddress(QStringLiteral("10.0.0.1"))};
    QStringList expected;
    for (int n = 2; n < 2 + 3 * BuildOutputView::MaxRefusalNotes; ++n) {
        const QString address = QStringLiteral("10.0.0.%1").arg(n);
        view.tellRefusedPeer(QHostAddress(address), pc);
        view.tellRefusedPeer(QHostAddress(QStringLiteral("10.0.0.2")), pc);
        if (expected.size() < BuildOutputView::MaxRefusalNotes)
            expected.append(
                QStringLiteral("A build status from %1 was refused because only the PC (10.0.0.1) may post.")
                    .arg(address));
    }
    expected.append(QStringLiteral("More build statuses were refused."));
    view.showOutput(QStringLiteral("Build succeeded."));
    EXPECT_EQ(view.toPlainText(), expected.join(QLatin1Char('\n')) + QStringLiteral("\n\nBuild succeeded."));
}

// Every place held by requests that declare a body near the largest and trickle it a byte at a time, far
// below the minimum rate: the PC's post, sent once they are under way, is answered "Received" and shown,
// under notes on the posts cut off; one larger than the room they leave waits for it and is shown too.
TEST_P(VisualStudioBuildTest, aPostAnsweredReceivedIsShownWhenTricklersHoldEveryPlace) {
    QUrl url;
    bridge.setHandler(kVisualStudioService, QStringLiteral("Build"), [&](const QJsonObject& body) {
        url = QUrl(body.value("Parameters").toArray().at(2).toString());
        return single(true, {"Build started."});
    });
    VisualStudioViewController* workspace = openSolution(false);
    const MenuItemPtr build = buildItem(workspace, QStringLiteral("Build Solution"));
    const struct {
        const char* what;
        QByteArray post;
    } cases[] = {
        {"a short post", "Build succeeded."},
        {"a post larger than the room left", QByteArray(2'000'000, 'o') + "\nBuild succeeded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        url.clear();
        posted.clear();
        build->menuItemHandler(build);
        ASSERT_TRUE(QTest::qWaitFor([&] { return url.isValid(); }, kWait));
        // The slow ones go a few tenths of a second after they are read, so that the large post's wait
        // for room stays short.
        Listener::singleton()->setMinimumRate(ListenerServer::DefaultMinimumRate,
                                              std::chrono::milliseconds(300));
        std::vector<std::unique_ptr<QTcpSocket>> holders;
        for (int n = 0; n < ListenerServer::MaxConnections; ++n) {
            holders.push_back(std::make_unique<QTcpSocket>());
            holders.back()->connectToHost(QHostAddress::LocalHost, quint16(url.port()));
            holders.back()->write(
                "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 8000000\r\n\r\n");
        }
        int trickled = 0;
        QTimer trickle;
        trickle.setInterval(100);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (const auto& holder : holders)
                if (holder->state() == QAbstractSocket::ConnectedState)
                    holder->write("b");
            ++trickled;
        });
        trickle.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return trickled >= 5; }, kWait));

        post(url, {c.post});
        ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 1; }, kWait));
        EXPECT_EQ(posted.first(), QByteArray("Received"));
        BuildOutputView* output = workspace->commands()->buildStatus;
        ASSERT_TRUE(output);
        // Two million characters go into the tab a turn at a time: slow under the sanitizers on a loaded
        // machine, though every turn moves on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !output->isFilling(); }, 6 * kWait));
        const QString text = output->toPlainText();
        // Long lines are broken for showing: the post's start and end stand as sent.
        EXPECT_TRUE(text.contains(QStringLiteral("\n\n") + QString::fromLatin1(c.post.left(16))));
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.post.right(100)))) << text.right(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("A build status was cut off because")))
            << text.left(400).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioBuildTest, ::testing::Values(QSize(390, 844), QSize(1024, 768)));

} // namespace
