/*
 * Checks how table replies become MatrixResponse records, from JSON text and from an object Qt has
 * already parsed. The parameterized tests send the same replies down both paths and expect the
 * same fields, cells and error messages. The remaining tests concern the text: what is refused,
 * how deep it may nest, and whether its values match those Qt's own parse gives. Several of them
 * build large or odd replies and compare the resulting records, so a change to one reader must be
 * matched in the other.
 */
#include "core/bridge/MatrixResponse.h"
#include "ReplyDifference.h"
#include "core/bridge/MatrixReplyReader.h"

#include <QDebug>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// The column orders 1 and 3 leave a gap, the first row lists its cells out of order, and its last
// cell names a column 8 that is not declared. A reader that paired cells with columns by position
// would therefore give wrong values.
constexpr const char* Reply = R"({
  "Success": true, "Message": null, "Id": "result-9", "Extra": {"nested": [1, {"a": null}]},
  "Tables": [{
    "Name": "Customers", "CurrentPage": 2, "TotalPages": 5,
    "Columns": [
      {"Name": "Id", "Header": "Number", "Type": "int", "Length": 4, "Order": 1, "Hide": "N"},
      {"Name": "City", "Header": "Town", "Type": null, "Length": 40, "Order": 3, "Hide": null}
    ],
    "Rows": [
      {"Order": 0, "Columns": [{"Column": 3, "Value": "Oslo"}, {"Column": 1, "Value": 12}, {"Column": 8, "Value": "x"}]},
      {"Order": 1, "Columns": [{"Column": 1, "Value": 2.5}, {"Column": 3, "Value": null}]}
    ]
  }]
})";

// Replies are read from JSON text (the bridge client's path) and from an already parsed object.
enum class Source { Text, Parsed };

class MatrixResponseTest : public ::testing::TestWithParam<Source> {
protected:
    // Takes the path the test parameter selects. On the parsed path Qt reads the text first, so a
    // fixture must be valid JSON with an object at its top; the check on that names the faulty
    // fixture instead of leaving a puzzling failure later.
    static bool read(MatrixResponse& response, const QByteArray& json, QString* error = nullptr) {
        if (GetParam() == Source::Text)
            return response.FromJSON(json, error);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        EXPECT_TRUE(document.isObject()) << "fixture is no JSON object: " << json.toStdString();
        return response.FromDictionary(document.object(), error);
    }
};

TEST_P(MatrixResponseTest, readsReplyFieldsTablesAndColumns) {
    MatrixResponse response;
    QString error;
    ASSERT_TRUE(read(response, Reply, &error)) << error.toStdString();

    EXPECT_TRUE(response.Success);
    // A JSON null must give a null string, not just an empty one. The same holds for Type and Hide
    // below.
    EXPECT_TRUE(response.Message.isNull());
    EXPECT_EQ(response.Id, "result-9");
    // These are the reply's own rows, which this fixture does not have; the two rows it does have
    // belong to the table.
    EXPECT_TRUE(response.Rows.isEmpty());
    ASSERT_EQ(response.Tables.size(), 1);
    const ResponseTable& table = *response.Tables.first();
    EXPECT_EQ(table.Name, "Customers");
    EXPECT_EQ(table.CurrentPage, 2u);
    EXPECT_EQ(table.TotalPages, 5u);
    ASSERT_EQ(table.Columns.size(), 2);
    EXPECT_EQ(table.Columns[0].Header, "Number");
    EXPECT_EQ(table.Columns[0].Length, 4u);
    EXPECT_EQ(table.Columns[0].Hide, "N");
    EXPECT_EQ(table.Columns[1].Order, 3u);
    EXPECT_TRUE(table.Columns[1].Type.isNull());
    EXPECT_TRUE(table.Columns[1].Hide.isNull());
    ASSERT_EQ(table.Rows.size(), 2);
    EXPECT_EQ(table.Rows[1]->Order, 1u);
    EXPECT_EQ(table.Rows[0]->Columns.size(), 3);
}

TEST_P(MatrixResponseTest, cellsMapByColumnOrderNotPosition) {
    MatrixResponse response;
    ASSERT_TRUE(read(response, Reply));
    const ResponseTable& table = *response.Tables.first();

    // The lookup goes from a cell's Column to the column with the same Order. Column 3 leads to
    // City and gives Oslo, and column 1 leads to Id and gives 12, although the cells stand the
    // other way round.
    const QVariantMap first = table.Rows[0]->ToDictionary(table.Columns);
    EXPECT_EQ(first, (QVariantMap{{"Id", 12}, {"City", "Oslo"}}));
    // QVariant treats numbers of different integer types as equal, so the comparison with an int
    // above does not settle the kind. Whole numbers must arrive as 64-bit values.
    EXPECT_EQ(first.value("Id").typeId(), QMetaType::LongLong);
    // The cell of column 8 has no column and stays invisible.
    EXPECT_EQ(first.size(), 2);

    // A null value counts as empty.
    EXPECT_FALSE(table.Rows[1]->Columns[1].Value.isValid());
    // The two views treat an empty cell differently. The row's map leaves City out, while the
    // column's list keeps an invalid value in its place, so that list index and row index still
    // match.
    EXPECT_EQ(table.Rows[1]->ToDictionary(table.Columns), (QVariantMap{{"Id", 2.5}}));
    EXPECT_EQ(table.GetRowsForColumn("City"), (QVariantList{"Oslo", QVariant()}));
}

TEST_P(MatrixResponseTest, cellValuesKeepTheirJsonKinds) {
    MatrixResponse response;
    // One cell for each JSON kind. The raw string passes the backslashes on unchanged, so the JSON
    // reader has to decode the escapes, including the surrogate pair that forms one character.
    ASSERT_TRUE(read(response, R"({"Tables":[{"Rows":[{"Columns":[
        {"Column":1,"Value":true},{"Column":2,"Value":-7},{"Column":3,"Value":1e2},
        {"Column":4,"Value":"line\n\"q\" caf\u00e9 \ud83d\ude00 \/"},{"Column":5,"Value":[1,null,"a"]},
        {"Column":6,"Value":{"k":{"n":null}}},{"Column":7,"Value":12345678901234},{"Column":8,"Value":""}]}]}]})"));
    const ResponseCells& cells = response.Tables.first()->Rows.first()->Columns;
    ASSERT_EQ(cells.size(), 8);
    EXPECT_EQ(cells[0].Value, QVariant(true));
    EXPECT_EQ(cells[1].Value, QVariant(qlonglong(-7)));
    // Compared as a double because this test is about the value only; the kind that an exponent
    // gives is checked in the number tests below.
    EXPECT_EQ(cells[2].Value.toDouble(), 100.0);
    EXPECT_EQ(cells[3].Value, QVariant(QString::fromUtf8("line\n\"q\" caf\u00e9 \U0001F600 /")));
    // Inside a list or a map a null stays as a null pointer value, so it keeps its position or
    // key. Only a null that is the whole cell becomes an invalid QVariant.
    EXPECT_EQ(cells[4].Value, QVariant(QVariantList{1, QVariant::fromValue(nullptr), "a"}));
    EXPECT_EQ(cells[5].Value, QVariant(QVariantMap{{"k", QVariantMap{{"n", QVariant::fromValue(nullptr)}}}}));
    // Too large for 32 bits, so a reader that went through int would lose digits.
    EXPECT_EQ(cells[6].Value, QVariant(qlonglong(12345678901234)));
    // Empty text is still text. It must not turn into the invalid value that stands for null.
    EXPECT_EQ(cells[7].Value.typeId(), QMetaType::QString);
    EXPECT_TRUE(cells[7].Value.toString().isEmpty());
}

// Cells keep their column in 32 bits; larger ones are kept aside and must read back the same.
TEST_P(MatrixResponseTest, columnNumbersBeyond32BitsAreKept) {
    MatrixResponse response;
    // Cut to 32 bits, 4294967296 (2^32) and 1099511627776 (2^40) would both become 0 and could not
    // be told apart. 4294967295 is the largest number that still fits, so it tests the border
    // between the two ways of keeping a column.
    ASSERT_TRUE(read(response, R"({"Tables":[{"Columns":[{"Name":"Wide","Order":1099511627776},
        {"Name":"Edge","Order":4294967295}],"Rows":[{"Columns":[{"Column":4294967296,"Value":"none"},
        {"Column":1099511627776,"Value":"wide"},{"Column":4294967295,"Value":"edge"}]}]}]})"));
    const ResponseTable& table = *response.Tables.first();
    const ResponseCells& cells = table.Rows[0]->Columns;
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].Column, 4294967296u);
    EXPECT_EQ(cells[1].Column, 1099511627776u);
    EXPECT_EQ(cells[2].Column, 4294967295u);
    // The cell with column 4294967296 matches no declared column and drops out, while both others
    // find theirs by the full number.
    EXPECT_EQ(table.Rows[0]->ToDictionary(table.Columns), (QVariantMap{{"Wide", "wide"}, {"Edge", "edge"}}));
}

TEST_P(MatrixResponseTest, missingNumbersAndFlagsReadAsZero) {
    MatrixResponse response;
    // Set beforehand so that the check below shows that a missing Success is written as false, not
    // left as it was.
    response.Success = true;
    ASSERT_TRUE(read(response, R"({"Tables":[{"Columns":[{"Name":"A","Header":"","Length":2.5,"Order":"3"}],
                                   "Rows":[{"Columns":[{"Value":"v"}]},{}]}]})"));
    EXPECT_FALSE(response.Success);
    // Text and fractions do not count as whole numbers here: an Order of "3" and a Length of 2.5
    // both read as 0, as do keys that are absent. An absent text is null, whereas the empty Header
    // that was sent stays non-null.
    const ResponseTable& table = *response.Tables.first();
    EXPECT_TRUE(table.Name.isNull());
    EXPECT_EQ(table.CurrentPage, 0u);
    EXPECT_EQ(table.Columns[0].Order, 0u);
    EXPECT_EQ(table.Columns[0].Length, 0u);
    EXPECT_FALSE(table.Columns[0].Header.isNull());
    EXPECT_TRUE(table.Columns[0].Type.isNull());
    EXPECT_EQ(table.Rows[0]->Columns[0].Column, 0u);
    // The missing cell column and the unreadable column order are both 0, so they match each other
    // and the lookup finds the value.
    EXPECT_EQ(table.Rows[0]->GetColumnValue("A", table.Columns), "v");
    EXPECT_TRUE(table.Rows[1]->Columns.isEmpty());
}

TEST_P(MatrixResponseTest, readingAgainReplacesEverything) {
    MatrixResponse response;
    ASSERT_TRUE(read(response, Reply));
    // The same response object is read again. A Success of 1 counts as true, a null Tables counts
    // as an empty list, and the Id and table of the first reply must be gone.
    ASSERT_TRUE(read(response, R"({"Success":1,"Tables":null})"));
    EXPECT_TRUE(response.Success);
    EXPECT_TRUE(response.Id.isNull());
    EXPECT_TRUE(response.Tables.isEmpty());
    ASSERT_TRUE(read(response, R"({"Success":false,"Message":"Denied"})"));
    EXPECT_EQ(response.Message, "Denied");
}

TEST_P(MatrixResponseTest, refusesPartsThatCannotBeRead) {
    // Each message gives the path to the faulty part from the inside out, with indexes counted
    // from 0. In the second case the empty table at index 0 is accepted, so the message must name
    // index 1.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"Tables":"none"})", "The \"Tables\" of the reply is not a list."},
        {R"({"Tables":[{}, 4]})", "The table at index 1 of the reply is not an object."},
        {R"({"Tables":[{"Columns":{}}]})",
         "The \"Columns\" of the table at index 0 of the reply is not a list."},
        {R"({"Tables":[{"Columns":["Id"]}]})",
         "The column at index 0 of the table at index 0 of the reply is not an object."},
        {R"({"Tables":[{"Rows":3}]})", "The \"Rows\" of the table at index 0 of the reply is not a list."},
        {R"({"Tables":[{"Rows":[{},[]]}]})",
         "The row at index 1 of the table at index 0 of the reply is not an object."},
        {R"({"Tables":[{"Rows":[{"Columns":"a"}]}]})",
         "The \"Columns\" of the row at index 0 of the table at index 0 of the reply is not a list."},
        {R"({"Tables":[{"Rows":[{"Columns":[{},null]}]}]})",
         "The cell at index 1 of the row at index 0 of the table at index 0 of the reply is not an object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new response and error for each case, so that a message left by the case before cannot
        // pass for this one.
        MatrixResponse response;
        QString error;
        EXPECT_FALSE(read(response, c.json, &error));
        EXPECT_EQ(error.toStdString(), c.message);
    }
}

// The generated names end each test's name with Text or Parsed, so a failure shows which path
// broke.
INSTANTIATE_TEST_SUITE_P(BothSources, MatrixResponseTest, ::testing::Values(Source::Text, Source::Parsed),
                         [](const auto& info) { return info.param == Source::Text ? "Text" : "Parsed"; });

// Only the text path is used, since these texts give no object to hand to the other one.
TEST(MatrixReplyTextTest, refusesTextThatIsNoJsonObject) {
    // Each text breaks the grammar or the encoding in one place. Among them, an array followed by
    // a stray letter must be reported as invalid JSON, not as a reply of the wrong shape, and a
    // byte order mark is refused once a space precedes it. In the last text, byte C3 announces a
    // two-byte character but 28 cannot continue one.
    const char* notJson[] = {
        "",
        R"({"Tables":[)",
        R"({"Success":true} trailing)",
        R"({"Success":tru})",
        R"({"Id":"a" "Message":"b"})",
        R"({"Tables":[{"Rows":[{"Columns":[{"Value":"unterminated}]}]}]})",
        R"({"Tables":[{},]})",
        R"({"Tables":[{}, x]})",
        R"({"Extra":01})",
        R"({"Extra":-})",
        R"({"Id":"\u12"})",
        "[]x",
        " \xEF\xBB\xBF{}",
        "{\"Id\":\"\xC3\x28\"}",
    };
    for (const char* json : notJson) {
        SCOPED_TRACE(json);
        MatrixResponse response;
        QString error;
        EXPECT_FALSE(response.FromJSON(json, &error));
        EXPECT_TRUE(error.startsWith("The reply is not valid JSON (")) << error.toStdString();
        EXPECT_TRUE(error.contains(" at offset ")) << error.toStdString();
    }

    MatrixResponse response;
    QString error;
    // Valid JSON with the wrong top level gets its own message, without an offset, because there
    // is no faulty position to point at.
    EXPECT_FALSE(response.FromJSON(R"([{"Tables":[]}])", &error));
    EXPECT_EQ(error, "The reply is not a JSON object.");
    // For a bare string only the presence of a message is required, not its wording.
    EXPECT_FALSE(response.FromJSON("\"text\"", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MatrixReplyTextTest, survivesHostileNesting) {
    // 100000 lists inside one another, under a key outside the tables. Reading that recursed once
    // per level without a limit could exhaust the stack, so the depth must be bounded for values
    // that end up in no cell as well.
    const QByteArray deep = "{\"Extra\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    MatrixResponse response;
    QString error;
    EXPECT_FALSE(response.FromJSON(deep, &error));
    EXPECT_TRUE(error.contains("too deeply nested")) << error.toStdString();
}

// A single reply's reading, as the bridge client does it: Qt's parse, then the generic mapping. Its first
// row; nothing when Qt refuses the text.
std::optional<QVariant> singleReplyValue(const QByteArray& text) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // An empty optional means that Qt refused the text. It has to stay distinct from a value that
    // was read and is null.
    if (parseError.error != QJsonParseError::NoError)
        return std::nullopt;
    return SingleResponse().FromDictionary(document.object())->Rows.value(0);
}

// One text holds the value both as a single reply's row and as a table reply's cell; both readings must
// agree on the value and its kind, and refuse the same texts. Numbers a double cannot hold are the table
// reply's own (numbersADoubleCannotHoldAreKeptAsWritten).
TEST(MatrixReplyTextTest, cellsReadAsSingleRepliesReadThem) {
    // The value is inserted into the reply as raw JSON, so it may be malformed on purpose. The
    // prefix goes in front of the whole reply, which is where a byte order mark would stand.
    struct Case {
        const char* name;
        const char* value;
        const char* prefix = "";
    } cases[] = {
        {"whole double", "1.0"},
        {"exponent", "1e2"},
        {"whole near the 64-bit limit", "9.21e18"},
        {"whole beyond the 64-bit limit", "9.3e18"},
        {"fraction", "2.5"},
        {"smallest double", "5e-324"},
        {"trailing point", "1."},
        {"point and exponent", "1.e3"},
        {"leading point", "-.5"},
        {"unknown escape", R"("bad \x escape")"},
        {"raw control characters", "\"raw\ncontrol\t\x01\""},
        {"short unicode escape", R"("\u12")"},
        {"escaped nested keys", R"({"\u0041AAAAAAAAAAAAAAA":{"\u0042BBBBBBBBBBBBBBB":1}})"},
        {"repeated key", R"({"k":1,"\u006b":2})"},
        {"repeated key beyond U+FFFF, raw and escaped, beside U+E000",
         "{\"\\ue000\":0,\"\xF0\x9F\x98\x80\":1,\"\\ud83d\\ude00\":2,\"\\ud83d\\ude00\":3}"},
        {"repeated key beyond U+FFFF, raw and escaped, beside U+FFFF",
         "{\"\\uffff\":0,\"\xF0\x9F\x98\x80\":1,\"\\ud83d\\ude00\":2,\"\\ud83d\\ude00\":3}"},
        {"keys that differ by a byte order mark", "{\"\xEF\xBB\xBF"
                                                  "A\":2,\"A\":1}"},
        {"byte order mark before plain text", "\"\xEF\xBB\xBF"
                                              "A\""},
        {"byte order mark before an escape", "\"\xEF\xBB\xBF\\u0041\""},
        {"escapes", R"("line\n\"q\" caf\u00e9 \ud83d\ude00 \/")"},
        {"escaped nul", R"("a\u0000b")"},
        {"empty text", R"("")"},
        {"plain text beyond ASCII", "\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\""},
        {"escape after text beyond ASCII", "\"caf\xC3\xA9\\n\""},
        {"lone surrogate", R"("\ud800")"},
        {"nested nulls", R"([1,null,{"n":null,"e":[]}])"},
        {"null", "null"},
        {"flag", "false"},
        {"byte order mark", "7", "\xEF\xBB\xBF"},
        {"byte order mark after a space", "7", " \xEF\xBB\xBF"},
        {"invalid UTF-8", "\"\xC3\x28\""},
        {"overlong UTF-8", "\"\xC0\xAF\""},
        {"surrogate in UTF-8", "\"\xED\xA0\x80\""},
        {"UTF-8 beyond U+10FFFF", "\"\xF4\x90\x80\x80\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the value 2.5 the text is
        // {"Rows":[2.5],"Tables":[{"Rows":[{"Columns":[{"Column":1,"Value":2.5}]}]}]}. Since both
        // readings come from one text, a malformed value must make both fail.
        const QByteArray text = QByteArray(c.prefix) + R"({"Rows":[)" + c.value +
                                R"(],"Tables":[{"Rows":[{"Columns":[{"Column":1,"Value":)" + c.value +
                                "}]}]}]}";
        const std::optional<QVariant> single = singleReplyValue(text);
        // With and without spare room after the text, which spares the reader a copy; and with room only
        // before it, left by bytes removed from its start, which is no room to read past the end.
        QByteArray roomy = text;
        roomy.reserve(text.size() + 100);
        QByteArray shifted;
        // The 64 spaces and the text fill all but one of the reserved bytes. Removing the spaces
        // from the front can then leave the free room before the text and almost none behind it.
        shifted.reserve(text.size() + 65);
        shifted.append(QByteArray(64, ' ')).append(text).remove(0, 64);
        // The first layout borrows the bytes of text without copying them, so text must stay alive
        // and unchanged while the loop runs.
        for (const QByteArray& data :
             {QByteArray::fromRawData(text.constData(), text.size()), roomy, shifted}) {
            MatrixResponse response;
            QString error;
            const bool read = response.FromJSON(data, &error);
            // When Qt refuses the text, the table reader must refuse it too and say why. The
            // wording is left open here, and the loop goes on to the next memory layout.
            if (!single) {
                EXPECT_FALSE(read);
                EXPECT_FALSE(error.isEmpty());
                continue;
            }
            ASSERT_TRUE(read) << error.toStdString();
            const QVariant cell = response.Tables.first()->Rows.first()->Columns.first().Value;
            // A null cell holds no value at all.
            const QVariant expected = single->typeId() == QMetaType::Nullptr ? QVariant() : *single;
            // Plain equality of QVariants would accept a whole number 1 for a double 1.0 and so
            // miss a difference in kind.
            EXPECT_TRUE(sameValue(cell, expected)) << "table: " << QDebug::toString(cell).toStdString()
                                                   << " single: " << QDebug::toString(expected).toStdString();
        }
    }
}

TEST(MatrixReplyTextTest, keysInAnyOrderAndEscapedKeysAreRead) {
    MatrixResponse response;
    ASSERT_TRUE(response.FromJSON(R"({"Tables":[{"Rows":[{"Columns":[{"Value":"v","Column":2}],"Order":4}],
        "Columns":[{"Order":2,"\u004eame":"B"}]}],"Success":true})"));
    const ResponseTable& table = *response.Tables.first();
    EXPECT_EQ(table.Rows[0]->Order, 4u);
    EXPECT_EQ(table.Rows[0]->GetColumnValue("B", table.Columns), "v");
    EXPECT_TRUE(response.Success);
}

// Both readers must build the same records from the same reply.
// The reply's text read straight into records gives what reading Qt's parse of it gives.
void expectReadersAgree(const QByteArray& json, qsizetype rows) {
    // The reply needs at least one table, because the row count is taken from the first.
    MatrixResponse fromText;
    MatrixResponse fromParsed;
    ASSERT_TRUE(fromText.FromJSON(json));
    ASSERT_TRUE(fromParsed.FromDictionary(QJsonDocument::fromJson(json).object()));
    // An empty text means no difference. Comparing the text itself makes a failure print what
    // differs.
    EXPECT_EQ(replyDifference(fromText, fromParsed).toStdString(), "");
    // Two readers that both dropped the rows would still agree, so the count is checked against
    // what the caller wrote.
    EXPECT_EQ(fromText.Tables.first()->Rows.size(), rows);
}

TEST(MatrixReplyTextTest, repeatedCellKeysReadAsTheParsedReplyReadsThem) {
    // Of repeated keys the last decides, whatever the kinds of the two values.
    const QByteArray values[] = {"1", "2.5", R"("a")", R"("caf\u00e9")", "null", "true", "[1]", R"({"k":1})"};
    QByteArray json = R"({"Tables":[{"Rows":[)";
    bool firstRow = true;
    for (const QByteArray& before : values) {
        for (const QByteArray& after : values) {
            // Column is repeated as well, first 1 and then 2, with the values in between. The cell
            // must end up in column 2.
            json += (firstRow ? "" : ",") + QByteArray(R"({"Columns":[{"Column":1,"Value":)") + before +
                    R"(,"Value":)" + after + R"(,"Column":2}]})";
            firstRow = false;
        }
    }
    json += "]}]}";
    expectReadersAgree(json, 64);
}

TEST(MatrixReplyTextTest, textAndParsedReadersAgree) {
    QByteArray json =
        R"({"Success":true,"Id":"x","Tables":[{"Name":"T","CurrentPage":1,"TotalPages":9,"Columns":[)";
    for (int c = 1; c <= 6; ++c)
        json += (c > 1 ? "," : "") + QByteArray(R"({"Name":"C)") + QByteArray::number(c) + R"(","Order":)" +
                QByteArray::number(c) + R"(,"Length":)" + QByteArray::number(c * 10) + "}";
    json += R"(],"Rows":[)";
    for (int r = 0; r < 200; ++r) {
        json += (r ? "," : "") + QByteArray(R"({"Order":)") + QByteArray::number(r) + R"(,"Columns":[)";
        for (int c = 1; c <= 6; ++c) {
            // Six kinds of value: text, whole number, fraction, null, flag and a list with an
            // escape. Dividing by 8 gives at most three decimals, up to 24.875 for row 199, so the
            // default number format writes each fraction in full.
            const QByteArray values[] = {"\"t" + QByteArray::number(r) + "\"",
                                         QByteArray::number(r * c),
                                         QByteArray::number(r / 8.0),
                                         "null",
                                         r % 2 ? "true" : "false",
                                         "[" + QByteArray::number(r) + ",\"\\u00e9\"]"};
            // Cells run from column 6 down to 1, against the order of the columns. The index (r +
            // c) % 6 shifts the kinds by one in each row: the first cell holds a whole number in
            // row 0 and a fraction in row 1, so every column meets all six kinds.
            json += (c > 1 ? "," : "") + QByteArray(R"({"Column":)") + QByteArray::number(7 - c) +
                    R"(,"Value":)" + values[(r + c) % 6] + "}";
        }
        json += "]}";
    }
    json += "]}]}";
    expectReadersAgree(json, 200);
}

// A value Qt reads but JSON's grammar does not costs about its own cell, not a second reading of the whole
// reply by Qt: the reply stays on the direct path, and reads as Qt reads it.
TEST(MatrixReplyTextTest, oddValuesAreReadWhereTheyStand) {
    struct Case {
        const char* name;
        // A QByteArray, not a C string, because one value contains a zero byte. Its length of 7 is
        // given explicitly, since the text would otherwise end at that byte.
        QByteArray value;
    } cases[] = {
        {"raw tab in text", "\"a\tb\""},
        {"raw control characters in text", QByteArray("\"a\x01\x1f\0b\"", 7)},
        {"lone surrogate", R"("\ud800 \udc00")"},
        {"unknown escape", R"("\x\'")"},
        {"trailing point", "1."},
        {"leading point", "-.5"},
        {"map whose keys repeat", "{\"\\ue000\":0,\"\xF0\x9F\x98\x80\":1,\"\\ud83d\\ude00\":2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray json = R"({"Success":true,"Tables":[{"Columns":[{"Name":"A","Order":1}],"Rows":[)";
        for (int r = 0; r < 3; ++r) {
            // Only the middle row holds the odd value. The plain cell before it, the number beside
            // it and the row after it show that reading resumes at the right place.
            json += (r ? "," : "") + QByteArray(R"({"Order":)") + QByteArray::number(r) +
                    R"(,"Columns":[{"Column":1,"Value":)" + (r == 1 ? c.value : QByteArray("\"plain\"")) +
                    R"(},{"Column":2,"Value":)" + QByteArray::number(r) + "}]}";
        }
        json += "]}]}";
        MatrixResponse direct;
        // Calls the direct reader itself, so that its result shows whether that path managed the
        // whole reply.
        EXPECT_TRUE(MatrixReplyReader::readDirect(json, &direct));
        MatrixResponse parsed;
        ASSERT_TRUE(parsed.FromDictionary(QJsonDocument::fromJson(json).object()));
        EXPECT_EQ(replyDifference(direct, parsed).toStdString(), "");
    }
}

// A number that a double would show as another number is kept as the bridge wrote it, as text, on the
// direct path and wherever it stands; every other number reads as before.
TEST(MatrixReplyTextTest, numbersADoubleCannotHoldAreKeptAsWritten) {
    // Each of these must come back letter for letter. 1e400 is beyond the largest double, 2e-324
    // would round to zero, -0 would lose its sign as a whole number, and 1.00000000000000000001
    // would become 1. 9223372036854775808 is one more than a signed 64-bit number can hold.
    const char* const written[] = {
        "1e400",
        "-1e400",
        "1e-400",
        "2e-324",
        "1e99999999999999999999999",
        "-0",
        "-0.0",
        "-0e7",
        "18446744073709551616",
        "18446744073709551615",
        "9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "-123456789012345678901234567890",
        "12345678901234567345368547758e2",
        "0.00000000000000000000012345678901234567890123",
        "-0.01234567890123456789012567890",
        "1.00000000000000000001",
    };
    // These stay numbers. Whole ones become 64-bit integers however they are written, so 1.0 gives
    // 1 and 1e2 gives 100, while 9.3e18 is past the 64-bit limit and stays a double. The smallest
    // 64-bit number comes from numeric_limits because C++ cannot write it as one literal.
    const struct {
        const char* written;
        QVariant value;
    } numbers[] = {
        {"0.1", 0.1},
        {"42", qlonglong(42)},
        {"1.5", 1.5},
        {"0", qlonglong(0)},
        {"0.0", qlonglong(0)},
        {"1.0", qlonglong(1)},
        {"1e2", qlonglong(100)},
        {"-9223372036854775808", qlonglong(std::numeric_limits<qint64>::min())},
        {"9.3e18", 9.3e18},
        {"5e-324", 5e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0.30000000000000004", 0.30000000000000004},
        {"123456789012345.6", 123456789012345.6},
    };
    // The order matters: the 18 texts kept as written come first and the ordinary numbers follow,
    // so row 18 belongs to numbers[0]. The checks below rely on that to choose the expected value.
    QList<QByteArray> values;
    for (const char* text : written)
        values.append(text);
    for (const auto& number : numbers)
        values.append(number.written);
    // Extreme numbers also stand where no text can be kept: in the flag, the page numbers, each
    // row's Order and an unknown key. None of them may push the reply off the direct path.
    QByteArray json = R"({"Success":1e400,"Id":"x","Tables":[{"CurrentPage":1e400,"TotalPages":-0,"Rows":[)";
    for (qsizetype r = 0; r < values.size(); ++r)
        json += (r ? "," : "") +
                QByteArray(R"({"Order":18446744073709551616,"Columns":[{"Column":1,"Value":)") +
                values.at(r) + R"(,"Other":1e-400}]})";
    json += "]}]}";

    MatrixResponse response;
    ASSERT_TRUE(MatrixReplyReader::readDirect(json, &response));
    EXPECT_TRUE(response.Success); // a number that is not zero
    const ResponseTable& table = *response.Tables.first();
    // An unsigned field has no way to keep the written text, so a number it cannot hold reads as
    // 0. The row orders of 18446744073709551616 below do the same.
    EXPECT_EQ(table.CurrentPage, 0u);
    EXPECT_EQ(table.TotalPages, 0u);
    ASSERT_EQ(table.Rows.size(), values.size());
    for (qsizetype r = 0; r < values.size(); ++r) {
        SCOPED_TRACE(values.at(r).toStdString());
        const QVariant cell = table.Rows.at(r)->Columns.first().Value;
        EXPECT_EQ(table.Rows.at(r)->Order, 0u);
        // Ordinary numbers are checked for their kind too, so 1.0 must be the integer 1 and 42
        // must not come back as text.
        if (r < qsizetype(std::size(written)))
            EXPECT_TRUE(sameValue(cell, QString::fromLatin1(values.at(r))))
                << QDebug::toString(cell).toStdString();
        else
            EXPECT_TRUE(sameValue(cell, numbers[r - qsizetype(std::size(written))].value))
                << QDebug::toString(cell).toStdString();
    }

    // Inside a list or a map held in a cell, a number Qt refuses is kept as written too; others read as Qt
    // reads them.
    MatrixResponse nested;
    QString error;
    ASSERT_TRUE(nested.FromJSON(
        R"({"Success":true,"Tables":[{"Rows":[{"Columns":[{"Column":1,"Value":[1e400,{"a":-1e-400,"b":2}]}]}]}]})",
        &error))
        << error.toStdString();
    EXPECT_TRUE(sameValue(nested.Tables.first()->Rows.first()->Columns.first().Value,
                          QVariantList{QStringLiteral("1e400"),
                                       QVariantMap{{"a", QStringLiteral("-1e-400")}, {"b", qlonglong(2)}}}));

    // A zero, however written, is no success.
    MatrixResponse zero;
    // In a cell -0.0 is kept as text, but the flag has to go by the numeric value.
    ASSERT_TRUE(zero.FromJSON(R"({"Success":-0.0,"Tables":[]})"));
    EXPECT_FALSE(zero.Success);
}

} // namespace
