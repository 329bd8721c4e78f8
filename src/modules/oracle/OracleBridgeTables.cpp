/*
 * Carries out add, edit and delete for the Oracle tables list. Add and edit share one method that
 * swaps in the table designer, while delete only composes a DROP TABLE statement and hands it on
 * as text. All three do nothing unless the tables list is the current screen.
 */
#include "forms/modules/ChildScreenSwap.h"
#include "forms/modules/ModuleScreen.h"
#include "forms/modules/ScriptHandOff.h"
#include "forms/modules/ScriptSource.h"
#include "modules/oracle/OracleBridgeDataController.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const char* const OraTablesList = "SCREEN_ORACLE_TABLE";

// Oracle's reserved words: a table may carry one as its name only when quoted.
bool isReservedWord(const QString& name) {
    // The set is filled once, on the first call, and later calls only look names up in it.
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "ACCESS",    "ADD",      "ALL",        "ALTER",      "AND",      "ANY",        "AS",
            "ASC",       "AUDIT",    "BETWEEN",    "BY",         "CHAR",     "CHECK",      "CLUSTER",
            "COLUMN",    "COMMENT",  "COMPRESS",   "CONNECT",    "CREATE",   "CURRENT",    "DATE",
            "DECIMAL",   "DEFAULT",  "DELETE",     "DESC",       "DISTINCT", "DROP",       "ELSE",
            "EXCLUSIVE", "EXISTS",   "FILE",       "FLOAT",      "FOR",      "FROM",       "GRANT",
            "GROUP",     "HAVING",   "IDENTIFIED", "IMMEDIATE",  "IN",       "INCREMENT",  "INDEX",
            "INITIAL",   "INSERT",   "INTEGER",    "INTERSECT",  "INTO",     "IS",         "LEVEL",
            "LIKE",      "LOCK",     "LONG",       "MAXEXTENTS", "MINUS",    "MLSLABEL",   "MODE",
            "MODIFY",    "NOAUDIT",  "NOCOMPRESS", "NOT",        "NOWAIT",   "NULL",       "NUMBER",
            "OF",        "OFFLINE",  "ON",         "ONLINE",     "OPTION",   "OR",         "ORDER",
            "PCTFREE",   "PRIOR",    "PRIVILEGES", "PUBLIC",     "RAW",      "RENAME",     "RESOURCE",
            "REVOKE",    "ROW",      "ROWID",      "ROWNUM",     "ROWS",     "SELECT",     "SESSION",
            "SET",       "SHARE",    "SIZE",       "SMALLINT",   "START",    "SUCCESSFUL", "SYNONYM",
            "SYSDATE",   "TABLE",    "THEN",       "TO",         "TRIGGER",  "UID",        "UNION",
            "UNIQUE",    "UPDATE",   "USER",       "VALIDATE",   "VALUES",   "VARCHAR",    "VARCHAR2",
            "VIEW",      "WHENEVER", "WHERE",      "WITH"};
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    // The comparison is exact, so "order" is not found. That is enough here, because quotedName
    // asks only after its pattern has shown the name to be upper case.
    return words.contains(name);
}

} // namespace

void OracleBridgeDataController::addRow() {
    showTableAddEditScreen();
}

void OracleBridgeDataController::editRow() {
    showTableAddEditScreen();
}

void OracleBridgeDataController::showTableAddEditScreen() {
    if (ModuleScreen::currentId(this) != QLatin1String(OraTablesList))
        return;
    ChildScreenSwap::perform(mainGridViewController(), QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID"),
                             QStringLiteral("SEGUE_ORACLE_TABLE"), viewController());
}

QString OracleBridgeDataController::quotedName(const QString& name) {
    // Anchoring makes the pattern cover the whole name; without it, "MY TABLE" would pass because
    // a part of it matches.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z][A-Z0-9_$#]*")));
    // EMP stays bare. Emp fails the pattern, 1EMP starts with a digit and ORDER is reserved, so
    // these three are quoted; A"B becomes "A""B".
    if (plain.match(name).hasMatch() && !isReservedWord(name))
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

bool OracleBridgeDataController::deleteRow() {
    if (ModuleScreen::currentId(this) != QLatin1String(OraTablesList))
        return false;
    // The owner comes from the users screen, not from the table's row, and is looked up first;
    // without it the table is not asked for.
    const std::optional<QVariant> owner = ScriptSource::value(
        *this, QStringLiteral("SCREEN_ORACLE_USERS"), QStringLiteral("USERNAME"), ScriptSource::Use::Delete);
    if (!owner)
        return false;
    const std::optional<QVariant> table = ScriptSource::value(
        *this, QString::fromLatin1(OraTablesList), QStringLiteral("TABLE_NAME"), ScriptSource::Use::Delete);
    if (!table)
        return false;
    // Both names are filled in by one arg call, so a %2 inside a quoted owner stays as it is.
    // Owner HR and table Emp give DROP TABLE HR."Emp" and a space.
    ScriptHandOff::open(this, QStringLiteral("DROP TABLE %1.%2 ")
                                  .arg(quotedName(owner->toString()), quotedName(table->toString())));
    return false;
}
