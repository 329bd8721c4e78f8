#include "core/bridge/MatrixResponse.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(response.Message.isNull());
    EXPECT_EQ(response.Id, "result-9");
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

    const QVariantMap first = table.Rows[0]->ToDictionary(table.Columns);
    EXPECT_EQ(first, (QVariantMap{{"Id", 12}, {"City", "Oslo"}}));
    EXPECT_EQ(first.value("Id").typeId(), QMetaType::LongLong);
    // The cell of column 8 has no column and stays invisible.
    EXPECT_EQ(first.size(), 2);

    // A null value counts as empty.
    EXPECT_FALSE(table.Rows[1]->Columns[1].Value.isValid());
    EXPECT_EQ(table.Rows[1]->ToDictionary(table.Columns), (QVariantMap{{"Id", 2.5}}));
    EXPECT_EQ(table.GetRowsForColumn("City"), (QVariantList{"Oslo", QVariant()}));
}

TEST_P(MatrixResponseTest, cellValuesKeepTheirJsonKinds) {
    MatrixResponse response;
    ASSERT_TRUE(read(response, R"({"Tables":[{"Rows":[{"Columns":[
        {"Column":1,"Value":true},{"Column":2,"Value":-7},{"Column":3,"Value":1e2},
        {"Column":4,"Value":"line\n\"q\" caf\u00e9 \ud83d\ude00 \/"},{"Column":5,"Value":[1,null,"a"]},
        {"Column":6,"Value":{"k":{"n":null}}},{"Column":7,"Value":12345678901234},{"Column":8,"Value":""}]}]}]})"));
    const QList<ResponseRowColumn>& cells = response.Tables.first()->Rows.first()->Columns;
    ASSERT_EQ(cells.size(), 8);
    EXPECT_EQ(cells[0].Value, QVariant(true));
    EXPECT_EQ(cells[1].Value, QVariant(qlonglong(-7)));
    EXPECT_EQ(cells[2].Value.toDouble(), 100.0);
    EXPECT_EQ(cells[3].Value, QVariant(QString::fromUtf8("line\n\"q\" caf\u00e9 \U0001F600 /")));
    EXPECT_EQ(cells[4].Value, QVariant(QVariantList{1, QVariant::fromValue(nullptr), "a"}));
    EXPECT_EQ(cells[5].Value, QVariant(QVariantMap{{"k", QVariantMap{{"n", QVariant::fromValue(nullptr)}}}}));
    EXPECT_EQ(cells[6].Value, QVariant(qlonglong(12345678901234)));
    EXPECT_EQ(cells[7].Value.typeId(), QMetaType::QString);
    EXPECT_TRUE(cells[7].Value.toString().isEmpty());
}

TEST_P(MatrixResponseTest, missingNumbersAndFlagsReadAsZero) {
    MatrixResponse response;
    response.Success = true;
    ASSERT_TRUE(read(response, R"({"Tables":[{"Columns":[{"Name":"A","Header":"","Length":2.5,"Order":"3"}],
                                   "Rows":[{"Columns":[{"Value":"v"}]},{}]}]})"));
    EXPECT_FALSE(response.Success);
    const ResponseTable& table = *response.Tables.first();
    EXPECT_TRUE(table.Name.isNull());
    EXPECT_EQ(table.CurrentPage, 0u);
    EXPECT_EQ(table.Columns[0].Order, 0u);
    EXPECT_EQ(table.Columns[0].Length, 0u);
    EXPECT_FALSE(table.Columns[0].Header.isNull());
    EXPECT_TRUE(table.Columns[0].Type.isNull());
    EXPECT_EQ(table.Rows[0]->Columns[0].Column, 0u);
    EXPECT_EQ(table.Rows[0]->GetColumnValue("A", table.Columns), "v");
    EXPECT_TRUE(table.Rows[1]->Columns.isEmpty());
}

TEST_P(MatrixResponseTest, readingAgainReplacesEverything) {
    MatrixResponse response;
    ASSERT_TRUE(read(response, Reply));
    ASSERT_TRUE(read(response, R"({"Success":1,"Tables":null})"));
    EXPECT_TRUE(response.Success);
    EXPECT_TRUE(response.Id.isNull());
    EXPECT_TRUE(response.Tables.isEmpty());
    ASSERT_TRUE(read(response, R"({"Success":false,"Message":"Denied"})"));
    EXPECT_EQ(response.Message, "Denied");
}

TEST_P(MatrixResponseTest, refusesPartsThatCannotBeRead) {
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
        MatrixResponse response;
        QString error;
        EXPECT_FALSE(read(response, c.json, &error));
        EXPECT_EQ(error.toStdString(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSources, MatrixResponseTest, ::testing::Values(Source::Text, Source::Parsed),
                         [](const auto& info) { return info.param == Source::Text ? "Text" : "Parsed"; });

TEST(MatrixReplyTextTest, refusesTextThatIsNoJsonObject) {
    const char* notJson[] = {
        "",
        R"({"Tables":[)",
        R"({"Success":true} trailing)",
        R"({"Success":tru})",
        R"({"Id":"a" "Message":"b"})",
        R"({"Tables":[{"Rows":[{"Columns":[{"Value":"unterminated}]}]}]})",
        R"({"Id":"bad \x escape"})",
        "{\"Id\":\"raw\ncontrol\"}",
        R"({"Tables":[{},]})",
        R"({"Tables":[{}, x]})",
        R"({"Extra":01})",
        R"({"Extra":-})",
        R"({"Extra":1.})",
        R"({"Id":"\u12"})",
    };
    for (const char* json : notJson) {
        SCOPED_TRACE(json);
        MatrixResponse response;
        QString error;
        EXPECT_FALSE(response.FromJSON(json, &error));
        EXPECT_TRUE(error.startsWith("The reply is not valid JSON (")) << error.toStdString();
    }

    MatrixResponse response;
    QString error;
    EXPECT_FALSE(response.FromJSON(R"([{"Tables":[]}])", &error));
    EXPECT_EQ(error, "The reply is not a JSON object.");
}

TEST(MatrixReplyTextTest, survivesHostileNesting) {
    const QByteArray deep = "{\"Extra\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    MatrixResponse response;
    QString error;
    EXPECT_FALSE(response.FromJSON(deep, &error));
    EXPECT_TRUE(error.contains("too deeply nested")) << error.toStdString();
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
            const QByteArray values[] = {"\"t" + QByteArray::number(r) + "\"",
                                         QByteArray::number(r * c),
                                         QByteArray::number(r / 8.0),
                                         "null",
                                         r % 2 ? "true" : "false",
                                         "[" + QByteArray::number(r) + ",\"\\u00e9\"]"};
            json += (c > 1 ? "," : "") + QByteArray(R"({"Column":)") + QByteArray::number(7 - c) +
                    R"(,"Value":)" + values[(r + c) % 6] + "}";
        }
        json += "]}";
    }
    json += "]}]}";

    MatrixResponse fromText;
    MatrixResponse fromParsed;
    ASSERT_TRUE(fromText.FromJSON(json));
    ASSERT_TRUE(fromParsed.FromDictionary(QJsonDocument::fromJson(json).object()));
    const ResponseTable& a = *fromText.Tables.first();
    const ResponseTable& b = *fromParsed.Tables.first();
    EXPECT_EQ(fromText.Id, fromParsed.Id);
    EXPECT_EQ(a.TotalPages, b.TotalPages);
    ASSERT_EQ(a.Columns.size(), b.Columns.size());
    for (qsizetype c = 0; c < a.Columns.size(); ++c) {
        EXPECT_EQ(a.Columns[c].Name, b.Columns[c].Name);
        EXPECT_EQ(a.Columns[c].Length, b.Columns[c].Length);
    }
    ASSERT_EQ(a.Rows.size(), b.Rows.size());
    for (qsizetype r = 0; r < a.Rows.size(); ++r) {
        EXPECT_EQ(a.Rows[r]->Order, b.Rows[r]->Order);
        ASSERT_EQ(a.Rows[r]->Columns.size(), b.Rows[r]->Columns.size());
        for (qsizetype c = 0; c < a.Rows[r]->Columns.size(); ++c) {
            EXPECT_EQ(a.Rows[r]->Columns[c].Column, b.Rows[r]->Columns[c].Column);
            EXPECT_EQ(a.Rows[r]->Columns[c].Value, b.Rows[r]->Columns[c].Value)
                << "row " << r << " cell " << c;
            EXPECT_EQ(a.Rows[r]->Columns[c].Value.typeId(), b.Rows[r]->Columns[c].Value.typeId());
        }
    }
}

} // namespace
