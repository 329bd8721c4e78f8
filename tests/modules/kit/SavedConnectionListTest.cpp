// The saved-connection list as a module's table drives it: columns, defaults, checks and the log-on.
#include "GadgetModule.h"
#include "core/utilities/Util.h"

namespace {

// Runs the list controller against a grid double that records what the list asks for: opened
// details and segues. The screen definition is in place before the grid is attached, and its segue
// name is the one a successful log-on is expected to follow.
class SavedConnectionListTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        grid.screenDefinition = std::make_shared<ScreenData>();
        grid.screenDefinition->toSegue = QStringLiteral("Menus1");
        grid.attach(&list);
    }

    // Declared before the list attached to it, so it is destroyed after the list.
    GridDouble grid;
    GadgetDataController list;
};

TEST_F(SavedConnectionListTest, aNewConnectionStartsWithTheDefaultsAndTheColumnsReadAsTheTableSays) {
    // Adding a row does not save anything: it hands a new record to the detail screen, which the
    // grid double keeps in details.
    list.addRow();

    ASSERT_EQ(grid.details.size(), 1);
    const ServerPtr added = grid.details[0].row.value<ServerPtr>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->port(), 4242);
    EXPECT_TRUE(added->server().isEmpty());
    // The added record is still pending in the shared store. Dropping it keeps it out of the count
    // of two below.
    StoreStack::shared().rollbackContext();

    saveConnection(gadget::kType, QStringLiteral("lab"), {{"ssl", true}});
    saveConnection(gadget::kType, QStringLiteral("plain"));
    // A third record of another type, so the count of two shows that the list loads its own type
    // only.
    saveConnection(7, QStringLiteral("another module's"));
    list.loadData(nullptr);

    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.getGMGridData(0)->Image, QStringLiteral("gadget"));
    EXPECT_EQ(list.columnHeaders(), (QStringList{"Name", "SSL"}));
    EXPECT_EQ(list.columnWidths(), (QVariantList{100, 60}));
    // The flag column is shown as text. The second connection was saved without giving ssl, and it
    // reads "No" as well.
    EXPECT_EQ(list.columnValues(0), (QVariantList{"lab", "Yes"}));
    EXPECT_EQ(list.columnValues(1), (QVariantList{"plain", "No"}));
}

TEST_F(SavedConnectionListTest, aSaveShowsEveryFailedCheckInOrderWithTheDuplicateTextAfterTheName) {
    // This saved name is the one the duplicate cases below collide with.
    saveConnection(gadget::kType, QStringLiteral("lab"), {{"port", 1}});
    list.loadData(nullptr);
    struct Case {
        const char* what;
        const char* name;
        qint64 port;
        const char* alert; // none: saved
    };
    // The name's message comes first, then the port's, joined by a line break. An empty name and
    // port 0 give both messages; "lab" with port 0 puts the duplicate text in the name's place;
    // "lab" with 8080 leaves that text alone. The last case shows that names are compared with
    // case, so "Lab" may stand beside "lab".
    const Case cases[] = {
        {"nothing filled", "", 0, "Name is invalid.\r\nPort is invalid."},
        {"a saved name and no port", "lab", 0, "Duplicate Server.\r\nPort is invalid."},
        {"a saved name", "lab", 8080, "Duplicate Server."},
        {"a name differing in case", "Lab", 8080, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const ServerPtr record = Server::Add();
        Util::initObjectWithEmptyString(record.get());
        record->setName(QString::fromLatin1(c.name));
        record->setPort(c.port);

        const bool saved = list.saveRow(QVariant::fromValue(record));

        EXPECT_EQ(saved, c.alert == nullptr);
        // Checked in refused cases too, so the type must be written to the record even when the
        // save then fails.
        EXPECT_EQ(record->type(), gadget::kType) << "set before the checks";
        if (c.alert) {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.alert));
            EXPECT_EQ(alerts.shown()[0].title, QStringLiteral("Information"));
        }
        // A refused record is still pending in the shared store. It is dropped so that it cannot
        // be there when the next case checks its name for duplicates.
        StoreStack::shared().rollbackContext();
    }
}

// Adds one complete connection as row 0 and the chain of parent links above the list. The base
// SetUp must run first, since it creates the screen and attaches the grid that the link is set on.
class SavedConnectionLogOnTest : public SavedConnectionListTest {
protected:
    void SetUp() override {
        SavedConnectionListTest::SetUp();
        saveConnection(gadget::kType, QStringLiteral("lab"),
                       {{"server", "lab.example"}, {"user", "operator"}, {"port", 1}});
        list.loadData(nullptr);
        // The list stands two screens below the hub it needs: hub, menu, then the list.
        hub->data = QStringLiteral("hub-1");
        // The log-on finds the hub by going from the grid's link to the menu and on to its parent.
        // The hub's data then appears as the second parameter of the Prepare call.
        menu->parent = hub;
        grid.link = menu;
    }

    ParentPtr hub = std::make_shared<Parent>();
    ParentPtr menu = std::make_shared<Parent>();
};

TEST_F(SavedConnectionLogOnTest, itsCallsRunInOrderAndTheLastReplysFirstRowBecomesTheConnectionToken) {
    bridge.addReply(gadget::kTokenType, QStringLiteral("Prepare"), single(true));
    bridge.addReply(gadget::kTokenType, QStringLiteral("GetToken"), single(true, {"GADGET-TOKEN"}));

    list.tapOnDisclosure(0);

    // The log-on goes on after tapOnDisclosure returns, so the test runs the event loop until the
    // segue arrives before it reads the token and the requests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.segues.size() == 1; }, kWait));
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("Menus1"));
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("GADGET-TOKEN"));
    ASSERT_EQ(bridge.requests().size(), 2);
    EXPECT_EQ(bridge.requests()[0].body.value("Method").toString(), QStringLiteral("Prepare"));
    // Each call takes its parameters from a different place: Prepare from the saved server and the
    // hub, GetToken from the saved user and the session. Prepare's reply has no rows, so the token
    // can only come from the second reply.
    EXPECT_EQ(bridge.requests()[0].body.value("Parameters").toArray(), (QJsonArray{"lab.example", "hub-1"}));
    EXPECT_EQ(bridge.requests()[1].body.value("Parameters").toArray(), (QJsonArray{"operator", kSession}));
}

TEST_F(SavedConnectionLogOnTest, aRefusedCallOrAReplyWithoutTokenEndsItWithoutMovingOn) {
    struct Case {
        const char* what;
        QJsonObject prepare;
        QJsonObject token;
        int calls;
        const char* alert;
    };
    // The calls value shows where the log-on stops. A refused Prepare leaves one request, although
    // a good GetToken reply is ready; the other two cases reach the second call.
    const Case cases[] = {
        {"the first call refused", single(false, {}, QStringLiteral("No hub")), single(true, {"T"}), 1,
         "No hub"},
        {"the last refused", single(true), single(false, {}, QStringLiteral("Denied")), 2, "Denied"},
        {"the last accepted without rows", single(true), single(true), 2,
         "The bridge accepted the log-on but sent no connection token."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        bridge.clearRequests();
        // The first case never uses its GetToken reply "T". The second still expects "Denied", so
        // a reply added later has to take the place of an earlier one for the same method.
        bridge.addReply(gadget::kTokenType, QStringLiteral("Prepare"), c.prepare);
        bridge.addReply(gadget::kTokenType, QStringLiteral("GetToken"), c.token);

        list.tapOnDisclosure(0);

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.alert));
        EXPECT_EQ(bridge.requests().size(), c.calls);
        EXPECT_TRUE(grid.segues.isEmpty());
        // The fixture's token must survive each failure; only a reply that carries a token may
        // replace it.
        EXPECT_EQ(BridgeCaller::AppToken(), kConnection);
    }
}

TEST_F(SavedConnectionLogOnTest, aModuleMayClearTheTokenBeforeAddAndLogOnAndSetFieldsBeforeAnEdit) {
    GridDouble clearing;
    // Built from a second table and attached to its own grid, but given the same screen and menu
    // link, so its log-on finds the same hub.
    SavedConnectionList cleared(gadget::connectionsWithoutToken(), nullptr);
    clearing.screenDefinition = grid.screenDefinition;
    clearing.link = menu;
    clearing.attach(&cleared);
    cleared.loadData(nullptr);

    cleared.addRow();
    EXPECT_TRUE(BridgeCaller::AppToken().isEmpty());
    StoreStack::shared().rollbackContext();

    // Adding a row has just emptied the token. It is set again so that the next check proves the
    // log-on clears it too.
    BridgeCaller::setAppToken(kConnection);
    bridge.addReply(gadget::kTokenType, QStringLiteral("Prepare"),
                    single(false, {}, QStringLiteral("No hub")));
    cleared.tapOnDisclosure(0);
    EXPECT_TRUE(BridgeCaller::AppToken().isEmpty()) << "cleared before the first call";
    // Lets the refused call finish before the test goes on and the local list is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));

    const ServerPtr record = cleared.getRowData(0).value<ServerPtr>();
    // Both lists get the same record in turn. The first leaves ssl without a value, so the false
    // seen afterwards was set by the second. The null checks tell "no value" from "set to false".
    list.beforeEdit(QVariant::fromValue(record));
    EXPECT_TRUE(record->primitiveValue(QStringLiteral("ssl")).isNull()) << "a table without the hook";
    cleared.beforeEdit(QVariant::fromValue(record));
    EXPECT_FALSE(record->primitiveValue(QStringLiteral("ssl")).isNull());
    EXPECT_FALSE(record->ssl());
}

} // namespace
