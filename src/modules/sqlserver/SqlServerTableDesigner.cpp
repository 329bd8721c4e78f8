/*
 * Describes SQL Server to the shared table designer. One registration call fills a map with screen
 * ids, cell names, bridge calls and three parameter builders, then hands it to TableDesignerMaps.
 * The builders are stored, not called, during registration; each reads from the designer passed to
 * it, and all three take the database from the databases list.
 */
#include "modules/sqlserver/SqlServerTableDesigner.h"

#include "forms/designer/TableAddEditDataController.h"
#include "forms/designer/TableDesignerMap.h"

namespace {

const QString kTablesList = QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE");
const QString kDatabasesList = QStringLiteral("SCREEN_SQLSERVER_DATABASES");

QString database(const TableAddEditDataController& designer) {
    return designer.cellIn(kDatabasesList, QStringLiteral("Database"));
}

// An edit names its table and schema; an add sends two empty texts. The database ends both.
QVariantList columnParameters(const TableAddEditDataController& designer, bool tableEdit) {
    // Both branches give three values, so the database stays third. Editing table Orders in schema
    // sales of database Shop gives Orders, sales, Shop; adding a table there gives two empty texts
    // and Shop.
    if (tableEdit)
        return {designer.cellIn(kTablesList, QStringLiteral("Table")),
                designer.cellIn(kTablesList, QStringLiteral("Schema")), database(designer)};
    return {QString(""), QString(""), database(designer)};
}

// Table and schema arrive as arguments instead of being read from the tables list; only the
// database still comes from a list.
QVariantList scriptParameters(const TableAddEditDataController& designer, const QString& table,
                              const QString& schema, const QVariant& columns) {
    return {table, schema, database(designer), columns, QStringLiteral("S")};
}

QVariantList schemaParameters(const TableAddEditDataController& designer) {
    return {database(designer)};
}

} // namespace

void registerSqlServerTableDesigner() {
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    TableDesignerMap map;
    map.screenId = QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID");
    map.tablesScreen = kTablesList;
    map.segue = QStringLiteral("SEGUE_TABLE");
    map.type = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");
    map.dataTypesMethod = QStringLiteral("GetSqlDataTypes");
    map.name = {QStringLiteral("Name"), {}, {}};
    map.dataType = {QStringLiteral("Type"), {}, {}};
    map.length = {QStringLiteral("Length"), {}, {}};
    map.precision = {QStringLiteral("Precision"), {}, {}};
    map.scale = {QStringLiteral("Scale"), {}, {}};
    // Flag cells carry their two texts after the cell name, Yes before No; the other cells leave
    // both empty.
    map.nullable = {QStringLiteral("IsNullable"), yes, no};
    map.primaryKey = {QStringLiteral("IsPrimaryKey"), yes, no};
    map.identity = {QStringLiteral("IsIdentity"), yes, no};
    map.defaultValue = {QStringLiteral("Default"), {}, {}};
    map.identityTitle = QStringLiteral("Identity");
    map.tableParameters = &columnParameters;
    map.scriptParameters = &scriptParameters;
    map.schemaType = QStringLiteral("Quorral.Bridge.Sql.Schema, Quorral.Bridge.Sql");
    map.schemaMethod = QStringLiteral("GetSecuritySchemas");
    map.schemaParameters = &schemaParameters;
    map.tableCell = QStringLiteral("Table");
    map.schemaCell = QStringLiteral("Schema");
    map.defaultSchema = QStringLiteral("dbo");
    TableDesignerMaps::registerMap(map);
}
