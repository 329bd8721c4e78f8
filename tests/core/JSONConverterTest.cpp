/*
 * Checks conversion between records or dictionaries and JSON in both directions, including what
 * comes back on failure. Writing fails as a whole with a null byte array, while reading bad data
 * still yields a usable but unfilled result. The last test covers a response that builds new
 * responses from a dictionary.
 */
#include "JsonTestHelpers.h"
#include "MappingRecords.h"

#include "core/bridge/SingleResponse.h"
#include "core/mapping/JSONConverter.h"

#include <QPointF>
#include <gtest/gtest.h>

namespace {

TEST(JSONConverterTest, toJsonOfRecordIsItsDeclaredPropertiesPrettyPrinted) {
    PointRecord point;
    point.x = 2;
    point.label = QStringLiteral("a");
    const QByteArray json = JSONConverter::ToJSON(point);
    // Only the line break proves pretty printing; the content is compared after parsing, so
    // spacing and key order do not matter.
    EXPECT_TRUE(json.contains('\n'));
    EXPECT_EQ(compactJson(QJsonDocument::fromJson(json).object()),
              compactJson(jsonObject(R"({"x":2,"label":"a"})")));
}

TEST(JSONConverterTest, toJsonOfUnserialisableValueIsNull) {
    // A point has no JSON form here, and one such value refuses the whole document, whether it
    // sits in a dictionary or in a record's property.
    EXPECT_TRUE(JSONConverter::ToJSON(QVariantMap{{"at", QPointF(1, 1)}}).isNull());
    ServerRecord record;
    record.extra = QPointF(1, 1);
    EXPECT_TRUE(JSONConverter::ToJSON(&record).isNull());
}

TEST(JSONConverterTest, fromJsonMakesNewRecordOrDictionary) {
    // The port arrives as text and must end up as the number 1433.
    const auto record = JSONConverter::FromJSON<ServerRecord>(R"({"port":"1433","server":"db"})");
    EXPECT_EQ(record->port, 1433);
    EXPECT_EQ(record->server, "db");
    EXPECT_EQ(JSONConverter::FromJSON<QVariantMap>(R"({"a":[1]})"), (QVariantMap{{"a", QVariantList{1}}}));

    // Data that does not parse fills nothing.
    const auto untouched = JSONConverter::FromJSON<ServerRecord>("{port:");
    EXPECT_EQ(untouched->port, 0);
    EXPECT_TRUE(untouched->server.isNull());
    EXPECT_TRUE(JSONConverter::FromJSON<QVariantMap>("[1]").isEmpty());
}

TEST(JSONConverterTest, endlesslyNestedValueIsRefused) {
    // The loop wraps the leaf map 100 times, giving 101 levels, which the converter must refuse
    // with a type name instead of following them down.
    QVariant deep = QVariantMap{{"leaf", 1}};
    for (int i = 0; i < 100; ++i)
        deep = QVariantMap{{"next", deep}};
    QByteArray failedType;
    EXPECT_FALSE(JSONConverter::toJsonValue(deep, nullptr, {}, &failedType));
    EXPECT_FALSE(failedType.isEmpty());
}

// The pattern only serves as a factory: the reply fills a separate object and the pattern keeps
// its unset fields.
TEST(SingleResponseTest, fromDictionaryReturnsNewFilledResponse) {
    const SingleResponse pattern;
    const auto reply =
        jsonObject(R"({"Success":true,"Message":null,"Rows":["token",3],"Id":"7","Tables":[]})");

    const auto response = pattern.FromDictionary(reply);

    ASSERT_TRUE(response);
    EXPECT_NE(response.get(), &pattern);
    EXPECT_TRUE(response->Success);
    EXPECT_TRUE(response->Message.isNull());
    EXPECT_EQ(response->Rows, (QVariantList{"token", 3}));
    EXPECT_EQ(response->Id, "7");
    EXPECT_FALSE(pattern.Success);
    EXPECT_TRUE(pattern.Rows.isEmpty());
    EXPECT_TRUE(pattern.Id.isNull());
}

} // namespace
