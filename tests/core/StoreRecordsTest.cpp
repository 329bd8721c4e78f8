/*
 * Pins how Bridge and Server records behave from creation to deletion, including ids, counts,
 * lists, search and access by property name. They all meet in the shared context: Add puts a
 * record there unsaved, counts take the context as it stands, and the lists roll it back first, so
 * they show stored rows only. A test must therefore save whatever it wants listed, and a list
 * fetched in the middle of an edit throws that edit away.
 */
#include "StoreFixture.h"

#include "core/store/Bridge.h"
#include "core/store/Server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

namespace {

// The record stays unsaved; the caller has to save before it asks for a list.
ServerPtr addServer(qint64 type, const QString& name) {
    ServerPtr server = Server::Add();
    server->setType(type);
    server->setName(name);
    return server;
}

QStringList names(const QList<ServerPtr>& servers) {
    QStringList list;
    for (const auto& s : servers)
        list << s->name();
    return list;
}

} // namespace

using StoreRecordsTest = StoreFixture;

TEST_F(StoreRecordsTest, bridgeIdsCountTheNewRecordSoTheFirstIsTwo) {
    BridgePtr first = Bridge::Add();
    // The new record is already counted when its id is set: a count of 1 plus 1 gives 2, and the
    // second bridge below gets 2 + 1 = 3.
    EXPECT_EQ(first->id(), 2);
    EXPECT_EQ(first->port(), 12345);
    EXPECT_EQ(first->timeout(), 15.0);
    EXPECT_TRUE(first->isInserted());
    ASSERT_TRUE(first->Save());

    BridgePtr second = Bridge::Add();
    EXPECT_EQ(second->id(), 3);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
}

TEST_F(StoreRecordsTest, serverIdsCountUnsavedRecordsOfEveryModule) {
    addServer(1, "MySQL Prod"); // unsaved, another module
    ServerPtr windows = addServer(6, "Desk");
    // Two servers are in the context, of types 1 and 6 and both unsaved, so the id is 2 + 1 = 3; a
    // count per type would have given 2.
    EXPECT_EQ(windows->id(), 3);
    EXPECT_EQ(Server::Count(), 2);
    // Only the id is set at creation.
    ServerPtr bare = Server::Add();
    QVariantMap values = bare->primitiveValues();
    // With the id taken out, each remaining attribute must be null. A new server has no default
    // port, unlike a new bridge.
    values.remove("id");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(it.value().isNull()) << it.key().toStdString();
}

TEST_F(StoreRecordsTest, countsIncludeUnsavedInsertsAndExcludeUnsavedDeletes) {
    Bridge::Add()->Save();
    Bridge::Add();
    EXPECT_EQ(Bridge::Count(), 2);
    // Drops the pending second bridge and leaves the saved one, so the count goes from 2 to 1.
    context()->rollback();
    EXPECT_EQ(Bridge::Count(), 1);
    // The list is fetched, with its rollback, before deleteObject runs. Fetching it again
    // afterwards would undo the pending delete and bring the count back to 1.
    context()->deleteObject(Bridge::GetBridges().first());
    EXPECT_EQ(Bridge::Count(), 0);
}

TEST_F(StoreRecordsTest, listsShowOnlyWhatIsOnDisk) {
    ServerPtr saved = addServer(2, "SQL Server");
    ASSERT_TRUE(saved->Save());
    saved->setName("edited elsewhere");
    addServer(2, "never saved");

    const QList<ServerPtr> list = Server::GetServer(2);
    EXPECT_EQ(names(list), QStringList{"SQL Server"});
    // The edit held by the form is gone too: the list rolled the context back.
    EXPECT_EQ(saved->name(), "SQL Server");
    EXPECT_FALSE(context()->hasChanges());
    // The list returns the very object the form holds, not a second one for the same row, which is
    // why the form sees the rollback.
    EXPECT_EQ(list.first().get(), saved.get());
}

TEST_F(StoreRecordsTest, bridgeListDiscardsUnsavedBridges) {
    BridgePtr saved = Bridge::Add();
    saved->setServer("bridge.local");
    ASSERT_TRUE(saved->Save());
    Bridge::Add()->setServer("pending");
    // An unsaved insert and an unsaved edit now stand side by side; the list must drop the first
    // and set the second back to port 12345.
    saved->setPort(1);

    const QList<BridgePtr> bridges = Bridge::GetBridges();
    ASSERT_EQ(bridges.size(), 1);
    EXPECT_EQ(bridges.first()->server(), "bridge.local");
    EXPECT_EQ(bridges.first()->port(), 12345);
}

TEST_F(StoreRecordsTest, getServerReturnsOnlyThatModuleInStoreOrder) {
    // A record of another type sits between the two of type 6, so both the filter and the order
    // are put to the test.
    addServer(6, "machine A");
    addServer(1, "MySQL Prod");
    addServer(6, "machine B");
    addServer(7, "TFS");
    ASSERT_TRUE(StoreStack::shared().saveContext());

    EXPECT_EQ(names(Server::GetServer(6)), (QStringList{"machine A", "machine B"}));
    EXPECT_EQ(names(Server::GetServer(1)), QStringList{"MySQL Prod"});
    EXPECT_TRUE(Server::GetServer(9).isEmpty());
}

TEST_F(StoreRecordsTest, deleteRemovesFromDiskAndSaves) {
    ServerPtr a = addServer(3, "a");
    ServerPtr b = addServer(3, "b");
    ASSERT_TRUE(StoreStack::shared().saveContext());

    EXPECT_TRUE(Server::Delete(a));
    // Checked before a list is fetched, because a list would roll back a delete that was still
    // pending and hide the missing save.
    EXPECT_FALSE(context()->hasChanges());
    reopen();
    EXPECT_EQ(names(Server::GetServer(3)), QStringList{"b"});

    BridgePtr bridge = Bridge::Add();
    bridge->Save();
    EXPECT_TRUE(Bridge::Delete(bridge));
    EXPECT_TRUE(Bridge::GetBridges().isEmpty());
}

TEST_F(StoreRecordsTest, savedValuesSurviveReopeningTheFile) {
    ServerPtr server = addServer(2, "Payroll");
    server->setDatabase("utf8");
    server->setDomain("CORP");
    server->setPassword("ZW52ZWxvcGU=");
    server->setPort(1433);
    server->setServer("db.corp");
    server->setUser("sa");
    server->setWinauth(true);
    // An explicit false has to come back as false and not as unset; comparing the whole maps below
    // would catch the difference.
    server->setSsl(false);
    ASSERT_TRUE(server->Save());
    const QVariantMap before = server->primitiveValues();

    reopen();
    const QList<ServerPtr> list = Server::GetServer(2);
    ASSERT_EQ(list.size(), 1);
    // A different object shows that the values were read from the file. The old one is still held,
    // so its address cannot have been used again.
    EXPECT_NE(list.first().get(), server.get());
    EXPECT_EQ(list.first()->primitiveValues(), before);
}

TEST_F(StoreRecordsTest, searchIgnoresCaseAndDiacritics) {
    struct Case {
        QString text;
        QString name;
        bool matches;
    };
    // Folding applies to both sides: "é" as the search text finds the plain e in "Development",
    // and "e" finds the é in "Café".
    const Case cases[] = {
        {"sql", "MySQL Prod", true},
        {"sql", "SQL Server", true},
        {"sql", "Oracle", false},
        {QString::fromUtf8("é"), "Development", true},
        {"e", QString::fromUtf8("Café"), true},
        {QString::fromUtf8("ÉCOLE"), QString::fromUtf8("école"), true},
        {"STRASSE", "strasse", true},
        {"prod", "", false},
    };
    for (const auto& c : cases) {
        Server server;
        server.setName(c.name);
        EXPECT_EQ(Server::searchBlock(c.text)(&server), c.matches)
            << c.text.toStdString() << " in " << c.name.toStdString();
    }
    // A record without a name and a null pointer both count as no match, so the filter can be
    // applied without checking for them first.
    Server unnamed;
    EXPECT_FALSE(Server::searchBlock("a")(&unnamed));
    EXPECT_FALSE(Server::searchBlock("a")(nullptr));
}

TEST_F(StoreRecordsTest, dictionaryHasEveryAttributeAndTheEntityName) {
    BridgePtr bridge = Bridge::Add();
    bridge->setServer("bridge.local");
    const QVariantMap dictionary = bridge->toDictionary();

    EXPECT_EQ(dictionary.value("ManageObjectName"), "Bridge");
    EXPECT_EQ(dictionary.value("server"), "bridge.local");
    EXPECT_EQ(dictionary.value("port").toLongLong(), 12345);
    // value() gives a null for a missing key too, so the key's presence has to be checked first.
    ASSERT_TRUE(dictionary.contains("userid"));
    EXPECT_TRUE(dictionary.value("userid").isNull());
    // Seven attributes (id, server, port, timeout, userid, password, ssl) plus ManageObjectName
    // make 8; a new attribute changes this number.
    EXPECT_EQ(dictionary.size(), 8);

    // As a call parameter it becomes a JSON object with nulls for unset attributes.
    const QJsonObject json = QJsonObject::fromVariantMap(dictionary);
    EXPECT_TRUE(json.value("password").isNull());
    EXPECT_EQ(json.value("id").toInt(), 2);

    // Reached through the meta-object, as the bridge client does.
    QVariantMap invoked;
    // The method is found by its name at run time, so renaming it or making it no longer invokable
    // would still compile and fail only here.
    ASSERT_TRUE(QMetaObject::invokeMethod(bridge.get(), "toDictionary", Q_RETURN_ARG(QVariantMap, invoked)));
    EXPECT_EQ(invoked, dictionary);
}

TEST_F(StoreRecordsTest, propertiesAreReachableByNameAndResetToUnset) {
    Server server;
    const QStringList expected{"database", "domain", "id",      "password", "port", "server",
                               "type",     "user",   "winauth", "name",     "ssl"};
    const QMetaObject* meta = server.metaObject();
    QStringList declared;
    // Starting at propertyOffset() skips inherited properties. The comparison covers order too, so
    // moving a declaration breaks it.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        declared << meta->property(i).name();
    EXPECT_EQ(declared, expected);

    // The text "1521" is converted to the property's number type on the way in.
    EXPECT_TRUE(server.setProperty("port", QString("1521")));
    EXPECT_EQ(server.port(), 1521);
    EXPECT_TRUE(server.setProperty("winauth", true));
    EXPECT_TRUE(server.winauth());
    // An invalid QVariant resets the property, which leaves the port unset and not 0.
    EXPECT_TRUE(server.setProperty("port", QVariant()));
    EXPECT_TRUE(server.primitiveValue("port").isNull());
}

TEST_F(StoreRecordsTest, editingASavedRecordIsSavedAndRollbackRestoresIt) {
    BridgePtr bridge = Bridge::Add();
    bridge->setUserid("admin");
    ASSERT_TRUE(bridge->Save());

    bridge->setUserid("changed");
    EXPECT_TRUE(bridge->isUpdated());
    StoreStack::shared().rollbackContext();
    // Rollback restores the object in place, so the pointer held here shows the old value without
    // a new fetch.
    EXPECT_EQ(bridge->userid(), "admin");

    bridge->setUserid("kept");
    ASSERT_TRUE(bridge->Save());
    reopen();
    EXPECT_EQ(Bridge::GetBridges().first()->userid(), "kept");
}
