/*
 * Checks how single call parameters become JSON values, and how a list of them fails. Conversion
 * returns a success flag and writes its result through a pointer, so each test asserts the flag
 * before it looks at the value.
 */
#include "core/bridge/JsonParameter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QUrl>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A JSON document can only hold an array or object at the top, so the value is wrapped in an
// array; that is why the expected texts carry an extra pair of brackets.
std::string compact(const QJsonValue& value) {
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// A type that is no record but registers its own JSON form.
struct Coordinates {
    double latitude = 0;
    double longitude = 0;
};

// Null text becomes JSON null, whereas empty text stays a string. The largest quint64,
// 18446744073709551615, has no exact double; it rounds to 2^64 and prints as 18446744073709552000.
TEST(JsonParameterTest, convertsEveryJsonKindOfValue) {
    struct Case {
        const char* what;
        QVariant value;
        const char* expected;
    } cases[] = {
        {"invalid", QVariant(), "[null]"},
        {"null text", QVariant(QString()), "[null]"},
        {"empty text", QVariant(QStringLiteral("")), R"([""])"},
        {"bool", false, "[false]"},
        {"int", -3, "[-3]"},
        {"large unsigned", QVariant::fromValue(std::numeric_limits<quint64>::max()),
         "[18446744073709552000]"},
        {"float", 0.5f, "[0.5]"},
        {"string list", QStringList{"a", "b"}, R"([["a","b"]])"},
        {"hash", QVariantHash{{"k", 1}}, R"([{"k":1}])"},
        {"json document", QJsonDocument::fromJson(R"({"d":[1]})"), R"([{"d":[1]}])"},
        {"json value", QVariant::fromValue(QJsonValue(QStringLiteral("j"))), R"(["j"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonValue value;
        ASSERT_TRUE(JsonParameter::toJson(c.value, &value));
        EXPECT_EQ(compact(value), c.expected);
    }
}

TEST(JsonParameterTest, registeredConverterGivesTheObject) {
    // The registration goes into Qt's global type table and must precede the conversion that
    // relies on it.
    QMetaType::registerConverter<Coordinates, QJsonObject>([](const Coordinates& c) {
        return QJsonObject{{"lat", c.latitude}, {"lon", c.longitude}};
    });
    QJsonValue value;
    ASSERT_TRUE(JsonParameter::toJson(QVariant::fromValue(Coordinates{1.5, 2}), &value));
    EXPECT_EQ(compact(value), R"([{"lat":1.5,"lon":2}])");
}

TEST(JsonParameterTest, refusedNestedValueNamesItsType) {
    QString error;
    // Element 0 converts, but the map at index 1 holds a URL that does not. The result is then
    // empty, without the good element, and the error must name the outer index together with the
    // inner type.
    const QJsonArray array = JsonParameter::toJsonArray(
        {1, QVariantMap{{"link", QUrl("https://example.org")}}, QPointF()}, &error);
    EXPECT_TRUE(array.isEmpty());
    EXPECT_TRUE(error.contains("index 1")) << error.toStdString();
    EXPECT_TRUE(error.contains("QUrl")) << error.toStdString();
}

} // namespace
