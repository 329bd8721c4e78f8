/*
 * Exercises small helpers with Google Test: filling and reading record fields through Qt's
 * meta-objects, turning values into text, truncating numbers, reading settings, and encoding and
 * splitting web addresses. The record classes come first because the property helpers find fields
 * by their declared names and types, and the moc output for them is included at the very end. Most
 * tests build their own data and loop over tables of input and expected result. The settings test
 * instead works on the process-wide user defaults, so it resets them before and after.
 */
#include "core/utilities/Util.h"
#include "core/helpers/Numbers.h"
#include "core/helpers/Strings.h"
#include "core/utilities/ClassInheritsFrom.h"
#include "core/utilities/HTTP.h"
#include "core/utilities/Settings.h"
#include "platform/UserDefaults.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A record as the filter editor makes it: texts and an optional number.
class FilterRecord {
    // A gadget has a meta-object but no QObject base, so this record goes to the helpers by
    // reference, while the QObject records below go by pointer.
    Q_GADGET
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString Header MEMBER Header)
    Q_PROPERTY(QString Value MEMBER Value)
    Q_PROPERTY(QVariant Position MEMBER Position)
    Q_PROPERTY(QVariant Weight MEMBER Weight)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
public:
    QString uid;
    QString Header;
    QString Value;
    // Starts as an invalid QVariant, which is what an unset number means here. Weight starts
    // valid, so the tests can tell the two states apart.
    QVariant Position;
    QVariant Weight = 7;
    int Count = 3;
    bool Enabled = false;
};

// The bottom of a three-level chain with one set of properties per level. That depth lets the
// tests tell a class's own fields from those of its direct base and those further up.
class BaseRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString server MEMBER server)
public:
    QString server;
};

class ServerRecord : public BaseRecord {
    Q_OBJECT
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString user MEMBER user)
    Q_PROPERTY(double port MEMBER port)
public:
    QString uid;
    QString user;
    // A number among texts: it is left out when a record is turned into a dictionary, but is
    // filled from one.
    double port = 0;
};

class DeepRecord : public ServerRecord {
    Q_OBJECT
    Q_PROPERTY(QString note MEMBER note)
public:
    QString note;
};

TEST(UtilTest, appendJoinsUntilTheFirstMissingText) {
    EXPECT_EQ(Util::append(QString()), QStringLiteral(""));
    // A null QString compares equal to an empty one, so only isNull() can show that the result is
    // a real empty text.
    EXPECT_FALSE(Util::append(QString(), QStringLiteral("x")).isNull());
    EXPECT_EQ(Util::append(QString(), QStringLiteral("x")), QStringLiteral(""));
    EXPECT_EQ(Util::append(QStringLiteral("ab"), QStringLiteral("cd")), QStringLiteral("abcd"));
    // The null third argument ends the joining, so "c" is dropped although it is a valid text.
    EXPECT_EQ(Util::append(QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")),
              QStringLiteral("ab"));
}

// Texts are emptied even when already set, and an invalid QVariant becomes 0. A QVariant that
// holds a value, the int and the bool keep what they had.
TEST(UtilTest, newRecordGetsEmptyTextsAndZeroForUnsetNumbers) {
    FilterRecord record;
    record.Header = QStringLiteral("old");
    Util::initObjectWithEmptyString(record);
    EXPECT_EQ(record.Header, QStringLiteral(""));
    EXPECT_TRUE(record.Value.isEmpty());
    EXPECT_EQ(record.Position, QVariant(0));
    EXPECT_EQ(record.Weight, QVariant(7));
    EXPECT_EQ(record.Count, 3);
    EXPECT_FALSE(record.Enabled);
}

// Only properties declared by the object's own class are reset: user is emptied, while server,
// declared one level up, keeps "db".
TEST(UtilTest, initLeavesInheritedFieldsAlone) {
    ServerRecord record;
    record.user = QStringLiteral("sa");
    record.server = QStringLiteral("db");
    Util::initObjectWithEmptyString(&record);
    EXPECT_EQ(record.user, QStringLiteral(""));
    EXPECT_EQ(record.server, QStringLiteral("db"));
}

TEST(UtilTest, objectToDictionaryTakesTextsOfClassAndDirectBase) {
    DeepRecord record;
    record.note = QStringLiteral("n");
    record.user = QStringLiteral("sa");
    record.server = QStringLiteral("far"); // two levels up: not taken
    // Filled on purpose: uid must stay out of the dictionary even when it has a text, and so must
    // the numeric port.
    record.uid = QStringLiteral("secret");
    record.port = 5;
    const QVariantMap expected{{QStringLiteral("note"), QStringLiteral("n")},
                               {QStringLiteral("user"), QStringLiteral("sa")}};
    EXPECT_EQ(Util::ObjectToDictionary(&record), expected);
    EXPECT_TRUE(Util::ObjectToDictionary(static_cast<QObject*>(nullptr)).isEmpty());

    FilterRecord filter;
    filter.Header = QStringLiteral("Name");
    // Value was never set but still gets an entry, whereas the equally unset uid gets none. The
    // QVariant, int and bool fields are left out too.
    EXPECT_EQ(Util::ObjectToDictionary(filter),
              (QVariantMap{{QStringLiteral("Header"), QStringLiteral("Name")},
                           {QStringLiteral("Value"), QString("")}}));
}

// Texts are converted to the type of the field: "2.5" becomes 2.5 in Weight. The key "Missing"
// matches no property and is passed over.
TEST(UtilTest, dictionaryToObjectFillsOnlyTextAndNumberFields) {
    FilterRecord record;
    record.Header = QStringLiteral("");
    record.Weight = 1;
    const QVariantMap values{
        {QStringLiteral("Header"), QStringLiteral("Name")},
        {QStringLiteral("Value"), QStringLiteral("unset field")},
        {QStringLiteral("Weight"), QStringLiteral("2.5")},
        {QStringLiteral("Count"), QStringLiteral("x")},
        {QStringLiteral("Position"), QStringLiteral("4")},
        {QStringLiteral("Enabled"), QStringLiteral("1")},
        {QStringLiteral("Missing"), QStringLiteral("1")},
    };
    Util::DictionaryToObject(values, record);
    EXPECT_EQ(record.Header, QStringLiteral("Name"));
    EXPECT_EQ(record.Value, QStringLiteral("unset field"));
    EXPECT_DOUBLE_EQ(record.Weight.toDouble(), 2.5);
    // Text that is no number gives 0 here, since an int has no unset state. The same kind of input
    // makes the QVariant Weight invalid further down.
    EXPECT_EQ(record.Count, 0);
    // Position held no value beforehand, so "4" is not stored. Weight held 1 and was filled, so a
    // QVariant field must already hold a number to receive one.
    EXPECT_FALSE(record.Position.isValid());
    EXPECT_FALSE(record.Enabled);

    record.Weight = 1;
    Util::DictionaryToObject({{QStringLiteral("Weight"), QStringLiteral("abc")}}, record);
    EXPECT_FALSE(record.Weight.isValid());

    ServerRecord server;
    server.user = QStringLiteral("");
    // Conversion goes both ways: the integer 42 becomes the text "42", and the text "1433" becomes
    // a double.
    Util::DictionaryToObject({{QStringLiteral("user"), 42}, {QStringLiteral("port"), QStringLiteral("1433")}},
                             &server);
    EXPECT_EQ(server.user, QStringLiteral("42"));
    EXPECT_DOUBLE_EQ(server.port, 1433);
}

TEST(UtilTest, namesClassesAndTellsInheritance) {
    DeepRecord record;
    // Only the end of the name is compared, so a namespace qualifier in front of it would not
    // matter.
    EXPECT_TRUE(Util::GetClassName(&record).endsWith(QStringLiteral("DeepRecord")));
    EXPECT_TRUE(Util::GetClassName(nullptr).isNull());
    EXPECT_TRUE(Util::GetClassName(FilterRecord()).endsWith(QStringLiteral("FilterRecord")));

    EXPECT_TRUE(ClassInheritsFrom(&DeepRecord::staticMetaObject, &BaseRecord::staticMetaObject));
    // A class counts as inheriting from itself.
    EXPECT_TRUE(ClassInheritsFrom(&DeepRecord::staticMetaObject, &DeepRecord::staticMetaObject));
    EXPECT_TRUE(ClassInheritsFrom(&DeepRecord::staticMetaObject, &QObject::staticMetaObject));
    EXPECT_FALSE(ClassInheritsFrom(&BaseRecord::staticMetaObject, &ServerRecord::staticMetaObject));
    EXPECT_FALSE(ClassInheritsFrom(nullptr, &QObject::staticMetaObject));
}

TEST(UtilTest, roundCutsTowardZero) {
    // 1.239 gives 1.23 where rounding would give 1.24, and -1.239 gives -1.23 where rounding down
    // would give -1.24. The float 0.7 lies slightly below 0.7, so cutting its exact value times
    // ten would give 0.6, yet 0.7 must come back. Negative digits act like zero digits: 5.55 gives
    // 5.
    const std::tuple<float, int, float> cases[] = {
        {1.239f, 2, 1.23f}, {-1.239f, 2, -1.23f}, {0.7f, 1, 0.7f},   {2.5f, 0, 2.0f},
        {-2.99f, 0, -2.0f}, {3.0f, 4, 3.0f},      {5.55f, -1, 5.0f},
    };
    for (const auto& [value, digits, expected] : cases)
        EXPECT_FLOAT_EQ(Util::Round(value, digits), expected) << value << " " << digits;
    // NaN is unequal even to itself, so it cannot go in the table above.
    EXPECT_TRUE(std::isnan(Util::Round(NAN, 2)));
}

TEST(UtilTest, stringsGivesCellTexts) {
    // Position matters: true alone is "1" but stays true inside a list, and an invalid value alone
    // is an empty text but becomes null inside one.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), ""},
        {QVariant(QString()), ""},
        {QStringLiteral("text"), "text"},
        {12, "12"},
        {qint64(-9000000000), "-9000000000"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {true, "1"},
        {QDate(2024, 3, 5), "2024-03-05"},
        // Lists and maps as compact JSON, never their type's name.
        {QVariantList{1, "a", QVariant()}, "[1,\"a\",null]"},
        {QVariantMap{{"k", QVariantList{true}}, {"n", 2.5}}, "{\"k\":[true],\"n\":2.5}"},
        {QVariant(QJsonArray{1, "b"}), "[1,\"b\"]"},
        {QVariant(QJsonObject{{"x", "y"}}), "{\"x\":\"y\"}"},
        {QVariantList{}, "[]"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Strings::getString(value), QString::fromLatin1(expected)) << expected;
    // The table cannot show this, because null and empty texts compare equal there.
    EXPECT_FALSE(Strings::getString(QVariant()).isNull());
    EXPECT_TRUE(Strings::jsonText(QStringLiteral("[1]")).isNull()) << "a text stays a text";
}

TEST(UtilTest, unpairedSurrogatesBecomeReplacementCharacters) {
    const QChar high(0xD800);
    const QChar low(0xDC00);
    const QString smile = QString::fromUtf16(u"\U0001F600");
    const QChar replacement = QChar::ReplacementCharacter;
    // Each unpaired half is replaced one for one, so the length is kept. A high half before the
    // emoji is replaced alone and the pair after it survives, while a low half followed by a high
    // one is no pair and gives two replacements.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {smile, smile},
        {QStringLiteral("a") + high + QStringLiteral("b"),
         QStringLiteral("a") + replacement + QStringLiteral("b")},
        {QString(high), QString(replacement)},
        {QString(low) + QStringLiteral("x"), QString(replacement) + QStringLiteral("x")},
        {QString(low) + QString(high), QString(replacement) + QString(replacement)},
        {QString(high) + smile, QString(replacement) + smile},
        {smile + QString(high), smile + QString(replacement)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Strings::withValidSurrogates(text), expected);
        // The check must agree with the repair: it is true exactly for the texts that the repair
        // changes.
        EXPECT_EQ(Strings::hasUnpairedSurrogate(text), text != expected);
    }
}

TEST(UtilTest, numbersListsIntegersInOrder) {
    const qint32 widths[] = {120, -1, 80};
    EXPECT_EQ(Numbers::createNSNumberArray(widths, 3), (QVariantList{120, -1, 80}));
    // The count is still 3, so the null pointer has to be noticed before any element is read.
    EXPECT_TRUE(Numbers::createNSNumberArray(nullptr, 3).isEmpty());
    EXPECT_TRUE(Numbers::createNSNumberArray(widths, 0).isEmpty());
}

TEST(UtilTest, settingsReadsUserDefaultsAsText) {
    UserDefaults& defaults = UserDefaults::standard();
    // The defaults object is shared by the whole process, so values left by other tests could
    // otherwise show up in the lookups below.
    defaults.resetForTesting();
    defaults.registerDefaults({{QStringLiteral("listenerPort"), 12345}});
    defaults.setObject(QStringLiteral("imagetheme"), QStringLiteral("Blue"));
    EXPECT_EQ(Settings::GetSettings(QStringLiteral("listenerPort")), QStringLiteral("12345"));
    EXPECT_EQ(Settings::GetSettings(QStringLiteral("imagetheme")), QStringLiteral("Blue"));
    // A key with neither a stored nor a registered value gives a null text, not an empty one.
    EXPECT_TRUE(Settings::GetSettings(QStringLiteral("nothing")).isNull());
    defaults.removeObject(QStringLiteral("imagetheme"));
    defaults.resetForTesting();
}

TEST(HttpTest, encodesReservedCharactersAndDecodesBack) {
    // Characters outside ASCII are encoded byte by byte from their UTF-8, so ü becomes %C3%BC. A
    // space becomes %20 rather than a plus sign, and the plain apostrophe stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"abc-_.~XYZ09", "abc-_.~XYZ09"},
        {":/?#[]@!$&()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%28%29%2A%2B%2C%3B%3D"},
        {"it's", "it's"},
        {"it’s", "it%E2%80%99s"},
        {"a b%", "a%20b%25"},
        {"ü", "%C3%BC"},
    };
    for (const auto& [text, encoded] : cases) {
        const QString plain = QString::fromUtf8(text);
        EXPECT_EQ(HTTP::urlEncodedString(plain), QString::fromLatin1(encoded)) << text;
        EXPECT_EQ(HTTP::urlDecodedString(HTTP::urlEncodedString(plain)), plain) << text;
    }
}

TEST(HttpTest, splitsHttpAddresses) {
    using Map = QVariantMap;
    const std::pair<const char*, Map> cases[] = {
        {"https://user:pw@host.example.com:8443/api/Bridge", Map{{"protocol", "https"},
                                                                 {"user", "user"},
                                                                 {"password", "pw"},
                                                                 {"host", "host.example.com"},
                                                                 {"port", "8443"},
                                                                 {"path", "/api/Bridge"}}},
        {"http://my-host", Map{{"protocol", "http"}, {"host", "my-host"}}},
        {"http://admin@10.0.0.1/",
         Map{{"protocol", "http"}, {"user", "admin"}, {"host", "10.0.0.1"}, {"path", "/"}}},
        {"ftp://host/file", Map{}},
        {"http://host:port/", Map{}},
        {"not a url", Map{}},
        {"", Map{}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HTTP::SplitURL(QString::fromLatin1(text)), expected) << text;
}

} // namespace

#include "UtilTest.moc"
