#include "forms/modules/ChildScreenSwap.h"
#include "forms/modules/ModuleScreen.h"
#include "forms/modules/ScriptHandOff.h"
#include "forms/modules/ScriptSource.h"
#include "modules/oracle/OracleBridgeDataController.h"

#include <QRegularExpression>

namespace {

const char* const OraTablesList = "SCREEN_ORACLE_TABLE";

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
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z][A-Z0-9_$#]*")));
    if (plain.match(name).hasMatch())
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

bool OracleBridgeDataController::deleteRow() {
    if (ModuleScreen::currentId(this) != QLatin1String(OraTablesList))
        return false;
    const std::optional<QVariant> owner =
        ScriptSource::value(*this, QStringLiteral("SCREEN_ORACLE_USERS"), QStringLiteral("USERNAME"));
    if (!owner)
        return false;
    const std::optional<QVariant> table =
        ScriptSource::value(*this, QString::fromLatin1(OraTablesList), QStringLiteral("TABLE_NAME"));
    if (!table)
        return false;
    ScriptHandOff::open(this, QStringLiteral("DROP TABLE %1.%2 ")
                                  .arg(quotedName(owner->toString()), quotedName(table->toString())));
    return false;
}
