// The bridges list's help, settings and video menus, and the import of sample connections.
#include "BridgeScreenFixture.h"
#include "core/bridge/BridgePassword.h"
#include "core/crypto/CryptoHelper.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/web/UlmoraWebViewController.h"
#include "shell/web/YoutubeViewController.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>

namespace {

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the receiver by slot name, so "open" has to match a public slot known
    // to the meta-object system. This is why the class carries Q_OBJECT and the file includes its
    // own moc output at the end.
    UrlCatcher() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override {
        // Handlers are registered for the whole process, so both schemes are handed back when the
        // fixture is destroyed.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Holds a UrlCatcher for the whole life of each test, so a web link opened through
// QDesktopServices ends up in its list and starts no real browser.
class BridgeListExtrasTest : public BridgeScreenFixture {
protected:
    // The menu the list shows in its popover after the action.
    VerticalMenuViewController* shownMenu() {
        VerticalMenuViewController* menu = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                menu =
                    host->popupController
                        ? qobject_cast<VerticalMenuViewController*>(host->popupController->viewController())
                        : nullptr;
                return menu != nullptr;
            },
            5000);
        EXPECT_TRUE(shown);
        return menu;
    }

    static QStringList texts(const VerticalMenuViewController* menu) {
        QStringList result;
        for (const MenuItemPtr& item : menu->menuItems())
            result.append(item->text);
        return result;
    }

    static void choose(VerticalMenuViewController* menu, int index) {
        // The local shared pointer keeps the item alive while its handler runs, even if the
        // handler closes the menu that owns it. The index must lie within the menu's items.
        const MenuItemPtr item = menu->menuItems().at(index);
        item->menuItemHandler(item);
    }

    static BridgePtr storedBridge(const QString& host) {
        for (const BridgePtr& bridge : Bridge::GetBridges())
            if (bridge->server() == host)
                return bridge;
        return nullptr;
    }

    // Looks only among servers of the given type and compares the name exactly. Returns null if
    // none matches, so callers assert the result.
    static ServerPtr storedServer(qint64 type, const QString& name) {
        for (const ServerPtr& server : Server::GetServer(type))
            if (server->name() == name)
                return server;
        return nullptr;
    }

    UrlCatcher browser;
};

TEST_F(BridgeListExtrasTest, theHelpAndSettingsMenusOfferTheirItems) {
    openBridges();
    list->help(nullptr);
    VerticalMenuViewController* help = shownMenu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(texts(help), (QStringList{"Quick Start", "User Guide"}));
    EXPECT_EQ(help->menuBar(), host);
    choose(help, 0);
    UlmoraWebViewController* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Assigns and tests in one expression, so "page" is set once the wait succeeds. The
            // cast gives null while another controller is on top of the stack.
            return (page = qobject_cast<UlmoraWebViewController*>(navigation()->topViewController())) !=
                   nullptr;
        },
        5000));
    EXPECT_TRUE(page->URL.toString().endsWith(QStringLiteral("Products/Pellorin/QuickStart.aspx")));
    // Returns to the list without animation, so that it is on top again before the settings menu
    // is asked for.
    navigation()->popViewControllerAnimated(false);

    list->settings(nullptr);
    VerticalMenuViewController* settings = shownMenu();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(texts(settings), (QStringList{"Preferences", "FIle Browser"}));
}

TEST_F(BridgeListExtrasTest, theVideoMenuListsTheFetchedVideosElseTheBuiltInOnesAndOpensOneAfterAMoment) {
    openBridges();
    list->video(nullptr);
    VerticalMenuViewController* builtIn = shownMenu();
    ASSERT_NE(builtIn, nullptr);
    // No links have been set at this point, so the menu falls back to its built-in entries.
    EXPECT_EQ(builtIn->menuItems().size(), 11);
    // Closes the first menu; otherwise shownMenu() could return at once with the built-in entries
    // instead of the fetched ones.
    host->dismissPopup();

    launched.setVideoLinks({QVariantMap{{"name", "First steps"}, {"url", "https://videos.example/1"}},
                            QVariantMap{{"name", "Grids"}, {"url", "https://videos.example/2"}}});
    list->video(nullptr);
    VerticalMenuViewController* fetched = shownMenu();
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(texts(fetched), (QStringList{"First steps", "Grids"}));

    choose(fetched, 1);
    YoutubeViewController* video = nullptr;
    // Checked before the event loop gets to run again. The player appears only during the wait
    // below, and index 1 must lead to the second link.
    EXPECT_TRUE(browser.opened.isEmpty()) << "not at once, once the menu has closed";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            video = host->popupController
                        ? qobject_cast<YoutubeViewController*>(host->popupController->viewController())
                        : nullptr;
            return video != nullptr;
        },
        5000));
    EXPECT_EQ(video->videoUrl, QStringLiteral("https://videos.example/2"));
}

TEST_F(BridgeListExtrasTest, withoutSamplesTheImportSaysSoAndStoresNothing) {
    openBridges();
    // Three replies that hold no samples: an empty list, a map where a list is expected, and an
    // invalid value. Each must give exactly one alert, so the alerts are cleared on every pass.
    for (const QVariant& reply :
         {QVariant(QVariantList()), QVariant(QVariantMap{{"server", "x"}}), QVariant()}) {
        alerts.clear();
        list->SaveDemoServers(reply);
        EXPECT_EQ(alerts, QStringList{QStringLiteral("There are no demo servers available.")});
    }
    EXPECT_EQ(Bridge::Count(), 0);
}

TEST_F(BridgeListExtrasTest, samplesFillOnlyKnownFieldsAndNeverReplaceSavedCredentials) {
    openBridges();
    // Builds one bridge and one server, told apart by "RType". Password and port are parameters so
    // that a second import can differ from the first. "id", "objectName" and "unknown" must not
    // reach the records; objectName matters because every QObject has such a property, so setting
    // properties blindly by name would change it.
    const auto samples = [](const QString& password, qint64 port) {
        return QVariant(QVariantList{QVariantMap{{"RType", "Bridge"},
                                                 {"server", "demo.host"},
                                                 {"port", port},
                                                 {"timeout", 20},
                                                 {"ssl", true},
                                                 {"userid", "demo"},
                                                 {"password", password},
                                                 {"id", 999},
                                                 {"objectName", "hijacked"}},
                                     QVariantMap{{"RType", "Server"},
                                                 {"type", 6},
                                                 {"name", "Demo Windows"},
                                                 {"server", "win01"},
                                                 {"port", port},
                                                 {"domain", "CORP"},
                                                 {"user", "administrator"},
                                                 {"password", password},
                                                 {"id", 77},
                                                 {"unknown", "ignored"}}});
    };

    list->SaveDemoServers(samples(QStringLiteral("first"), 4000));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Demo Servers added.")});
    BridgePtr bridge = storedBridge(QStringLiteral("demo.host"));
    ServerPtr server = storedServer(6, QStringLiteral("Demo Windows"));
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(bridge->userid(), QStringLiteral("demo"));
    // The two kinds of record keep passwords differently: the bridge's yields an MD5 digest for
    // the wire, while the server's decrypts back to the typed text.
    EXPECT_EQ(BridgePassword::md5ForWire(bridge->password()), md5(QStringLiteral("first")));
    EXPECT_NE(bridge->id(), 999);
    EXPECT_NE(bridge->objectName(), QStringLiteral("hijacked"));
    EXPECT_EQ(server->domain(), QStringLiteral("CORP"));
    EXPECT_EQ(CryptoHelper::decrypt(server->password()), QStringLiteral("first"));
    EXPECT_NE(server->id(), 77);

    // Copies the stored texts before the second import, since that import may update these same
    // objects.
    const QString bridgePassword = bridge->password();
    const QString serverPassword = server->password();
    // Same host and same server name as before, so the saved records are updated and none is
    // added. The port moves from 4000 to 5000, but the password "second" is not taken over.
    list->SaveDemoServers(samples(QStringLiteral("second"), 5000));
    bridge = storedBridge(QStringLiteral("demo.host"));
    server = storedServer(6, QStringLiteral("Demo Windows"));
    EXPECT_EQ(Bridge::Count(), 1);
    EXPECT_EQ(Server::GetServer(6).size(), 1);
    EXPECT_EQ(bridge->port(), 5000) << "other fields follow the sample";
    EXPECT_EQ(server->port(), 5000);
    EXPECT_EQ(bridge->password(), bridgePassword);
    EXPECT_EQ(server->password(), serverPassword);
}

} // namespace

#include "BridgeListExtrasTest.moc"
