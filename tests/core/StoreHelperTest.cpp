/*
 * Exercises the helpers that work with entity names, JSON and the shared context instead of typed
 * records. The tests act through a helper and then check through Bridge, Server or the state of
 * the context; several reopen the store in between, so that the values must come from disk. Two
 * channels are told apart: a store that will not open and a failed save reach alerts, while bad
 * JSON and failed fetches go to logged.
 */
#include "StoreFixture.h"

#include "core/store/Bridge.h"
#include "core/store/ManagedObjectContextHelper.h"
#include "core/store/ManagedObjectHelper.h"
#include "core/store/Server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Holds the awkward inputs: a null value, a port written as 8080.0 that must come out as 8080, and
// a key Bridge does not have, which must not stop the import.
const QByteArray twoRecords = R"([
    {"ManageObjectName": "Server", "name": "Imported", "type": 1, "port": 3306, "ssl": null},
    {"ManageObjectName": "Bridge", "server": "bridge.lan", "port": 8080.0, "ssl": true, "unknownKey": 5}
])";

} // namespace

using StoreHelperTest = StoreFixture;

TEST_F(StoreHelperTest, fromJSONInsertsEveryRecordAndSavesOnce) {
    const auto records = ManagedObjectHelper::fromJSON(twoRecords);
    ASSERT_EQ(records.size(), 2);
    // The test calls no save itself, so a context without changes shows that fromJSON did it.
    EXPECT_FALSE(context()->hasChanges());

    reopen();
    const auto servers = Server::GetServer(1);
    ASSERT_EQ(servers.size(), 1);
    EXPECT_EQ(servers.first()->name(), "Imported");
    EXPECT_EQ(servers.first()->port(), 3306);
    const auto bridges = Bridge::GetBridges();
    ASSERT_EQ(bridges.size(), 1);
    EXPECT_EQ(bridges.first()->port(), 8080);
    EXPECT_TRUE(bridges.first()->ssl());
}

TEST_F(StoreHelperTest, fromJSONGivesNothingWhenTheSaveFailsButKeepsTheRecordsInTheContext) {
    // A store folder below a plain file cannot be created, so the store never opens.
    QFile blocker(dir.path() + "/plain-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StoreStack::shared().resetForTesting(blocker.fileName() + "/store");

    EXPECT_TRUE(ManagedObjectHelper::fromJSON(twoRecords).isEmpty());
    EXPECT_EQ(context()->insertedObjects().size(), 2);
    EXPECT_EQ(alerts.size(), 2); // the store that would not open, then the failed save
}

TEST_F(StoreHelperTest, fromJSONOfBadInputIsLoggedAndEmpty) {
    // Three ways to fail: text that does not parse, a single object where an array is needed, and
    // an array whose entries are an unknown entity and a bare number.
    const QByteArray inputs[] = {"not json", R"({"ManageObjectName": "Bridge"})",
                                 R"([{"ManageObjectName": "Nobody"}, 3])"};
    for (const auto& input : inputs) {
        logged.clear();
        EXPECT_TRUE(ManagedObjectHelper::fromJSON(input).isEmpty()) << input.constData();
        EXPECT_FALSE(logged.isEmpty()) << input.constData();
    }
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(StoreHelperTest, jsonRoundTripKeepsEveryValue) {
    ServerPtr server = Server::Add();
    server->setName("SQL Server");
    server->setType(2);
    server->setWinauth(true);
    BridgePtr bridge = Bridge::Add();
    bridge->setTimeout(30);
    const QByteArray json = ManagedObjectHelper::toJSON({server, bridge});
    EXPECT_TRUE(json.contains("\n    ")); // pretty-printed

    const QJsonArray array = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array[0].toObject().value("ManageObjectName").toString(), "Server");
    // A missing key would give an undefined value, for which isNull() is false, so this also shows
    // that unset attributes are written out as null.
    EXPECT_TRUE(array[0].toObject().value("domain").isNull());

    ManagedObjectPtr copy = ManagedObjectHelper::fromDictionary(array[0].toObject().toVariantMap());
    ASSERT_TRUE(std::dynamic_pointer_cast<Server>(copy));
    EXPECT_EQ(copy->primitiveValues(), server->primitiveValues());
    // The copy belongs to no context, so building it from a dictionary leaves nothing to save.
    EXPECT_EQ(copy->managedObjectContext(), nullptr);
    EXPECT_FALSE(ManagedObjectHelper::fromDictionary({{"ManageObjectName", "Nobody"}}));
}

TEST_F(StoreHelperTest, saveInsertsARecordThatIsInNoContext) {
    ManagedObjectPtr bridge = ManagedObjectContextHelper::addEntity("Bridge");
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->managedObjectContext(), nullptr);
    EXPECT_TRUE(ManagedObjectHelper::Save(bridge));
    // A key above 0 shows that Save put the record into a context and wrote its row.
    EXPECT_GT(bridge->storeKey(), 0);
    EXPECT_FALSE(ManagedObjectContextHelper::addEntity("Nobody"));
}

TEST_F(StoreHelperTest, deleteEntityRemovesEveryRecordOfIt) {
    // The types run from 1 to 3, so the deletion has to go by entity and not by type; the bridge
    // added next must survive it.
    for (int i = 0; i < 3; ++i)
        Server::Add()->setType(i + 1);
    Bridge::Add();
    ASSERT_TRUE(ManagedObjectContextHelper::commit());

    EXPECT_TRUE(ManagedObjectHelper::deleteEntity("Server"));
    // There is no commit after the deletion, so the counts below hold only if deleteEntity saved
    // by itself.
    reopen();
    EXPECT_EQ(Server::Count(), 0);
    EXPECT_EQ(Bridge::Count(), 1);
}

TEST_F(StoreHelperTest, isDataOKWarnsOnceTheStoredRowIsGone) {
    BridgePtr bridge = Bridge::Add();
    ASSERT_TRUE(bridge->Save());
    EXPECT_TRUE(ManagedObjectHelper::isDataOK(bridge.get()));
    EXPECT_TRUE(alerts.isEmpty());

    ASSERT_TRUE(ManagedObjectHelper::DeleteObjects({bridge}));
    // The shared pointer keeps the object alive after its row is gone, so it can still be asked
    // about.
    EXPECT_FALSE(ManagedObjectHelper::isDataOK(bridge.get()));
    // Comparing the whole list also shows that the deletion itself raised no alert.
    EXPECT_EQ(alerts, QStringList{"Information: Data has been changed or deleted by Sync."});
}

TEST_F(StoreHelperTest, distinctValuesInStoreOrder) {
    // The values 6, 1, 6, 4, 1 shrink to 6, 1, 4: repeats are dropped and the first occurrence
    // sets the order, with no sorting. None of the records is saved, so pending inserts count as
    // well.
    for (const qint64 type : {6, 1, 6, 4, 1})
        Server::Add()->setType(type);
    Server::Add(); // no type: not a value
    EXPECT_EQ(ManagedObjectContextHelper::getDistinctValues("type", "Server"),
              (QVariantList{qint64(6), qint64(1), qint64(4)}));
}

TEST_F(StoreHelperTest, fetchErrorsGoToTheLogOnly) {
    EXPECT_TRUE(
        ManagedObjectContextHelper::executeWithErrorHandling(context(), FetchRequest("Nobody")).isEmpty());
    EXPECT_EQ(ManagedObjectContextHelper::countWithErrorHandling(context(), FetchRequest("Nobody")), 0);
    EXPECT_TRUE(ManagedObjectContextHelper::executchFetchRequest("noSuchTemplate").isEmpty());
    EXPECT_EQ(ManagedObjectContextHelper::countFetchRequest("noSuchTemplate", {{"X", 1}}), 0);
    // One log line for each of the four calls. The callers get only an empty list or 0, the same
    // as when nothing matches.
    EXPECT_EQ(logged.size(), 4);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(StoreHelperTest, rollbackAndCommitWorkOnTheSharedContext) {
    BridgePtr bridge = Bridge::Add();
    ManagedObjectContextHelper::rollback();
    EXPECT_EQ(Bridge::Count(), 0);
    // Rollback detaches the unsaved record from the context, while the test's pointer keeps the
    // object itself alive.
    EXPECT_EQ(bridge->managedObjectContext(), nullptr);
    EXPECT_TRUE(ManagedObjectContextHelper::commit()); // nothing to save is not a failure
    EXPECT_EQ(ManagedObjectContextHelper::currentContext(), StoreStack::shared().managedObjectContext());
    EXPECT_EQ(ManagedObjectContextHelper::currentModel()->name(), "Pellorin");
}
