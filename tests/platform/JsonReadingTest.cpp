#include "platform/net/JsonReading.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Numbers a double would show as another number: each comes back as the text the peer wrote, wherever it
// stands; others read as Qt reads them.
TEST(JsonReadingTest, numbersADoubleCannotHoldAreReadAsWrittenWhereverTheyStand) {
    const char* const written[] = {"1e400",
                                   "-1e400",
                                   "1e-400",
                                   "-0",
                                   "-0.0",
                                   "18446744073709551616",
                                   "123456789012345678901234567890",
                                   "1.00000000000000000001"};
    for (const char* number : written) {
        SCOPED_TRACE(number);
        const QByteArray n(number);
        const QByteArray text =
            "{\"Value\":" + n + ",\"Rows\":[" + n + ",{\"In\":[[" + n + "]]}],\"Last\":" + n + "}";
        QJsonParseError error;
        const QJsonObject read = JsonReading::document(text, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonValue asWritten(QString::fromLatin1(n));
        EXPECT_EQ(read.value("Value"), asWritten);
        EXPECT_EQ(read.value("Rows").toArray().at(0), asWritten);
        EXPECT_EQ(read.value("Rows").toArray().at(1).toObject().value("In").toArray().at(0).toArray().at(0),
                  asWritten);
        EXPECT_EQ(read.value("Last"), asWritten);
    }

    // Ordinary numbers, numbers inside strings and keys, and text Qt itself refuses are Qt's to read.
    const QByteArray ordinary =
        R"({"a":0.1,"b":42,"c":-9223372036854775808,"d":1.5e300,"1e400":"x\"1e400\\","e\\":[-1e2,0]})";
    QJsonParseError error;
    EXPECT_EQ(JsonReading::document(ordinary, &error), QJsonDocument::fromJson(ordinary));
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(JsonReading::document(R"({"a":"1e400)", &error), QJsonDocument());
    EXPECT_EQ(error.error, QJsonParseError::UnterminatedString);
}

// A refusal for another reason names the place in the text as received, not in the text with quotes added.
TEST(JsonReadingTest, aRefusalNamesTheOffsetInTheTextAsReceived) {
    QJsonParseError ours;
    EXPECT_TRUE(JsonReading::document(R"([1e400, -0, 2e400 }])", &ours).isNull());
    QJsonParseError qts;
    QJsonDocument::fromJson(R"([12345, 10, 12345 }])", &qts);
    EXPECT_EQ(ours.error, qts.error);
    EXPECT_EQ(ours.offset, qts.offset);
}

// Qt's reading first: only a number Qt refuses sends the text to the reading above.
TEST(JsonReadingTest, documentRefusingNoNumberLeavesWhatQtReadsAlone) {
    const QByteArray big = R"([18446744073709551616])";
    EXPECT_EQ(JsonReading::documentRefusingNoNumber(big, nullptr), QJsonDocument::fromJson(big));
    QJsonParseError error;
    EXPECT_EQ(JsonReading::documentRefusingNoNumber(R"([18446744073709551616, 1e400])", &error).array(),
              (QJsonArray{"18446744073709551616", "1e400"}));
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}

// Qt refuses a document that is one string or number; that is still JSON, and a refusal should say so.
TEST(JsonReadingTest, aLoneValueIsToldFromTextThatIsNotJson) {
    const struct {
        QByteArray text;
        bool scalar;
    } cases[] = {
        {R"("hello")", true}, {" 12 ", true}, {"1e400", true},     {"true", true},   {"null", true},
        {"{}", false},        {"[1]", false}, {"", false},         {"hello", false}, {R"("a" "b")", false},
        {"1,2", false},       {"]1[", false}, {R"("open)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(JsonReading::isScalar(c.text), c.scalar);
    }
}

} // namespace
