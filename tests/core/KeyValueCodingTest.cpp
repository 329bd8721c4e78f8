/*
 * Exercises reading and writing by key or dotted path through QVariants that hold objects, plain
 * records, dictionaries, JSON objects or shared pointers. What a write changes depends on the
 * holder: behind a pointer it reaches the original object, while for a value or dictionary it
 * alters the variant passed in. Reads that find nothing give an invalid QVariant, and writes that
 * do not fit return false.
 */
#include "core/mapping/KeyValueCoding.h"
#include "MappingRecords.h"

#include <QJsonObject>
#include <QVariantHash>
#include <gtest/gtest.h>
#include <memory>

// Lets a QVariant carry this pointer type; the macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::shared_ptr<PointRecord>)

namespace {

TEST(KeyValueCodingTest, readsKeysAndPathsOfEveryKindOfHolder) {
    ServerRecord server;
    server.server = QStringLiteral("db");
    server.port = 1433;
    server.setProperty("dynamicNote", QStringLiteral("n"));
    ServerRecord owner;
    owner.name = QStringLiteral("boss");
    server.owner = &owner;
    PointRecord point;
    point.x = 3;
    // The server goes in as a pointer and the point as a copy, so the paths below cross both kinds
    // of holder.
    const QVariantMap dictionary{{"server", QVariant::fromValue(&server)},
                                 {"point", QVariant::fromValue(point)}};

    EXPECT_EQ(KeyValueCoding::valueForKey(QVariant::fromValue(&server), "port"), QVariant(qint64(1433)));
    EXPECT_EQ(KeyValueCoding::valueForKey(QVariant::fromValue(&server), "dynamicNote"), QVariant("n"));
    EXPECT_FALSE(KeyValueCoding::valueForKey(QVariant::fromValue(&server), "missing").isValid());
    // Walks dictionary to server, server to owner, then reads the owner's name; a missing first
    // step, as in "nothing.x", ends in an invalid value.
    EXPECT_EQ(KeyValueCoding::valueForKeyPath(dictionary, "server.owner.name"), QVariant("boss"));
    EXPECT_EQ(KeyValueCoding::valueForKeyPath(dictionary, "point.x"), QVariant(3));
    EXPECT_FALSE(KeyValueCoding::valueForKeyPath(dictionary, "nothing.x").isValid());
    EXPECT_EQ(KeyValueCoding::valueForKey(QVariantHash{{"a", 1}}, "a"), QVariant(1));
    EXPECT_EQ(KeyValueCoding::valueForKey(QJsonObject{{"a", "b"}}, "a"), QVariant("b"));
    EXPECT_FALSE(KeyValueCoding::valueForKey(QVariant(5), "a").isValid());
}

TEST(KeyValueCodingTest, writesInPlaceAndRefusesWhatDoesNotFit) {
    ServerRecord server;
    QVariant record = QVariant::fromValue(&server);
    EXPECT_TRUE(KeyValueCoding::setValueForKey(record, "server", QStringLiteral("db")));
    // Text is converted to the property's type: "1521" becomes 1521, while "abc" is refused and
    // leaves the old number in place.
    EXPECT_TRUE(KeyValueCoding::setValueForKey(record, "port", QStringLiteral("1521")));
    EXPECT_EQ(server.server, QStringLiteral("db"));
    EXPECT_EQ(server.port, 1521);
    EXPECT_FALSE(KeyValueCoding::setValueForKey(record, "port", QStringLiteral("abc")));
    EXPECT_EQ(server.port, 1521);
    // QObject's own setProperty would add an unknown name as a dynamic property, so the test also
    // checks that none has appeared.
    EXPECT_FALSE(KeyValueCoding::setValueForKey(record, "noSuchKey", 1));
    EXPECT_TRUE(server.dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(KeyValueCoding::setValueForKey(record, "server", QVariant()));
    EXPECT_TRUE(server.server.isNull());

    QVariant dictionary = QVariantMap{{"inner", QVariantMap{{"a", 1}}}, {"gone", 2}};
    EXPECT_TRUE(KeyValueCoding::setValueForKeyPath(dictionary, "inner.b", 2));
    // Writing null into a dictionary removes the key instead of storing a null.
    EXPECT_TRUE(KeyValueCoding::setValueForKey(dictionary, "gone", QVariant::fromValue(nullptr)));
    EXPECT_EQ(dictionary.toMap(), (QVariantMap{{"inner", QVariantMap{{"a", 1}, {"b", 2}}}}));
    // A path write does not create missing dictionaries on its way.
    EXPECT_FALSE(KeyValueCoding::setValueForKeyPath(dictionary, "absent.b", 2));

    QVariant point = QVariant::fromValue(PointRecord{});
    EXPECT_TRUE(KeyValueCoding::setValueForKey(point, "x", 9));
    EXPECT_EQ(point.value<PointRecord>().x, 9);
}

TEST(KeyValueCodingTest, registeredSharedPointersAreLookedInto) {
    auto point = std::make_shared<PointRecord>();
    point->x = 4;
    const QVariant held = QVariant::fromValue(point);
    // Expects the type to be unregistered still, so no earlier test in the same process may
    // register it.
    EXPECT_FALSE(KeyValueCoding::targetOf(held).isValid());
    KeyValueCoding::registerSharedPointer<PointRecord>();
    EXPECT_EQ(KeyValueCoding::valueForKey(held, "x"), QVariant(4));
    // Copying the variant copies only the shared pointer, so the write below reaches the original
    // point.
    QVariant writable = held;
    EXPECT_TRUE(KeyValueCoding::setValueForKey(writable, "x", 5));
    EXPECT_EQ(point->x, 5);
}

// Empty text, zero, false and an empty map are real values and must not count as unset.
TEST(KeyValueCodingTest, unsetMeansNothingNullOrANullText) {
    for (const QVariant& unset :
         {QVariant(), QVariant::fromValue(nullptr), QVariant(QString()),
          QVariant(QJsonValue(QJsonValue::Null)), QVariant::fromValue<QObject*>(nullptr)})
        EXPECT_TRUE(KeyValueCoding::isNil(unset)) << unset.typeName();
    for (const QVariant& set :
         {QVariant(QStringLiteral("")), QVariant(0), QVariant(false), QVariant(QVariantMap())})
        EXPECT_FALSE(KeyValueCoding::isNil(set)) << set.typeName();
}

} // namespace
