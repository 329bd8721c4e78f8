/*
 * Fills one TableDesignerMap with the MySQL column names, cell texts and bridge calls, and
 * registers it for the shared table designer. The designer reaches back into this code through two
 * function pointers, which supply the arguments for reading a table's columns and for writing its
 * script. Both take the database from the row chosen in the databases screen.
 */
#include "modules/mysql/MySqlTableDesigner.h"

#include "forms/designer/TableAddEditDataController.h"
#include "forms/designer/TableDesignerMap.h"

namespace {

const QString MyDesignerTables = QStringLiteral("SCREEN_MYSQL_TABLE");
const QString MyDesignerDatabases = QStringLiteral("SCREEN_MYSQL_DATABASES");

QString designerSchema(const TableAddEditDataController& designer) {
    return designer.cellIn(MyDesignerDatabases, QStringLiteral("SCHEMA_NAME"));
}

// An edit names its table and database; an add sends two empty texts.
QVariantList columnParameters(const TableAddEditDataController& designer, bool tableEdit) {
    // The order is table first, then database, as in the script call below.
    if (tableEdit)
        return {designer.cellIn(MyDesignerTables, QStringLiteral("TABLE_NAME")), designerSchema(designer)};
    return {QString(""), QString("")};
}

QVariantList scriptParameters(const TableAddEditDataController& designer, const QString& table,
                              const QString& schema, const QVariant& columns) {
    // The schema handed in is ignored and the database picked in the databases screen is sent in
    // its place, between the table name and the columns.
    Q_UNUSED(schema);
    return {table, designerSchema(designer), columns};
}

} // namespace

void registerMySqlTableDesigner() {
    TableDesignerMap map;
    map.screenId = QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID");
    map.tablesScreen = MyDesignerTables;
    map.segue = QStringLiteral("SEGUE_MYSQL_TABLE");
    map.type = QStringLiteral("Quorral.Bridge.MySql.Table, Quorral.Bridge.MySql");
    map.dataTypesMethod = QStringLiteral("DataTypes");
    map.name = {QStringLiteral("COLUMN_NAME"), {}, {}};
    map.dataType = {QStringLiteral("DATA_TYPE"), {}, {}};
    map.length = {QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), {}, {}};
    map.precision = {QStringLiteral("NUMERIC_PRECISION"), {}, {}};
    map.scale = {QStringLiteral("NUMERIC_SCALE"), {}, {}};
    // The texts differ in case between cells: IS_NULLABLE holds YES or NO, IS_PRIMARYKEY holds Yes
    // or No.
    map.nullable = {QStringLiteral("IS_NULLABLE"), QStringLiteral("YES"), QStringLiteral("NO")};
    map.primaryKey = {QStringLiteral("IS_PRIMARYKEY"), QStringLiteral("Yes"), QStringLiteral("No")};
    map.identity = {QStringLiteral("EXTRA"), QStringLiteral("auto_increment"), QString("")};
    // "EXTRA" also holds words such as "on update CURRENT_TIMESTAMP", which must survive a save.
    map.identityIsWord = true;
    map.defaultValue = {QStringLiteral("COLUMN_DEFAULT"), {}, {}};
    map.missingNumberIsZero = true;
    map.identityTitle = QStringLiteral("Auto Increment");
    // Plain functions without state, so the pointers stay valid after this local map is gone.
    map.tableParameters = &columnParameters;
    map.scriptParameters = &scriptParameters;
    map.tableCell = QStringLiteral("TABLE_NAME");
    TableDesignerMaps::registerMap(map);
}
