// The tables list's add, edit and delete.
#include "modules/mysql/MySqlBridgeDataController.h"

#include "forms/modules/ChildScreenSwap.h"
#include "forms/modules/ModuleScreen.h"
#include "forms/modules/ScriptHandOff.h"
#include "forms/modules/ScriptSource.h"

namespace {

const QString MyTablesScreen = QStringLiteral("SCREEN_MYSQL_TABLE");

// Doubling each inner backquote keeps a name from ending its own quoting: a`b becomes `a``b`.
QString backquoted(const QString& name) {
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

} // namespace

void MySqlBridgeDataController::addRow() {
    showTableAddEditScreen();
}

void MySqlBridgeDataController::editRow() {
    showTableAddEditScreen();
}

// Add and edit both end here and do nothing unless the tables list is the current screen.
void MySqlBridgeDataController::showTableAddEditScreen() {
    if (ModuleScreen::currentId(this) != MyTablesScreen)
        return;
    ChildScreenSwap::perform(mainGridViewController(), QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID"),
                             QStringLiteral("SEGUE_MYSQL_TABLE"), viewController());
}

// One two-argument arg call fills both places in a single pass, so a schema named a%2 keeps its
// text; chained calls would put the table name into it. Schema shop and table item give DROP TABLE
// `shop`.`item` and a space.
QString MySqlBridgeDataController::dropTableText(const QString& schema, const QString& table) {
    return QStringLiteral("DROP TABLE %1.%2 ").arg(backquoted(schema), backquoted(table));
}

bool MySqlBridgeDataController::deleteRow() {
    if (ModuleScreen::currentId(this) != MyTablesScreen)
        return false;
    // The schema is read from the databases screen and the table from the tables list; if either
    // is missing, no statement is handed over.
    const std::optional<QVariant> schema =
        ScriptSource::value(*this, QStringLiteral("SCREEN_MYSQL_DATABASES"), QStringLiteral("SCHEMA_NAME"),
                            ScriptSource::Use::Delete);
    if (!schema)
        return false;
    const std::optional<QVariant> table =
        ScriptSource::value(*this, MyTablesScreen, QStringLiteral("TABLE_NAME"), ScriptSource::Use::Delete);
    if (!table)
        return false;
    ScriptHandOff::open(this, dropTableText(schema->toString(), table->toString()));
    return false;
}
