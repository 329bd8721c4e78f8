// The saved Windows machines: checks of a save, search and the log-on.
#include "WindowsFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"
#include "core/utilities/Util.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/windows/WindowsDataController.h"

namespace {

// Exercises the controller of the saved machines without a form: records go straight into the
// store, the list is loaded and the grid double stands for the screen. Checks of a save show up as
// alerts, a successful log-on as a segue on the grid and a request at the bridge. Since saved does
// not reload the list, a test must call loadData before it reads or taps a row.
class WindowsServerListTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        grid.screenDefinition = ScreenFactory::GetScreen(QStringLiteral("SCREEN_WINOWS_SERVER"), nullptr);
        grid.attach(&list);
    }

    // The machine is derived from the name, so "alpha" gets "alpha.corp". The password goes in
    // exactly as given, which lets a test store something that is not an envelope.
    ServerPtr saved(const QString& name,
                    const QString& password = CryptoHelper::encrypt(QStringLiteral("pw"))) {
        ServerPtr record = Server::Add();
        record->setType(6);
        record->setName(name);
        record->setServer(name + QStringLiteral(".corp"));
        record->setUser(QStringLiteral("admin"));
        record->setPassword(password);
        record->setDomain(QStringLiteral("CORP"));
        EXPECT_TRUE(record->Save());
        return record;
    }

    qint64 indexOf(const QString& name) const {
        for (qsizetype i = 0; i < list.rows.size(); ++i)
            if (list.rows[i].value<ServerPtr>()->name() == name)
                return i;
        return -1;
    }

    // Reads through count and getRowData, so an active search narrows the result and positions
    // match what the grid shows.
    QStringList shownNames() {
        QStringList names;
        for (qint64 i = 0; i < list.count(); ++i)
            names.append(list.getRowData(i).value<ServerPtr>()->name());
        return names;
    }

    GridDouble grid;
    WindowsDataController list;
};

TEST_F(WindowsServerListTest, listsOnlyWindowsMachinesAsNamedTilesAndColumns) {
    saved(QStringLiteral("alpha"));
    ServerPtr other = Server::Add();
    // Same store, different type: this record must not reach the list.
    other->setType(7);
    other->setName(QStringLiteral("tfs"));
    ASSERT_TRUE(other->Save());

    list.loadData(nullptr);

    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.getGMGridData(0)->Menu, QStringLiteral("alpha"));
    EXPECT_EQ(list.getGMGridData(0)->Image, QStringLiteral("windows"));
    EXPECT_EQ(list.columnHeaders(), (QStringList{"Name", "Machine", "User", "Domain"}));
    // In the order of the headers; the password is not among the columns.
    EXPECT_EQ(list.columnValues(0), (QVariantList{"alpha", "alpha.corp", "admin", "CORP"}));
}

TEST_F(WindowsServerListTest, aNewMachineWithEveryFieldEmptyGetsOneAlertWithEveryCheckInOrder) {
    ServerPtr record = Server::Add();
    Util::initObjectWithEmptyString(record.get());
    // Button 1 is add, button 2 edit.
    list.lastClickedButton = 1;

    EXPECT_FALSE(list.saveRow(QVariant::fromValue(record)));

    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral("Name is invalid.\r\nMachine is invalid.\r\nUser is "
                             "invalid.\r\nPassword is invalid.\r\nDomain is invalid."));
    // The test gives the record no type, so it was set on the way to the checks, although the save
    // was refused.
    EXPECT_EQ(record->type(), 6);
}

TEST_F(WindowsServerListTest, theNameCheckSeesEveryMachineWhateverTheSearchShows) {
    saved(QStringLiteral("alpha"));
    saved(QStringLiteral("beta"));
    list.loadData(nullptr);

    struct Case {
        const char* what;
        quint64 button;
        // Null when the case adds a machine.
        const char* editing; // the selected machine when editing
        const char* name;
        // Null for no search.
        const char* search;
        bool duplicate;
    };
    // The name check is exact in case, unlike the search: "ALPHA" may stand beside "alpha". With
    // "alp" typed, "beta" is out of sight but still counts as taken. An edited machine does not
    // collide with itself.
    const Case cases[] = {
        {"add with a saved name", 1, nullptr, "alpha", nullptr, true},
        {"add differing only in case", 1, nullptr, "ALPHA", nullptr, false},
        {"add with the name of a machine the search hides", 1, nullptr, "beta", "alp", true},
        {"edit keeping its own name", 2, "alpha", "alpha", nullptr, false},
        {"edit renaming to another saved name", 2, "alpha", "beta", nullptr, true},
        {"edit under a search renaming to a hidden name", 2, "alpha", "beta", "alp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        list.loadData(nullptr);
        // Undoes the search of the previous case before the next may start its own.
        list.isSearchActive = false;
        if (c.search)
            list.searchData(QString::fromLatin1(c.search));
        list.lastClickedButton = c.button;
        ServerPtr record;
        if (c.editing) {
            // Looked up after the search, as the selection is a position among the shown rows, not
            // among all of them.
            grid.selected = shownNames().indexOf(QString::fromLatin1(c.editing));
            record = list.getRowData(grid.selected).value<ServerPtr>();
        } else {
            // The other fields are filled so that the name is the only check left to fail.
            record = Server::Add();
            record->setServer(QStringLiteral("m"));
            record->setUser(QStringLiteral("u"));
            record->setPassword(QStringLiteral("p"));
            record->setDomain(QStringLiteral("d"));
        }
        record->setName(QString::fromLatin1(c.name));
        list.saveRow(QVariant::fromValue(record));
        // Any other alert does not count as a duplicate, so the exact text is compared.
        const bool refused =
            alerts.count() == 1 && alerts.shown()[0].message == QStringLiteral("Duplicate Entry.");
        EXPECT_EQ(refused, c.duplicate);
        // Drops what the case left unsaved, an added record or a changed name, so it cannot count
        // as a taken name in the next one.
        StoreStack::shared().rollbackContext();
    }
}

TEST_F(WindowsServerListTest, aSearchMatchesAnyPartOfTheNameIgnoringCaseAndAccents) {
    saved(QStringLiteral("Café Server"));
    saved(QStringLiteral("backup"));
    list.loadData(nullptr);

    // Upper case and without the accent, yet it has to find "Café Server" and leave out "backup".
    list.searchData(QStringLiteral("CAFE"));

    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Café Server")});
}

TEST_F(WindowsServerListTest, logOnSendsTheMachinesFieldsWithTheSessionTokenLastAndKeepsTheConnectionToken) {
    saved(QStringLiteral("alpha"));
    list.loadData(nullptr);
    // Emptied first, so the token found afterwards can only have come from the reply.
    BridgeCaller::setAppToken(QString());
    bridge.addReply(QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows"),
                    QStringLiteral("GetToken"), single(true, {"MACHINE-TOKEN"}));

    list.tapOnDisclosure(0);

    // The log-on finishes asynchronously; the segue marks its end, and the tokens and request are
    // read only after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.segues.size() == 1; }, 5000));
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("Menus1"));
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("MACHINE-TOKEN"));
    // The machine's token must not replace the session token.
    EXPECT_EQ(BridgeCaller::Token(), kSession);
    const QJsonArray parameters = bridge.lastRequest().body.value("Parameters").toArray();
    ASSERT_EQ(parameters.size(), 5);
    EXPECT_EQ(parameters[0].toString(), QStringLiteral("alpha.corp"));
    EXPECT_EQ(parameters[1].toString(), QStringLiteral("admin"));
    // The stored envelope opens with the default key, but the one sent opens with the first 16
    // characters of the session token, so the password is sealed anew for the bridge.
    EXPECT_EQ(CryptoHelper::decrypt(parameters[2].toString(), kSession.left(16)).value_or(QString()),
              QStringLiteral("pw"));
    EXPECT_EQ(parameters[3].toString(), QStringLiteral("CORP"));
    EXPECT_EQ(parameters[4].toString(), kSession);
}

TEST_F(WindowsServerListTest, aLogOnThatGivesNoTokenStaysOnTheList) {
    saved(QStringLiteral("alpha"));
    list.loadData(nullptr);
    struct Case {
        const char* what;
        QJsonObject reply;
        const char* alert;
    };
    const Case cases[] = {
        {"refused", single(false, {}, QStringLiteral("Access denied")), "Access denied"},
        {"accepted without rows", single(true),
         "The bridge accepted the log-on but sent no connection token."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the wait below ends on this case's alert and not on the one before.
        alerts.clear();
        bridge.addReply(QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows"),
                        QStringLiteral("GetToken"), c.reply);

        list.tapOnDisclosure(0);

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromUtf8(c.alert));
        EXPECT_TRUE(grid.segues.isEmpty());
        // A failed log-on leaves the connection token the fixture started with.
        EXPECT_EQ(BridgeCaller::AppToken(), kConnection);
    }
}

TEST_F(WindowsServerListTest, aStoredPasswordThatCannotBeDecryptedIsNeverSent) {
    saved(QStringLiteral("alpha"), QStringLiteral("not an envelope"));
    list.loadData(nullptr);

    list.tapOnDisclosure(0);

    // Checked without waiting: the alert comes before any call is made.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.shown()[0].message.contains(QStringLiteral("password")));
    // Gives a request that was merely queued the chance to go out, so that the empty list below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bridge.requests().isEmpty());
    EXPECT_TRUE(grid.segues.isEmpty());
}

} // namespace
