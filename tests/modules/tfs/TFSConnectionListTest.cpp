// The saved TFS connections: the list, the form's save, search and the log-on.
#include "TFSFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"
#include "core/utilities/Util.h"
#include "forms/model/FmRootElement.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/tfs/TFSDataController.h"
#include "modules/tfs/TFSDetailViewController.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// Covers saved TFS connections from the local store to the log-on. Records are written to the
// store, the list reads them when loaded, and a save reaches the list either directly or from the
// form through its calling screen. A tap on a connection asks the bridge for a token and opens the
// next screen only when one arrives. Records must be saved before the list is loaded, and the list
// loaded before it is searched or tapped.
class TFSConnectionListTest : public TFSFixture {
protected:
    void SetUp() override {
        TFSFixture::SetUp();
        grid.screenDefinition = ScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_SERVER"), nullptr);
        grid.attach(list.get());
        // The form knows only its calling screen, and the screen leads to the list; both links
        // must stand before the form saves.
        screen.dataController = list;
        form.callingViewController = &screen;
    }

    // The password is stored as given, so the default is already encrypted and a test can pass
    // plain text to get a record that cannot be read.
    ServerPtr saved(const QString& name, const QString& url = QStringLiteral("https://tfs.corp/tfs"),
                    const QString& user = QStringLiteral("dev"),
                    const QString& password = CryptoHelper::encrypt(QStringLiteral("pw"))) {
        ServerPtr record = Server::Add();
        // Type 7 is what puts a record in this list; the record of type 6 in the first test stays
        // out.
        record->setType(7);
        record->setName(name);
        record->setServer(url);
        record->setUser(user);
        record->setPassword(password);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(record->Save());
        return record;
    }

    QStringList shownNames() {
        QStringList names;
        for (qint64 i = 0; i < list->count(); ++i)
            names.append(list->getRowData(i).value<ServerPtr>()->name());
        return names;
    }

    GridDouble grid;
    BaseViewController screen;
    std::shared_ptr<TFSDataController> list = std::make_shared<TFSDataController>();
    TFSDetailViewController form;
};

TEST_F(TFSConnectionListTest, listsOnlyTFSConnectionsAsNamedTilesAndThreeColumns) {
    saved(QStringLiteral("Main"));
    ServerPtr other = Server::Add();
    other->setType(6);
    other->setName(QStringLiteral("machine"));
    ASSERT_TRUE(other->Save());

    list->loadData(nullptr);

    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->getGMGridData(0)->Menu, QStringLiteral("Main"));
    EXPECT_EQ(list->getGMGridData(0)->Image, QStringLiteral("tfs"));
    EXPECT_EQ(list->columnHeaders(), (QStringList{"Name", "TFS Url", "User"}));
    EXPECT_EQ(list->columnWidths(), (QVariantList{100, 200, 100}));
    EXPECT_EQ(list->columnValues(0), (QVariantList{"Main", "https://tfs.corp/tfs", "dev"}));
}

TEST_F(TFSConnectionListTest, theFormIsTitledAndSizedForTFSAndKeepsAnUntouchedPassword) {
    const FmRootElementPtr root = TFSDetailViewController::createForm();
    EXPECT_EQ(root->title(), QStringLiteral("TFS Server"));
    EXPECT_EQ(form.popupContentSize(), QSizeF(600, 400));

    const ServerPtr record = saved(QStringLiteral("Main"));
    list->loadData(nullptr);
    // Copied before the save, since the save works on this same record and the old value is needed
    // for comparison.
    const QString envelope = record->password();
    form.setCurrentRow(QVariant::fromValue(record));
    list->lastClickedButton = 2;

    // An untouched password field hands back the stored envelope. Encrypting it again would make a
    // later decryption give the envelope instead of the password.
    EXPECT_TRUE(form.Save(
        {{"name", "Renamed"}, {"server", "https://tfs2"}, {"user", "dev"}, {"password", envelope}}));
    EXPECT_EQ(record->password(), envelope) << "no second encryption";
    EXPECT_EQ(record->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(record->type(), 7);
}

TEST_F(TFSConnectionListTest, saveChecksEveryFieldInOrderAndLetsTwoConnectionsShareAName) {
    ServerPtr empty = Server::Add();
    Util::initObjectWithEmptyString(empty.get());
    list->lastClickedButton = 1;

    EXPECT_FALSE(list->saveRow(QVariant::fromValue(empty)));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral(
                  "Name is invalid.\r\nTFS Url is invalid.\r\nUser is invalid.\r\nPassword is invalid."));
    // The refused record is still pending in the store's shared context; left there, it could be
    // written along with the next save.
    StoreStack::shared().rollbackContext();

    saved(QStringLiteral("Same"));
    list->loadData(nullptr);
    // No type is set on the twin. It shows up in the reloaded list, which holds only TFS records,
    // so saveRow must have given it one.
    ServerPtr twin = Server::Add();
    twin->setName(QStringLiteral("Same"));
    twin->setServer(QStringLiteral("https://other"));
    twin->setUser(QStringLiteral("u"));
    twin->setPassword(CryptoHelper::encrypt(QStringLiteral("p")));
    alerts.clear();
    EXPECT_TRUE(list->saveRow(QVariant::fromValue(twin)));
    EXPECT_EQ(alerts.count(), 0);
    list->loadData(nullptr);
    EXPECT_EQ(shownNames(), (QStringList{"Same", "Same"}));
}

TEST_F(TFSConnectionListTest, aSearchLooksAtTheNameOnly) {
    saved(QStringLiteral("xABCy"));
    saved(QStringLiteral("Abc"));
    saved(QStringLiteral("url only"), QStringLiteral("https://abc.corp"));
    saved(QStringLiteral("user only"), QStringLiteral("https://x"), QStringLiteral("abc"));
    list->loadData(nullptr);

    // Letter case is ignored and the text may stand inside the name, so "xABCy" is found; the last
    // two records have it only in the url or the user.
    list->searchData(QStringLiteral("abc"));

    EXPECT_EQ(shownNames(), (QStringList{"xABCy", "Abc"}));
}

TEST_F(TFSConnectionListTest, logOnSendsUrlUserAndPasswordWithTheSessionTokenLastAndKeepsTheToken) {
    saved(QStringLiteral("Main"));
    list->loadData(nullptr);
    // Emptied first, so the token checked below can only come from this log-on.
    BridgeCaller::setAppToken(QString());
    bridge.addReply(tfsType("Connection"), QStringLiteral("GetToken"), single(true, {"TFS-TOKEN"}));

    list->tapOnDisclosure(0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.segues.size() == 1; }, kWait));
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("Menus1"));
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("TFS-TOKEN"));
    const QJsonObject body = bridge.lastRequest().body;
    EXPECT_EQ(body.value("Method").toString(), QStringLiteral("GetToken"));
    const QJsonArray parameters = body.value("Parameters").toArray();
    ASSERT_EQ(parameters.size(), 4);
    EXPECT_EQ(parameters[0].toString(), QStringLiteral("https://tfs.corp/tfs"));
    EXPECT_EQ(parameters[1].toString(), QStringLiteral("dev"));
    // The password is sent encrypted under the first 16 characters of the session token. A failed
    // decryption gives no value, which becomes empty text here and fails the comparison.
    EXPECT_EQ(CryptoHelper::decrypt(parameters[2].toString(), kSession.left(16)).value_or(QString()),
              QStringLiteral("pw"));
    EXPECT_EQ(parameters[3].toString(), kSession);
}

TEST_F(TFSConnectionListTest, aLogOnWithoutATokenOrWithAnUnreadablePasswordStaysOnTheList) {
    struct Case {
        const char* what;
        QString password;
        QJsonObject reply;
        bool sent;
    };
    // A success without rows brings no token and counts as a failed log-on. The last case has a
    // good reply waiting, but its password cannot be decrypted, so the call is never sent.
    const Case cases[] = {
        {"refused", CryptoHelper::encrypt(QStringLiteral("pw")), single(false, {}, QStringLiteral("Denied")),
         true},
        {"accepted without rows", CryptoHelper::encrypt(QStringLiteral("pw")), single(true), true},
        {"stored password not an envelope", QStringLiteral("not an envelope"), single(true, {"T"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // The requests of the case before would otherwise hide that nothing was sent in this one.
        bridge.clearRequests();
        const ServerPtr record =
            saved(QStringLiteral("Main"), QStringLiteral("https://tfs"), QStringLiteral("dev"), c.password);
        list->loadData(nullptr);
        grid.selected = 0;
        bridge.addReply(tfsType("Connection"), QStringLiteral("GetToken"), c.reply);

        list->tapOnDisclosure(0);

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_TRUE(grid.segues.isEmpty());
        // A failed log-on leaves the token that was in place before.
        EXPECT_EQ(BridgeCaller::AppToken(), kConnection);
        EXPECT_EQ(bridge.requests().isEmpty(), !c.sent);
        // The next case taps row 0, which has to be its own record and not this one.
        ASSERT_TRUE(Server::Delete(record));
    }
}

} // namespace
