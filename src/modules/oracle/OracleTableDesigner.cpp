/*
 * Describes Oracle's table columns to the shared table designer by filling one TableDesignerMap
 * and registering it. The map pairs each column property with the cell that holds it, and carries
 * two function pointers that build the parameter lists. Those functions read the lists' cells
 * through the controller passed to them, so table and owner are looked up at each call and not at
 * registration.
 */
#include "modules/oracle/OracleTableDesigner.h"

#include "forms/designer/TableAddEditDataController.h"
#include "forms/designer/TableDesignerMap.h"

namespace {

const QString kOraTablesList = QStringLiteral("SCREEN_ORACLE_TABLE");
const QString kOraUsersList = QStringLiteral("SCREEN_ORACLE_USERS");

// The owner is the selected user's name, since an Oracle schema carries the name of its user.
QString oraOwner(const TableAddEditDataController& designer) {
    return designer.cellIn(kOraUsersList, QStringLiteral("USERNAME"));
}

// An edit names its table and owner; an add sends two empty texts.
QVariantList oraColumnParameters(const TableAddEditDataController& designer, bool tableEdit) {
    if (tableEdit)
        return {designer.cellIn(kOraTablesList, QStringLiteral("TABLE_NAME")), oraOwner(designer)};
    return {QString(""), QString("")};
}

QVariantList oraScriptParameters(const TableAddEditDataController& designer, const QString& table,
                                 const QString& schema, const QVariant& columns) {
    // Unused because the owner takes the schema's place as the second parameter, between the table
    // and its columns.
    Q_UNUSED(schema);
    return {table, oraOwner(designer), columns};
}

} // namespace

void registerOracleTableDesigner() {
    const QString yes = QStringLiteral("Y");
    const QString no = QStringLiteral("N");
    TableDesignerMap map;
    map.screenId = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID");
    map.tablesScreen = kOraTablesList;
    map.segue = QStringLiteral("SEGUE_ORACLE_TABLE");
    map.type = QStringLiteral("Quorral.Bridge.Oracle.Table, Quorral.Bridge.Oracle");
    map.dataTypesMethod = QStringLiteral("DataTypes");
    map.name = {QStringLiteral("COLUMN_NAME"), {}, {}};
    map.dataType = {QStringLiteral("DATA_TYPE"), {}, {}};
    map.length = {QStringLiteral("DATA_LENGTH"), {}, {}};
    map.precision = {QStringLiteral("DATA_PRECISION"), {}, {}};
    map.scale = {QStringLiteral("DATA_SCALE"), {}, {}};
    // Flag cells give their two spellings, Y and N; the other cells leave both empty.
    map.nullable = {QStringLiteral("NULLABLE"), yes, no};
    map.primaryKey = {QStringLiteral("ISPRIMARYKEY"), yes, no};
    map.defaultValue = {QStringLiteral("DATA_DEFAULT"), {}, {}};
    map.missingNumberIsZero = true;
    map.tableParameters = &oraColumnParameters;
    map.scriptParameters = &oraScriptParameters;
    map.tableCell = QStringLiteral("TABLE_NAME");
    TableDesignerMaps::registerMap(map);
}
