/*
 * Exercises how form rows exchange values with data objects through bind strings of
 * property:keyPath pairs, then how a nested map becomes a root with sections and rows. A typical
 * test gives a row or a whole root its bind string, lets bindToObject copy values in, reads or
 * changes the row's fields, and has fetchValueUsingBindingsIntoObject copy them back into a map or
 * a record. Splitting of the bind string is tested on its own first. A bad pair, value or element
 * type should be logged and passed over while the rest goes on, so the tests for this create a
 * LogCapture before the code that logs.
 */
#include "FormsTestSupport.h"
#include "LogCapture.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/binding/FmBindingEvaluator.h"
#include "forms/binding/FmRootBuilder.h"

#include <gtest/gtest.h>

namespace {

using Pair = FmBindingEvaluator::Pair;

// Starts from an empty map, so the result holds just the keys the fetch wrote. That lets a test
// tell a key that was left out from one written with an empty value. The fetch changes the variant
// in place, which is why it has to be a named variable here.
QVariantMap fetchIntoNewDictionary(const FmRootElementPtr& root) {
    QVariant values = QVariantMap();
    root->fetchValueUsingBindingsIntoObject(values);
    return values.toMap();
}

TEST(BindStringTest, readsPairsAsWritten) {
    struct Case {
        const char* bind;
        QList<QPair<QString, QString>> pairs;
    };
    // Blanks, tabs and line breaks around either part are dropped, and a trailing comma adds no
    // pair. Whatever follows a second colon is ignored, so "textValue:name:ignored" reads as
    // textValue and name. A dot stays inside the key path at this stage; it is followed later,
    // when the value is read or written.
    const Case cases[] = {
        {"textValue:name", {{"textValue", "name"}}},
        {"  textValue :\n name ,\tboolValue: ssl\n", {{"textValue", "name"}, {"boolValue", "ssl"}}},
        {"value:self", {{"value", "self"}}},
        {"textValue:name:ignored", {{"textValue", "name"}}},
        {"textValue:a.b", {{"textValue", "a.b"}}},
        {"", {}},
        {" \n\t ", {}},
        {"textValue:name,", {{"textValue", "name"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bind);
        QList<QPair<QString, QString>> read;
        // Copied into plain QPairs so that whole lists can be compared at once, order included.
        for (const Pair& pair : FmBindingEvaluator::pairsOf(QString::fromUtf8(c.bind)))
            read.append({pair.property, pair.keyPath});
        EXPECT_EQ(read, c.pairs);
    }
}

TEST(BindStringTest, pairWithoutColonIsSkippedAndLogged) {
    LogCapture log;
    const QList<Pair> pairs = FmBindingEvaluator::pairsOf(QStringLiteral("textValue, boolValue:ssl"));
    // Stops the test here if the count is wrong, since pairs[0] is read next.
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].property, QStringLiteral("boolValue"));
    EXPECT_TRUE(log.contains(QStringLiteral("textValue")));
}

// A null text, an empty one and one of white space alone all count as no bind string; a single
// other character is enough to make it non-empty.
TEST(BindStringTest, blankMeansEmpty) {
    EXPECT_TRUE(FmBindingEvaluator::stringIsEmpty(QString()));
    EXPECT_TRUE(FmBindingEvaluator::stringIsEmpty(QStringLiteral("")));
    EXPECT_TRUE(FmBindingEvaluator::stringIsEmpty(QStringLiteral(" \r\n\t")));
    EXPECT_FALSE(FmBindingEvaluator::stringIsEmpty(QStringLiteral(" a ")));
}

TEST(BindingTest, recordValuesRoundTripThroughTheForm) {
    ConnectionRecord record;
    record.name = QStringLiteral("db1");
    record.server = QStringLiteral("10.0.0.5");
    record.port = 8080;
    record.ssl = true;
    auto root = connectionForm();
    // The variant carries a bare pointer and does not own the record. The record is declared
    // before the root, so it is destroyed after it and the pointer stays valid for as long as the
    // form exists.
    root->bindToObject(QVariant::fromValue(&record));

    EXPECT_EQ(rowWithKey(root, "name")->textValue, QStringLiteral("db1"));
    EXPECT_EQ(rowWithKey(root, "server")->textValue, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(rowWithKey(root, "port")->numberValue, 8080);
    EXPECT_TRUE(rowWithKey(root, "ssl")->boolValue);

    // The record has no password: the row stays unset and its key is left out.
    const QVariantMap expected{{"name", "db1"}, {"server", "10.0.0.5"}, {"port", 8080}, {"ssl", true}};
    EXPECT_EQ(fetchIntoNewDictionary(root), expected);
}

TEST(BindingTest, dictionaryValuesRoundTripAndUnsetOnesStayOut) {
    // Holds two kinds of unset value: "server" is present but null, while "ssl" and "password" are
    // missing. Both kinds leave the row cleared, and the null text is left out again on fetching.
    const QVariantMap record{{"name", "db2"}, {"server", QVariant::fromValue(nullptr)}, {"port", 1433}};
    auto root = connectionForm();
    root->bindToObject(record);
    EXPECT_EQ(rowWithKey(root, "name")->textValue, QStringLiteral("db2"));
    EXPECT_TRUE(rowWithKey(root, "server")->textValue.isNull());
    EXPECT_FALSE(rowWithKey(root, "ssl")->boolValue);

    // A flag always has a value: an unset one is fetched as NO.
    const QVariantMap expected{{"name", "db2"}, {"port", 1433}, {"ssl", false}};
    EXPECT_EQ(fetchIntoNewDictionary(root), expected);
}

// A null QString means the text was never set and its key is left out; an empty but non-null one
// means the user erased it and must be written. Had the key been left out, value() would return an
// invalid QVariant, which does not equal one holding empty text.
TEST(BindingTest, typedThenErasedTextIsKeptAsEmptyText) {
    auto root = connectionForm();
    root->bindToObject(QVariantMap());
    rowWithKey(root, "password")->textValue = QStringLiteral("");
    EXPECT_EQ(fetchIntoNewDictionary(root).value("password"), QVariant(QStringLiteral("")));
}

// The record travels as a shared pointer inside the variant rather than as a bare one. Its server
// was never set, so that key stays out of the fetched map while the name comes back.
TEST(BindingTest, storedServerRecordBindsThroughItsSharedPointer) {
    auto server = std::make_shared<Server>();
    server->setName(QStringLiteral("Payroll"));
    server->setPort(5432);
    auto root = connectionForm();
    root->bindToObject(QVariant::fromValue(server));
    EXPECT_EQ(rowWithKey(root, "name")->textValue, QStringLiteral("Payroll"));
    EXPECT_EQ(rowWithKey(root, "port")->numberValue, 5432);
    const QVariantMap values = fetchIntoNewDictionary(root);
    EXPECT_EQ(values.value("name"), QVariant(QStringLiteral("Payroll")));
    EXPECT_FALSE(values.contains("server"));
}

// The key path "self" stands for the bound object as a whole, so the row's value becomes the
// entire map. Fetching passes that pair over; otherwise the result would hold a second key besides
// "name".
TEST(BindingTest, selfBindsTheWholeRecordAndIsNeverFetched) {
    const QVariantMap record{{"name", "db3"}};
    auto row = std::make_shared<TestEntryElement>("Record", "value:self, textValue:name");
    row->bindToObject(record);
    EXPECT_EQ(row->value, QVariant(record));
    QVariant values = QVariantMap();
    row->fetchValueUsingBindingsIntoObject(values);
    EXPECT_EQ(values.toMap(), (QVariantMap{{"name", "db3"}}));
}

// Pairs are applied in the order they are written: textValue first becomes "a" and is then
// overwritten with "b".
TEST(BindingTest, laterPairForTheSamePropertyWins) {
    auto row = std::make_shared<TestEntryElement>("Name", "textValue:first, textValue:second");
    row->bindToObject(QVariantMap{{"first", "a"}, {"second", "b"}});
    EXPECT_EQ(row->textValue, QStringLiteral("b"));
}

TEST(BindingTest, rowsFetchAfterTheRootSoTheyWinOverItsBind) {
    auto root = connectionForm();
    // The root's title and the name row now share the key "name". Both read "db4" on binding. On
    // fetching, the root writes "db4" first and the row's "renamed" then replaces it, so an edit
    // in a row is not lost to the root's older copy.
    root->setBind(QStringLiteral("title:name"));
    root->bindToObject(QVariantMap{{"name", "db4"}});
    EXPECT_EQ(root->title(), QStringLiteral("db4"));
    rowWithKey(root, "name")->textValue = QStringLiteral("renamed");
    EXPECT_EQ(fetchIntoNewDictionary(root).value("name"), QVariant(QStringLiteral("renamed")));
}

TEST(BindingTest, nestedKeyPathsReadAndWriteInsideDictionaries) {
    auto row = std::make_shared<TestEntryElement>("Host", "textValue:connection.host");
    row->bindToObject(QVariantMap{{"connection", QVariantMap{{"host", "h1"}, {"port", 1}}}});
    EXPECT_EQ(row->textValue, QStringLiteral("h1"));
    row->textValue = QStringLiteral("h2");
    // The inner map already has a port but no host. Nested QVariantMaps are values, so the write
    // has to change a copy of the inner map and store it back in the outer one, keeping the port.
    QVariant target = QVariantMap{{"connection", QVariantMap{{"port", 1}}}};
    row->fetchValueUsingBindingsIntoObject(target);
    EXPECT_EQ(target.toMap().value("connection").toMap(), (QVariantMap{{"host", "h2"}, {"port", 1}}));
}

TEST(BindingTest, fetchSkipsABadPairWithALogAndGoesOn) {
    LogCapture log;
    ConnectionRecord record;
    auto row =
        std::make_shared<TestEntryElement>("Name", "textValue:nosuchkey, textValue:name, missing:server");
    row->textValue = QStringLiteral("db5");
    QVariant target = QVariant::fromValue(&record);
    row->fetchValueUsingBindingsIntoObject(target);
    EXPECT_EQ(record.name, QStringLiteral("db5"));
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't set property nosuchkey on object ConnectionRecord")));
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't set property server on object ConnectionRecord")));
}

TEST(BindingTest, fetchIntoARecordConvertsToItsPropertyTypes) {
    ConnectionRecord record;
    auto row = std::make_shared<TestEntryElement>("Port", "textValue:port");
    // The row holds text while the record's port is a number, so "1521" must be converted on the
    // way out.
    row->textValue = QStringLiteral("1521");
    QVariant target = QVariant::fromValue(&record);
    row->fetchValueUsingBindingsIntoObject(target);
    EXPECT_EQ(record.port, 1521);
}

// A value of another type than the row's property is converted to it, or refused and logged; the row
// never holds a value of the wrong type.
TEST(BindingTest, boundValuesTakeTheRowsTypeOrAreRefused) {
    struct Case {
        const char* property;
        QVariant bound;
        QVariant expected; // invalid: refused, the row keeps its value
    };
    // Conversion is accepted when nothing is lost: 42.0 becomes 42, but 1.5 is refused instead of
    // rounded. Number texts may have blanks around them, so " 42 " gives 42. A true flag turns
    // into the text "1", not "true", and maps and lists never become text.
    const Case cases[] = {
        {"textValue", QVariant(qint64(8080)), QVariant(QStringLiteral("8080"))},
        {"textValue", QVariant(2.5), QVariant(QStringLiteral("2.5"))},
        {"textValue", QVariant(true), QVariant(QStringLiteral("1"))},
        {"textValue", QVariant(QVariantMap{{"a", 1}}), QVariant()},
        {"textValue", QVariant(QVariantList{1, 2}), QVariant()},
        {"numberValue", QVariant(QStringLiteral(" 42 ")), QVariant(qint64(42))},
        {"numberValue", QVariant(42.0), QVariant(qint64(42))},
        {"numberValue", QVariant(true), QVariant(qint64(1))},
        {"numberValue", QVariant(QStringLiteral("abc")), QVariant()},
        {"numberValue", QVariant(1.5), QVariant()},
        {"numberValue", QVariant(QVariantMap()), QVariant()},
        {"boolValue", QVariant(qint64(0)), QVariant(false)},
        {"boolValue", QVariant(QStringLiteral("true")), QVariant(true)},
        {"boolValue", QVariant(QStringLiteral("maybe")), QVariant()},
        {"value", QVariant(QVariantMap{{"a", 1}}), QVariant(QVariantMap{{"a", 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " <- " + c.bound.typeName() + " " +
                     c.bound.toString().toStdString());
        LogCapture log;
        auto row = std::make_shared<TestEntryElement>("Row", QStringLiteral("%1:x").arg(c.property));
        // The starting values differ from the defaults, so a refused value that wrongly reset the
        // property would show up as a change from "before".
        row->textValue = QStringLiteral("kept");
        row->numberValue = 7;
        row->boolValue = true;
        const QVariant before = row->valueForKey(QString::fromLatin1(c.property));
        row->bindToObject(QVariantMap{{"x", c.bound}});
        const QVariant after = row->valueForKey(QString::fromLatin1(c.property));
        if (c.expected.isValid()) {
            EXPECT_EQ(after, c.expected);
            // An accepted conversion must be silent; the log is for refusals.
            EXPECT_TRUE(log.lines().isEmpty());
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(log.contains(QStringLiteral("Refused")));
        }
        // Typed properties keep their type; "value" takes anything.
        if (QByteArray(c.property) != "value") {
            // Checked apart from the value, because QVariant compares numbers of different types
            // as equal: an int 42 would pass for a qint64 42 above.
            EXPECT_EQ(after.metaType(), before.metaType());
        }
    }
}

TEST(BindingTest, unsetValueClearsTheRowsProperty) {
    auto row = std::make_shared<TestEntryElement>("Row", "textValue:a, numberValue:b, boolValue:c, value:d");
    row->textValue = QStringLiteral("old");
    row->numberValue = 3;
    row->boolValue = true;
    row->value = 5;
    // Key "a" is null and "b", "c" and "d" are absent, yet all four properties are cleared.
    // Without this, a row bound to a second object would go on showing values of the first.
    row->bindToObject(QVariantMap{{"a", QVariant::fromValue(nullptr)}});
    EXPECT_TRUE(row->textValue.isNull());
    EXPECT_EQ(row->numberValue, 0);
    EXPECT_FALSE(row->boolValue);
    EXPECT_FALSE(row->value.isValid());
}

TEST(BindingTest, boundTextsAreNotTranslated) {
    // The table is shared by the whole process, so the last line of this test empties it again;
    // otherwise later tests would see "Yes" turned into "Oui".
    LocalizedStrings::setTableForTesting({{"Yes", "Oui"}});
    auto row = std::make_shared<TestEntryElement>("Row", "textValue:answer");
    row->bindToObject(QVariantMap{{"answer", "Yes"}});
    EXPECT_EQ(row->textValue, QStringLiteral("Yes"));
    // Descriptions are: the builder translates their texts.
    const auto built = FmRootBuilder().buildWithObject(QVariantMap{{"title", "Yes"}});
    EXPECT_EQ(built->title(), QStringLiteral("Oui"));
    LocalizedStrings::setTableForTesting({});
}

TEST(RootBuilderTest, namedValuesBecomeNumbersAndUnknownNamesUnset) {
    FmRootBuilder builder;
    const auto root = builder.buildWithObject(QVariantMap{{"presentationMode", "ModalPage"}});
    EXPECT_TRUE(FmRootBuilder::hasMappings());
    EXPECT_EQ(root->presentationMode(), FmRootElement::ModalPage);
    // Moves the mode away from Normal first, so that the fall back to Normal below is a visible
    // change. An unknown name such as "Sideways" still counts as handled: the call returns true
    // and the property gets its unset value.
    root->setPresentationMode(FmRootElement::Popover);
    EXPECT_TRUE(FmRootBuilder::trySetProperty("presentationMode", *root, QStringLiteral("Sideways"), false));
    EXPECT_EQ(root->presentationMode(), FmRootElement::Normal);
    EXPECT_TRUE(FmRootBuilder::trySetProperty("labelingPolicy", *root, QStringLiteral("trimTitle"), false));
    EXPECT_EQ(root->labelingPolicy(), FmElement::TrimTitle);
}

TEST(RootBuilderTest, buildsSectionsAndRowsOfKnownTypesAndSkipsOthers) {
    LogCapture log;
    // The first section lists three elements, but the unknown type is dropped, so its count is 2
    // and the loading element moves up to index 1. A section takes its class from "type" and may
    // leave it out, as the first one does.
    const QVariantMap description{
        {"title", "Settings"},
        {"grouped", true},
        {"sections",
         QVariantList{
             QVariantMap{
                 {"title", "General"},
                 {"key", "general"},
                 {"elements",
                  QVariantList{QVariantMap{{"type", "FmRootElement"}, {"title", "Sub"}, {"key", "sub"}},
                               QVariantMap{{"type", "NoSuchElement"}},
                               QVariantMap{{"type", "FmLoadingElement"}, {"indicatorStyle", 1}}}}},
             QVariantMap{{"type", "FmSortingSection"}, {"key", "order"}}}}};
    const auto root = FmRootBuilder().buildWithObject(description);
    EXPECT_EQ(root->title(), QStringLiteral("Settings"));
    EXPECT_TRUE(root->grouped());
    // Must stop the test on failure, because the section at index 1 is used further down.
    ASSERT_EQ(root->numberOfSections(), 2);
    EXPECT_EQ(root->getSectionForIndex(0)->count(), 2);
    EXPECT_EQ(root->getSectionForIndex(0)->elements()[1]->className(), QStringLiteral("FmLoadingElement"));
    EXPECT_EQ(root->getSectionForIndex(0)->elements()[1]->valueForKey("indicatorStyle"), QVariant(qint64(1)));
    EXPECT_EQ(root->getSectionForIndex(1)->className(), QStringLiteral("FmSortingSection"));
    EXPECT_EQ(root->elementWithKey("sub")->caption(), QStringLiteral("Sub"));
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't build element for type NoSuchElement")));
}

} // namespace
