#include "JsonTestHelpers.h"
#include "MappingRecords.h"

#include "core/bridge/FilterExtended.h"
#include "core/bridge/MatrixRequest.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"

#include <QJsonArray>
#include <QPointF>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class BridgeBodyTest : public ::testing::Test {
protected:
    // Operators are translated through a process-wide table, so a table set by one test must not
    // reach the next.
    void TearDown() override { LocalizedStrings::setTableForTesting({}); }

    // One column and one row. The column has to be in the table before SetColumnValue is called,
    // as the name is resolved against that list. In JSON the cell then refers to its column by
    // Order (1), not by the name Id.
    static ResponseTablePtr smallTable() {
        auto table = std::make_shared<ResponseTable>();
        ResponseColumn column;
        column.Name = QStringLiteral("Id");
        column.Order = 1;
        table->Columns.append(column);
        auto row = std::make_shared<ResponseRow>();
        row->Order = 0;
        row->SetColumnValue(QStringLiteral("Id"), 7, table->Columns);
        table->Rows.append(row);
        return table;
    }

    static FilterPtr filter(const QString& andOr, const QString& column, const QString& op,
                            const QString& value) {
        auto f = std::make_shared<Filter>();
        f->AndOr = andOr;
        f->Column = column;
        f->Operator = op;
        f->Value = value;
        // Filled in so that a Header key slipping into a body would make the comparisons fail.
        f->Header = QStringLiteral("never sent");
        return f;
    }
};

// The layout inside the raw string does not matter, since it is parsed and written compactly
// before comparing.
constexpr const char* SmallTableJson = R"({"Columns":[{"Name":"Id","Length":0,"Order":1}],
                                          "Rows":[{"Order":0,"Columns":[{"Column":1,"Value":7}]}]})";

TEST_F(BridgeBodyTest, singleBodyCarriesSetFieldsAndConvertedParameters) {
    SingleRequest request;
    request.Type = QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql");
    request.Method = QStringLiteral("GetToken");
    // One parameter of each kind: the invalid QVariant must become a JSON null and keep its place,
    // and the table must become an object.
    request.Parameters = {QStringLiteral("token"),          5, true, QVariant(), 2.5,
                          QVariant::fromValue(smallTable())};
    // The expected body has no key for this field; a table is sent only when it is among the
    // parameters.
    request.table = smallTable();

    QString error;
    const QJsonObject body = request.toDictionary(&error);

    EXPECT_TRUE(error.isNull());
    QJsonObject expected = jsonObject(R"({"Type":"Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql",
        "Method":"GetToken","Parameters":["token",5,true,null,2.5]})");
    // toArray returns a copy, so the extended array has to be inserted back into the expected
    // object.
    QJsonArray parameters = expected.value("Parameters").toArray();
    parameters.append(jsonObject(SmallTableJson));
    expected.insert("Parameters", parameters);
    EXPECT_EQ(compactJson(body), compactJson(expected));
}

// Fields that were not set are left out entirely, but Parameters is always written, here as an
// empty array.
TEST_F(BridgeBodyTest, singleBodyWithNothingSetHasOnlyEmptyParameters) {
    EXPECT_EQ(compactJson(SingleRequest().toDictionary()), compactJson(jsonObject(R"({"Parameters":[]})")));
}

TEST_F(BridgeBodyTest, singleBodyToJsonIsPrettyPrintedBody) {
    SingleRequest request;
    request.Method = QStringLiteral("GetVersion");
    request.Id = QStringLiteral("r1");
    const QByteArray json = request.ToJSON();
    EXPECT_TRUE(json.contains('\n'));
    // ToJSON indents its output, so it is parsed again and compared as compact text.
    EXPECT_EQ(compactJson(QJsonDocument::fromJson(json).object()), compactJson(request.toDictionary()));
}

// Unlike the single body, an empty matrix body has no Parameters key; PageSize and Tables are the
// two keys written regardless.
TEST_F(BridgeBodyTest, matrixBodyWithoutTablesStillCarriesTablesAndPageSize) {
    MatrixRequest request;
    request.PageSize = 50;
    EXPECT_EQ(compactJson(request.toDictionary()), compactJson(jsonObject(R"({"PageSize":50,"Tables":[]})")));
}

TEST_F(BridgeBodyTest, matrixBodyCarriesTablesFiltersAndSorts) {
    MatrixRequest request;
    request.Type = QStringLiteral("T");
    request.Method = QStringLiteral("GetTables");
    request.Id = QStringLiteral("result-1");
    // A negative page size is passed on unchanged, neither dropped nor raised to zero.
    request.PageSize = -1;
    request.Parameters = {QStringLiteral("token")};
    auto table = std::make_shared<RequestTable>();
    table->Name = QStringLiteral("Customers");
    table->Page = 2;
    table->PageSize = 25;
    // The second filter has a null operator and a null value, and they are treated differently:
    // the Operator key is left out, while Value is sent as null.
    table->Filters = {filter("And", "City", "Equal To", "Oslo"), filter("Or", "Name", QString(), QString())};
    table->Filters[0]->SQL = QStringLiteral("City = 'Oslo'");
    auto byName = std::make_shared<Sort>();
    byName->Column = QStringLiteral("Name");
    byName->Ascending = true;
    // The second sort is untouched and still sent, with a null Column and Ascending false.
    table->Sorts = {byName, std::make_shared<Sort>()};
    // An untouched table is sent as well: its Name is left out, but both page numbers and the two
    // empty lists remain.
    request.Tables = {table, std::make_shared<RequestTable>()};

    const QJsonObject expected = jsonObject(R"({"PageSize":-1,"Type":"T","Method":"GetTables","Id":"result-1",
        "Parameters":["token"],
        "Tables":[{"Name":"Customers","Page":2,"PageSize":25,
                   "Filters":[{"AndOr":"And","Column":"City","Operator":"Equal To","Value":"Oslo","SQL":"City = 'Oslo'"},
                              {"AndOr":"Or","Column":"Name","Value":null,"SQL":null}],
                   "Sorts":[{"Column":"Name","Ascending":true},{"Column":null,"Ascending":false}]},
                  {"Page":0,"PageSize":0,"Filters":[],"Sorts":[]}]})");
    EXPECT_EQ(compactJson(request.toDictionary()), compactJson(expected));
}

// Filters hold the operator text as the user sees it, while the bridge expects English. The text
// is therefore looked up backwards: Gleich gives Equal To, Und gives And.
TEST_F(BridgeBodyTest, localizedOperatorsGoAsEnglishWireText) {
    LocalizedStrings::setTableForTesting({{"Equal To", "Gleich"}, {"And", "Und"}, {"Or", "Oder"}});
    struct Case {
        QString andOr, op;
        const char* expected;
    } cases[] = {
        {"Und", "Gleich", R"({"AndOr":"And","Operator":"Equal To","Column":null,"Value":null,"SQL":null})"},
        // Untranslated texts are their own keys.
        {"Oder", "Contains", R"({"AndOr":"Or","Operator":"Contains","Column":null,"Value":null,"SQL":null})"},
        // Texts outside the table leave the key out.
        {"Xor", "Like", R"({"Column":null,"Value":null,"SQL":null})"},
        {"", QString(), R"({"Column":null,"Value":null,"SQL":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Filter f;
        f.AndOr = c.andOr;
        f.Operator = c.op;
        // QJsonObject keeps its keys sorted, so the key order in the expected texts has no effect
        // on the comparison.
        EXPECT_EQ(compactJson(f.toDictionary()), compactJson(jsonObject(c.expected)));
    }
}

TEST_F(BridgeBodyTest, tableParameterIsConvertedInSingleAndMatrixBodies) {
    SingleRequest single;
    single.Parameters = {QVariant::fromValue(smallTable())};
    MatrixRequest matrix;
    matrix.Parameters = {QStringLiteral("token"), QVariant::fromValue(smallTable())};

    // The table sits at index 0 in the single body and at index 1, after the token, in the matrix
    // body.
    EXPECT_EQ(compactJson(single.toDictionary().value("Parameters").toArray().at(0).toObject()),
              compactJson(jsonObject(SmallTableJson)));
    EXPECT_EQ(compactJson(matrix.toDictionary().value("Parameters").toArray().at(1).toObject()),
              compactJson(jsonObject(SmallTableJson)));
}

TEST_F(BridgeBodyTest, recordParametersGoAsTheirDictionaries) {
    ServerRecord server;
    server.server = QStringLiteral("db1");
    server.port = 1433;
    PointRecord point;
    point.x = 3;
    point.label = QStringLiteral("p");
    SingleRequest request;
    // The server is passed as a plain QObject pointer, so its fields have to be found from the
    // object's runtime type. The point goes by value, once directly and once inside a map in a
    // list, which requires conversion at every depth. A null object becomes a JSON null.
    request.Parameters = {QVariant::fromValue(static_cast<QObject*>(&server)), QVariant::fromValue(point),
                          QVariantList{QVariantMap{{"nested", QVariant::fromValue(point)}}},
                          QVariant::fromValue(static_cast<QObject*>(nullptr))};

    QString error;
    const QJsonObject body = request.toDictionary(&error);

    EXPECT_TRUE(error.isNull()) << error.toStdString();
    // The server record carries a ManageObjectName with its fields; the plain point has just its
    // own two.
    const QJsonObject expected = jsonObject(R"({"Parameters":[
        {"ManageObjectName":"Server","server":"db1","port":1433},
        {"x":3,"label":"p"},
        [{"nested":{"x":3,"label":"p"}}],
        null]})");
    EXPECT_EQ(compactJson(body), compactJson(expected));
}

TEST_F(BridgeBodyTest, storedRecordsBehindSharedPointersGoAsTheirDictionaries) {
    // Only two fields are set on each stored record; the expected JSON lists the others as null,
    // so an unset field is sent and not left out.
    auto server = std::make_shared<Server>();
    server->setUser("sa");
    server->setWinauth(true);
    auto bridgeRecord = std::make_shared<Bridge>();
    bridgeRecord->setServer("10.0.0.5");
    bridgeRecord->setPort(12345);
    const char* serverJson = R"({"ManageObjectName":"Server","database":null,"domain":null,"id":null,
        "password":null,"port":null,"server":null,"type":null,"user":"sa","winauth":true,"name":null,"ssl":null})";
    const char* bridgeJson = R"({"ManageObjectName":"Bridge","id":null,"password":null,"port":12345,
        "server":"10.0.0.5","timeout":null,"userid":null,"ssl":null})";
    struct Case {
        const char* name;
        QVariant parameter;
        QJsonValue expected;
    };
    // Each pointer type is tried filled and empty. The bridge held through the general record
    // pointer must give the same JSON as through its own type, so the conversion depends on the
    // object and not on the pointer.
    const std::vector<Case> cases = {
        {"server", QVariant::fromValue(server), jsonObject(serverJson)},
        {"bridge", QVariant::fromValue(bridgeRecord), jsonObject(bridgeJson)},
        {"any stored record", QVariant::fromValue(ManagedObjectPtr(bridgeRecord)), jsonObject(bridgeJson)},
        {"inside a list", QVariantList{QVariant::fromValue(server)}, QJsonArray{jsonObject(serverJson)}},
        {"no server", QVariant::fromValue(ServerPtr()), QJsonValue(QJsonValue::Null)},
        {"no bridge", QVariant::fromValue(BridgePtr()), QJsonValue(QJsonValue::Null)},
        {"no record", QVariant::fromValue(ManagedObjectPtr()), QJsonValue(QJsonValue::Null)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleRequest single;
        single.Parameters = {QStringLiteral("token"), c.parameter};
        MatrixRequest matrix;
        matrix.Parameters = single.Parameters;
        // The cast gives both list elements the same pointer type, which a braced list in a
        // range-for needs.
        for (const SingleRequest* request : {&single, static_cast<SingleRequest*>(&matrix)}) {
            QString error;
            const QJsonArray parameters = request->toDictionary(&error).value("Parameters").toArray();
            EXPECT_TRUE(error.isNull()) << error.toStdString();
            // The token must stay at index 0, so a record that becomes null still holds its own
            // place.
            EXPECT_EQ(parameters, (QJsonArray{"token", c.expected}));
        }
    }
}

// A request with a parameter missing or shifted would call the method with wrong arguments, so one
// bad value empties the whole body.
TEST_F(BridgeBodyTest, unconvertibleParameterEmptiesBodyAndNamesIt) {
    SingleRequest single;
    single.Parameters = {QStringLiteral("token"), QPointF(1, 2)};
    MatrixRequest matrix;
    // Here the point is nested at position 0 of a list, yet the error must still say index 1, the
    // position of the outer parameter.
    matrix.Parameters = {QStringLiteral("token"), QVariantList{QPointF(1, 2)}};

    for (const SingleRequest* request : {&single, static_cast<SingleRequest*>(&matrix)}) {
        QString error;
        EXPECT_TRUE(request->toDictionary(&error).isEmpty());
        EXPECT_TRUE(error.contains("index 1")) << error.toStdString();
        EXPECT_TRUE(error.contains("QPointF")) << error.toStdString();
        // ToJSON has no error argument in this call, so null bytes are how its caller learns of
        // the failure.
        EXPECT_TRUE(request->ToJSON().isNull());
    }
}

TEST_F(BridgeBodyTest, applyPropertiesSetsKnownKeysOnly) {
    auto table = std::make_shared<RequestTable>();
    table->Name = QStringLiteral("Orders");
    MatrixRequest request;
    // Keys are matched to fields by name, and the unknown one is skipped without disturbing the
    // rest. Tables arrives here as a generic list of table pointers.
    request.applyProperties({{"Tables", QVariantList{QVariant::fromValue(table)}},
                             {"PageSize", 25},
                             {"Id", QStringLiteral("result-7")},
                             {"Unknown", 1}});
    ASSERT_EQ(request.Tables.size(), 1);
    EXPECT_EQ(request.Tables.first(), table);
    EXPECT_EQ(request.PageSize, 25);
    EXPECT_EQ(request.Id, QStringLiteral("result-7"));

    // The same field also accepts a typed list. An empty one clears the tables, while PageSize,
    // absent from this map, keeps its 25.
    request.applyProperties({{"Tables", QVariant::fromValue(RequestTables{})}});
    EXPECT_TRUE(request.Tables.isEmpty());
    EXPECT_EQ(request.PageSize, 25);
}

TEST_F(BridgeBodyTest, extendedFilterGetsUpperCaseUuid) {
    const FilterExtended a;
    const FilterExtended b;
    // Anchored at both ends, so the braces and lower-case digits that QUuid writes by default
    // would not match.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(a.id).hasMatch()) << a.id.toStdString();
    // Each filter makes its own id on construction, so two default ones must differ.
    EXPECT_NE(a.id, b.id);
}

} // namespace
