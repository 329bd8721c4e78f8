/*
 * Checks the conversion between dictionaries and records through Qt's meta-objects. Filling a
 * record looks up each key as a property, inherited ones included, and converts the value to the
 * property's type; the way back lists only what the class itself declares. A round trip therefore
 * loses inherited fields. Both QObject records and plain gadgets are covered, as are objects
 * created from nothing but their meta-object.
 */
#include "MappingRecords.h"

#include "core/mapping/DictionaryRunTime.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Number parsing follows the current locale; the C locale is the fixed ground.
class DictionaryRunTimeTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    // The default locale applies to the whole process, so the C locale must not stay in force for
    // tests that follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(DictionaryRunTimeTest, propertiesOfClassListsOnlyDeclaredProperties) {
    // The type names are those of the meta-object, so a qint64 property appears as "qlonglong".
    // The inherited name and inheritedPort are missing on purpose.
    const QMap<QString, QString> expected{{"port", "qlonglong"}, {"timeout", "double"},
                                          {"ssl", "bool"},       {"server", "QString"},
                                          {"owner", "QObject*"}, {"extra", "QVariant"}};
    EXPECT_EQ(DictionaryRunTime::propertiesOfClass(&ServerRecord::staticMetaObject), expected);
    EXPECT_TRUE(DictionaryRunTime::propertiesOfClass(nullptr).isEmpty());
}

TEST_F(DictionaryRunTimeTest, numberFieldsTakeNumbersTextAndNothingElse) {
    struct Case {
        const char* what;
        QVariant value;
        qint64 port;
    } cases[] = {
        {"text", QStringLiteral("1433"), 1433},
        {"true", true, 1},
        {"number", 8080, 8080},
        {"dictionary", QVariantMap{}, 0},
        {"null", QVariant::fromValue(nullptr), 0},
        {"text that is no number", QStringLiteral("port"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerRecord record;
        // Starting from 99 tells two outcomes apart: a 0 afterwards means the unusable value was
        // written as zero, not that the field was left alone.
        record.port = 99;
        DictionaryRunTime::classFromDictionary({{"port", c.value}}, &ServerRecord::staticMetaObject,
                                               PropertyTarget(&record));
        EXPECT_EQ(record.port, c.port);
    }
}

TEST_F(DictionaryRunTimeTest, decimalTextFollowsCurrentLocale) {
    ServerRecord record;
    DictionaryRunTime::classFromDictionary({{"timeout", "1.5"}}, &ServerRecord::staticMetaObject,
                                           PropertyTarget(&record));
    EXPECT_DOUBLE_EQ(record.timeout, 1.5);
    DictionaryRunTime::classFromDictionary({{"timeout", "2,5"}}, &ServerRecord::staticMetaObject,
                                           PropertyTarget(&record));
    // Under the C locale the comma is no decimal sign, so the same text that gives 2.5 under the
    // German locale below must not do so here.
    EXPECT_NE(record.timeout, 2.5);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DictionaryRunTime::classFromDictionary({{"timeout", "2,5"}}, &ServerRecord::staticMetaObject,
                                           PropertyTarget(&record));
    EXPECT_DOUBLE_EQ(record.timeout, 2.5);
}

TEST_F(DictionaryRunTimeTest, fillingIgnoresUnknownKeysAndLeavesOtherFields) {
    ServerRecord record;
    record.server = QStringLiteral("kept");
    record.ssl = true;
    // "Tables" matches no property and is passed over without an error, and server, which has no
    // key, keeps its text. The extra field is a QVariant and so takes its value without
    // conversion.
    DictionaryRunTime::classFromDictionary(
        {{"Tables", QVariantList{1}}, {"ssl", false}, {"extra", "as it came"}},
        &ServerRecord::staticMetaObject, PropertyTarget(&record));
    EXPECT_EQ(record.server, "kept");
    EXPECT_FALSE(record.ssl);
    EXPECT_EQ(record.extra, QVariant("as it came"));
}

TEST_F(DictionaryRunTimeTest, inheritedPropertyIsFilledButNotListed) {
    auto record = DictionaryRunTime::classFromDictionary<ServerRecord>(
        {{"name", "main"}, {"inheritedPort", "1433"}, {"server", "db"}});
    EXPECT_EQ(record->name, "main");
    EXPECT_EQ(record->inheritedPort, 1433);

    const QVariantMap dictionary = DictionaryRunTime::dictionaryFromClass(record.get());
    EXPECT_FALSE(dictionary.contains("name"));
    EXPECT_FALSE(dictionary.contains("inheritedPort"));
    EXPECT_EQ(dictionary.value("server"), "db");
}

TEST_F(DictionaryRunTimeTest, dictionaryLeavesOutUnsetValues) {
    ServerRecord record;
    record.port = 5;
    const QVariantMap dictionary = DictionaryRunTime::dictionaryFromClass(&record);
    // Numbers and booleans have no unset state, so they appear even with their defaults. The null
    // string, the null owner and the invalid variant are left out.
    EXPECT_EQ(dictionary, (QVariantMap{{"port", qint64(5)}, {"timeout", 0.0}, {"ssl", false}}));

    // The record is made its own owner, so the conversion must store the pointer and not descend
    // into the object behind it.
    record.owner = &record;
    // This makes a string that is empty but not null, and that counts as set.
    record.server = QLatin1String("");
    const QVariantMap withOwner = DictionaryRunTime::dictionaryFromClass(&record);
    EXPECT_TRUE(withOwner.contains("owner"));
    EXPECT_TRUE(withOwner.contains("server"));
}

TEST_F(DictionaryRunTimeTest, gadgetsAndObjectsMadeByClass) {
    PointRecord point;
    point.x = 4;
    point.label = QStringLiteral("p");
    // A gadget has no QObject base, so it is handed over as a value instead of a pointer.
    EXPECT_EQ(DictionaryRunTime::dictionaryFromClass(point), (QVariantMap{{"x", 4}, {"label", "p"}}));
    const auto copy = DictionaryRunTime::classFromDictionary<PointRecord>({{"x", "12"}, {"label", "q"}});
    EXPECT_EQ(copy->x, 12);
    EXPECT_EQ(copy->label, "q");

    // This overload learns the class only at run time and returns a bare QObject pointer that the
    // caller has to delete, hence the unique_ptr around it.
    std::unique_ptr<QObject> made(
        DictionaryRunTime::classFromDictionary({{"port", 21}}, &ServerRecord::staticMetaObject));
    ASSERT_TRUE(made);
    EXPECT_EQ(qobject_cast<ServerRecord*>(made.get())->port, 21);
    // Without an invokable constructor no object can be made.
    EXPECT_EQ(DictionaryRunTime::classFromDictionary({}, &BaseServerRecord::staticMetaObject), nullptr);
}

} // namespace
