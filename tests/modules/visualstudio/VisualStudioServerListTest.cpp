// The saved Visual Studio PCs: columns, checks of a save, the form and the three-step log-on.
#include "VisualStudioFixture.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/crypto/CryptoHelper.h"
#include "core/settings/Preferences.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/utilities/Util.h"
#include "forms/model/FmRootElement.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// Two fake bridges take part: the fixture's own, and pc, which plays a saved Visual Studio PC. The
// list controller under test is attached to a grid double that records the details and segues it
// is asked for. A log-on is followed from the saved record through the link chain to the requests
// that pc receives and the endpoints left behind.
class VisualStudioServerListTest : public VisualStudioFixture {
protected:
    void SetUp() override {
        // pc has to be listening before a record is saved, because saved() takes its port from it.
        VisualStudioFixture::SetUp();
        ASSERT_TRUE(pc.start());
        grid.screenDefinition =
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_SERVER"), nullptr);
        grid.attach(&list);
    }

    // A PC saved in the store; by default it is the second fake bridge on loopback.
    ServerPtr saved(const QString& name, const QVariantMap& more = {}) {
        QVariantMap fields{{"server", "127.0.0.1"}, {"port", pc.port()}, {"user", "dev"}};
        // Later values replace the defaults of the same key, so {"port", 12345} wins over the port
        // of pc.
        fields.insert(more);
        return saveConnection(8, name, fields);
    }

    // The link of a list reached from the home screen of a bridge: the bridge is the home's row.
    void underBridge(bool ssl) {
        mainBridge = Bridge::Add();
        mainBridge->setServer(QStringLiteral("bridge.corp"));
        mainBridge->setPort(8443);
        mainBridge->setSsl(ssl);
        home = std::make_shared<Parent>();
        home->data = QVariant::fromValue(mainBridge);
        // The link itself holds no data; the bridge hangs one step higher, on its parent, so the
        // log-on has to climb to find it.
        grid.link = std::make_shared<Parent>();
        grid.link->parent = home;
    }

    // Returns nothing because ASSERT_TRUE needs a void function. The tests that save a PC in each
    // round call it first, so that row 0 is the PC of that round.
    static void forgetSavedPcs() {
        for (const ServerPtr& record : Server::GetServer(8))
            ASSERT_TRUE(Server::Delete(record));
    }

    FakeBridge pc;
    GridDouble grid;
    VisualStudioDataController list;
    BridgePtr mainBridge;
    ParentPtr home;
};

TEST_F(VisualStudioServerListTest, listsOnlyVisualStudioPcsAsTilesAndColumnsWithSslAsYesOrNo) {
    saved(QStringLiteral("alpha"), {{"ssl", true}});
    saved(QStringLiteral("beta"));
    saveConnection(7, QStringLiteral("tfs"));

    list.loadData(nullptr);

    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.getGMGridData(0)->Menu, QStringLiteral("alpha"));
    EXPECT_EQ(list.getGMGridData(0)->Image, QStringLiteral("tfs"));
    EXPECT_EQ(list.columnHeaders(), (QStringList{"Name", "Server", "Port", "User", "SSL"}));
    EXPECT_EQ(list.columnWidths(), (QVariantList{100, 100, 60, 100, 60}));
    const QString port = QString::number(pc.port());
    // The port comes back as text, and beta, saved without an ssl value, shows No.
    EXPECT_EQ(list.columnValues(0), (QVariantList{"alpha", "127.0.0.1", port, "dev", "Yes"}));
    EXPECT_EQ(list.columnValues(1), (QVariantList{"beta", "127.0.0.1", port, "dev", "No"}));
}

TEST_F(VisualStudioServerListTest, aNewPcOpensWithThePortOfThePcBridgeAndAnUnsetSslStartsOffWhenEdited) {
    list.addRow();

    ASSERT_EQ(grid.details.size(), 1);
    const ServerPtr added = grid.details[0].row.value<ServerPtr>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->port(), 12300);
    EXPECT_FALSE(added->ssl());

    const ServerPtr old = saved(QStringLiteral("old"));
    old->resetSsl();
    list.beforeEdit(QVariant::fromValue(old));
    // The raw value is checked as well, since it tells an explicit off from an unset one:
    // beforeEdit must have written false into the record.
    EXPECT_FALSE(old->primitiveValue(QStringLiteral("ssl")).isNull());
    EXPECT_FALSE(old->ssl());
}

TEST_F(VisualStudioServerListTest, theChecksOfASaveAreCollectedInOrderIntoOneAlert) {
    saved(QStringLiteral("alpha"));
    saved(QStringLiteral("beta"));
    list.loadData(nullptr);
    // One save. The button is 1 for a new record and 2 for an edit; editing names the saved PC to
    // edit and is null for a new record.
    struct Case {
        const char* what;
        quint64 button;
        const char* editing;
        QVariantMap fields;
        const char* alert; // null: saved
    };
    // These fields pass the checks, so a case changes just what it is about and the alert can come
    // from nothing else.
    const QVariantMap good{
        {"name", "gamma"}, {"server", "pc"}, {"user", "u"}, {"password", "p"}, {"port", 12300}};
    auto with = [&](QVariantMap changes) {
        QVariantMap fields = good;
        fields.insert(changes);
        return fields;
    };
    // Messages are joined by CR LF in the order name, server, user, password. A duplicate name is
    // reported in the place of the name: alpha with no user gives the duplicate first, then the
    // user. Names are compared with case, so ALPHA is let in beside alpha, and an edited PC is not
    // a duplicate of itself.
    const Case cases[] = {
        {"every field empty", 1, nullptr,
         with({{"name", ""}, {"server", ""}, {"user", ""}, {"password", ""}}),
         "Name is invalid.\r\nServer is invalid.\r\nUser is invalid.\r\nPassword is invalid."},
        {"port 0", 1, nullptr, with({{"port", 0}}), "Port is invalid."},
        {"a saved name", 1, nullptr, with({{"name", "beta"}}), "Duplicate Server."},
        {"a saved name and no user", 1, nullptr, with({{"name", "alpha"}, {"user", ""}}),
         "Duplicate Server.\r\nUser is invalid."},
        {"a name differing in case", 1, nullptr, with({{"name", "ALPHA"}}), nullptr},
        {"edit keeping its own name", 2, "alpha", with({{"name", "alpha"}}), nullptr},
        {"edit renaming to another saved PC", 2, "alpha", with({{"name", "beta"}}), "Duplicate Server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        list.loadData(nullptr);
        list.lastClickedButton = c.button;
        ServerPtr record;
        if (c.editing) {
            grid.selected = c.editing == QStringLiteral("alpha") ? 0 : 1;
            record = list.getRowData(grid.selected).value<ServerPtr>();
        } else {
            record = Server::Add();
            Util::initObjectWithEmptyString(record.get());
        }
        for (auto field = c.fields.cbegin(); field != c.fields.cend(); ++field)
            record->setProperty(field.key().toLatin1().constData(), field.value());

        const bool stored = list.saveRow(QVariant::fromValue(record));

        EXPECT_EQ(stored, c.alert == nullptr);
        // The type is stamped on the record even when the save is refused.
        EXPECT_EQ(record->type(), 8);
        if (c.alert) {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.alert));
        }
        // A refused record or edit is still pending in the shared store context; rolling back
        // keeps it out of the next round.
        StoreStack::shared().rollbackContext();
    }
}

TEST_F(VisualStudioServerListTest, theFormFillsAClearedPortSealsThePasswordAndRefusesAClearedOne) {
    BaseViewController screen;
    auto shared = std::make_shared<VisualStudioDataController>();
    screen.dataController = shared;
    shared->setViewController(&screen);
    VisualStudioDetailViewController form;
    form.callingViewController = &screen;
    EXPECT_EQ(form.popupContentSize(), QSizeF(600, 500));
    EXPECT_EQ(VisualStudioDetailViewController::createForm()->caption(),
              QStringLiteral("Visual Studio Server"));

    ServerPtr record = Server::Add();
    Util::initObjectWithEmptyString(record.get());
    form.setCurrentRow(QVariant::fromValue(record));
    shared->lastClickedButton = 1;
    // No port is passed, so the blank one of the new record must come out as 12300.
    ASSERT_TRUE(form.Save({{"name", "pc"}, {"server", "10.0.0.9"}, {"user", "dev"}, {"password", "s3cret"}}));
    EXPECT_EQ(record->port(), 12300);
    // The record holds the password encrypted; a failed decryption gives an empty string and so
    // fails the comparison.
    EXPECT_EQ(CryptoHelper::decrypt(record->password()).value_or(QString()), QStringLiteral("s3cret"));

    shared->loadData(nullptr);
    shared->lastClickedButton = 2;
    // Only the password is passed this time; the single message shows that the other fields still
    // hold what the first save put there.
    EXPECT_FALSE(form.Save({{"password", ""}}));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Password is invalid."));
}

TEST_F(VisualStudioServerListTest, theLogOnPointsBothEndpointsAtThePcWhateverComesOfIt) {
    struct Case {
        const char* what;
        QVariant ssl;
        const char* scheme;
    };
    const Case cases[] = {
        {"ssl on", true, "https"},
        {"ssl off", false, "http"},
        {"ssl unset", QVariant(), "http"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetSavedPcs();
        ServerPtr record = saved(QStringLiteral("pc"), {{"server", "dev.corp"}, {"port", 12345}});
        if (c.ssl.isNull())
            record->resetSsl();
        else
            record->setSsl(c.ssl.toBool());
        // The list reads the saved records, so the changed ssl value has to be stored before it
        // loads.
        ASSERT_TRUE(record->Save());
        list.loadData(nullptr);

        list.tapOnDisclosure(0); // no bridge up the chain: refused after the endpoints moved

        // An unset ssl counts as off. Single and matrix calls share one base and differ in the
        // last part.
        const QString base = QStringLiteral("%1://dev.corp:12345/api/").arg(QString::fromLatin1(c.scheme));
        EXPECT_EQ(BridgeEndpoints::single(), base + QStringLiteral("Bridge"));
        EXPECT_EQ(BridgeEndpoints::matrix(), base + QStringLiteral("BridgeMatrix"));
    }
}

TEST_F(VisualStudioServerListTest, logOnTellsThePcTheBridgeThenTakesItsTokenAndOpensTheWorkspace) {
    underBridge(true);
    saved(QStringLiteral("pc"));
    list.loadData(nullptr);
    // The token is emptied first, so that the one found at the end can only be the token pc sent.
    BridgeCaller::setAppToken(QString());
    pc.addReply(kVisualStudioTokenType, QStringLiteral("InitBridgeServer"), single(true));
    pc.addReply(kVisualStudioTokenType, QStringLiteral("GetToken"), single(true, {"PC-TOKEN"}));

    list.tapOnDisclosure(0);

    // The segue is the last step, so once it is there both requests have been made and answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.segues.size() == 1; }, kWait));
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("VISUAL_STUDIO"));
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("PC-TOKEN"));
    EXPECT_TRUE(bridge.requests().isEmpty()) << "every call goes to the PC";
    ASSERT_EQ(pc.requests().size(), 2);
    EXPECT_EQ(pc.requests()[0].body.value("Method").toString(), QStringLiteral("InitBridgeServer"));
    const QString validation = Preferences().sslvalidation() ? QStringLiteral("S") : QStringLiteral("N");
    // The PC is told how to reach the bridge: host, port, S for ssl on, the session, and S or N
    // for ssl validation as the preferences have it.
    const QJsonArray init = pc.requests()[0].body.value("Parameters").toArray();
    EXPECT_EQ(init, (QJsonArray{"bridge.corp", 8443, "S", kSession, validation}));
    EXPECT_TRUE(init[1].isDouble()) << "the bridge port travels as a number";
    const QJsonArray token = pc.requests()[1].body.value("Parameters").toArray();
    EXPECT_EQ(pc.requests()[1].body.value("Method").toString(), QStringLiteral("GetToken"));
    ASSERT_EQ(token.size(), 4);
    EXPECT_EQ(token[0].toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(token[1].toString(), QStringLiteral("dev"));
    // The password is encrypted anew for the journey, with the first 16 characters of the session
    // as its key; value_or turns a failed decryption into a mismatch.
    EXPECT_EQ(CryptoHelper::decrypt(token[2].toString(), kSession.left(16)).value_or(QString()),
              QStringLiteral("pw"));
    EXPECT_EQ(token[3].toString(), kSession);
}

TEST_F(VisualStudioServerListTest, aLogOnThatCannotGoOnSendsNothingMoreAndStaysOnTheList) {
    struct Case {
        const char* what;
        bool bridgeAbove;
        const char* password; // null: a sealed "pw"
        QJsonObject init;
        QJsonObject token;
        QStringList sent;
        const char* alert;
    };
    // The log-on breaks off at the first thing that fails. With no bridge above or an unreadable
    // password nothing is sent; a refused InitBridgeServer ends it after one request, although a
    // good token is waiting; a token reply with success but no rows counts as a failure too.
    const Case cases[] = {
        {"refused bridge hand-over",
         true,
         nullptr,
         single(false, {}, QStringLiteral("No bridge")),
         single(true, {"T"}),
         {"InitBridgeServer"},
         "No bridge"},
        {"refused token",
         true,
         nullptr,
         single(true),
         single(false, {}, QStringLiteral("Denied")),
         {"InitBridgeServer", "GetToken"},
         "Denied"},
        {"token accepted without rows",
         true,
         nullptr,
         single(true),
         single(true),
         {"InitBridgeServer", "GetToken"},
         "The bridge accepted the log-on but sent no connection token."},
        {"no bridge up the chain",
         false,
         nullptr,
         single(true),
         single(true, {"T"}),
         {},
         "Log on to a bridge"},
        {"a password that cannot be read",
         true,
         "not an envelope",
         single(true),
         single(true, {"T"}),
         {},
         "password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetSavedPcs();
        alerts.clear();
        pc.clearRequests();
        // A chain from the round before must not be found again, so it is removed and built anew
        // only where the case has a bridge.
        grid.link = nullptr;
        if (c.bridgeAbove)
            underBridge(false);
        ServerPtr record = saved(QStringLiteral("pc"));
        if (c.password) {
            record->setPassword(QString::fromLatin1(c.password));
            ASSERT_TRUE(record->Save());
        }
        list.loadData(nullptr);
        pc.addReply(kVisualStudioTokenType, QStringLiteral("InitBridgeServer"), c.init);
        pc.addReply(kVisualStudioTokenType, QStringLiteral("GetToken"), c.token);

        list.tapOnDisclosure(0);

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_TRUE(alerts.shown()[0].message.contains(QString::fromLatin1(c.alert)))
            << alerts.shown()[0].message.toStdString();
        // Gives a further request that should not have been made the chance to reach pc before the
        // list is compared.
        QCoreApplication::processEvents();
        QStringList sent;
        for (const FakeBridge::Request& request : pc.requests())
            sent.append(request.body.value("Method").toString());
        EXPECT_EQ(sent, c.sent);
        EXPECT_TRUE(grid.segues.isEmpty());
        // The token in use stays the fixture's, but the endpoints already point at pc: they are
        // moved before the log-on is refused and are not put back.
        EXPECT_EQ(BridgeCaller::AppToken(), kConnection);
        EXPECT_TRUE(BridgeEndpoints::single().contains(QString::number(pc.port())));
    }
}

} // namespace
