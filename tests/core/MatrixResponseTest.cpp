#include "core/bridge/MatrixResponse.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Reply = R"({
  "Success": true, "Message": null, "Id": "result-9", "Extra": 1,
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

TEST(MatrixResponseTest, readsReplyFieldsTablesAndColumns) {
    MatrixResponse response;
    QString error;
    ASSERT_TRUE(response.FromJSON(Reply, &error)) << error.toStdString();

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

TEST(MatrixResponseTest, cellsMapByColumnOrderNotPosition) {
    MatrixResponse response;
    ASSERT_TRUE(response.FromJSON(Reply));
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

TEST(MatrixResponseTest, missingNumbersAndFlagsReadAsZero) {
    MatrixResponse response;
    response.Success = true;
    ASSERT_TRUE(response.FromJSON(
        R"({"Tables":[{"Columns":[{"Name":"A","Header":""}],"Rows":[{"Columns":[{"Value":"v"}]},{}]}]})"));
    EXPECT_FALSE(response.Success);
    const ResponseTable& table = *response.Tables.first();
    EXPECT_TRUE(table.Name.isNull());
    EXPECT_EQ(table.CurrentPage, 0u);
    EXPECT_EQ(table.Columns[0].Order, 0u);
    EXPECT_FALSE(table.Columns[0].Header.isNull());
    EXPECT_TRUE(table.Columns[0].Type.isNull());
    EXPECT_EQ(table.Rows[0]->Columns[0].Column, 0u);
    EXPECT_EQ(table.Rows[0]->GetColumnValue("A", table.Columns), "v");
    EXPECT_TRUE(table.Rows[1]->Columns.isEmpty());
}

TEST(MatrixResponseTest, readingAgainReplacesTables) {
    MatrixResponse response;
    ASSERT_TRUE(response.FromJSON(Reply));
    ASSERT_TRUE(response.FromJSON(R"({"Success":true,"Tables":null})"));
    EXPECT_TRUE(response.Tables.isEmpty());
    ASSERT_TRUE(response.FromJSON(R"({"Success":false,"Message":"Denied"})"));
    EXPECT_EQ(response.Message, "Denied");
}

TEST(MatrixResponseTest, refusesWhatCannotBeRead) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"Tables":"none"})", "\"Tables\" of the reply is not a list"},
        {R"({"Tables":[{}, 4]})", "table at index 1 is not an object"},
        {R"({"Tables":[{"Columns":{}}]})", "\"Columns\" of the table at index 0 is not a list"},
        {R"({"Tables":[{"Columns":["Id"]}]})", "column at index 0 of the table at index 0 is not an object"},
        {R"({"Tables":[{"Rows":3}]})", "\"Rows\" of the table at index 0 is not a list"},
        {R"({"Tables":[{"Rows":[{},[]]}]})", "row at index 1 of the table at index 0 is not an object"},
        {R"({"Tables":[{"Rows":[{"Columns":"a"}]}]})", "\"Columns\" of the row at index 0"},
        {R"({"Tables":[{"Rows":[{"Columns":[{},null]}]}]})", "cell at index 1 of the row at index 0"},
        {R"({"Tables":[)", "not valid JSON"},
        {R"([{"Tables":[]}])", "not a JSON object"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        MatrixResponse response;
        QString error;
        EXPECT_FALSE(response.FromJSON(c.json, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}

} // namespace
