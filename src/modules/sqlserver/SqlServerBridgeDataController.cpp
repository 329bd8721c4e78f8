/*
 * Carries out the buttons of the SQL Server lists: Script, Size, Help, starting and stopping agent
 * jobs, and adding, editing or deleting a table. Each action first checks the current screen or
 * the selection, then reads the names it needs from the lists on the way to this screen, and stops
 * if a required one is absent. Script and delete hand the returned text to ScriptHandOff, while
 * Size and Help run a command through runForResult and open the result screen. Replies arrive
 * through callbacks, so those that use the controller hold it by QPointer.
 */
#include "modules/sqlserver/SqlServerBridgeDataController.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/StringFormat.h"
#include "forms/modules/ChildScreenSwap.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ModuleScreen.h"
#include "forms/modules/ScriptHandOff.h"
#include "forms/modules/ScriptSource.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "platform/AlertView.h"
#include "query/ModuleQueryDataControllers.h"

#include <QPointer>

namespace {

// These button numbers also serve as the confirmation's tag, which is how the choice gets from
// showAgentAction to changeJobState.
constexpr quint64 kStart = 14;
constexpr quint64 kStop = 15;

const char* const DatabasesScreen = "SCREEN_SQLSERVER_DATABASES";
const char* const TablesScreen = "SCREEN_SQLSERVER_DATABASE_TABLE";
const char* const ViewsScreen = "SCREEN_SQLSERVER_DATABASE_VIEW";
const char* const JobsScreen = "SCREEN_SQLSERVER_AGENT_JOB_ID";
const char* const DesignerScreen = "SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID";

const QString TableType = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");
const QString AgentType = QStringLiteral("Quorral.Bridge.Sql.Agent, Quorral.Bridge.Sql");

} // namespace

SqlServerBridgeDataController::SqlServerBridgeDataController(QObject* parent) : TableDataController(parent) {}

void SqlServerBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

// Null when there is no grid or when its screen is of another class, so callers must test it
// before use.
SqlServerBridgeScreenDataPtr SqlServerBridgeDataController::sqlScreen() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return grid ? std::dynamic_pointer_cast<SqlServerBridgeScreenData>(grid->screen()) : nullptr;
}

// Returns an empty text alike for no grid, a missing value, a null and a blank. Use it where a
// name is optional; required names go through needed.
QString SqlServerBridgeDataController::valueIn(const char* screenId, const QString& column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return QString();
    const QVariant value = getColumnValueInScreen(QString::fromLatin1(screenId), column, grid->parentLink());
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// Asks only whether the tables list is on the way here: a blank table name is still a valid
// QVariant and counts as present.
bool SqlServerBridgeDataController::tablesListAbove() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return grid && getColumnValueInScreen(QString::fromLatin1(TablesScreen), QStringLiteral("Table"),
                                          grid->parentLink())
                       .isValid();
}

// Reads a name the action can't do without. The use tells ScriptSource::value which action is
// asking; callers that drop the result make the call only for how that function deals with an
// absent value.
std::optional<QString> SqlServerBridgeDataController::needed(const char* screenId, const QString& column,
                                                             ScriptSource::Use use) const {
    const std::optional<QVariant> value =
        ScriptSource::value(*this, QString::fromLatin1(screenId), column, use);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

// True if a script parameter is present but blank, which stops the script. A Schema of "" gives
// true, while a Schema found nowhere gives false and the script goes ahead. The search ends at the
// first blank one.
bool SqlServerBridgeDataController::blankScriptName(const SqlServerBridgeScreenData& screen) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    for (const QString& column : screen.scriptParameters) {
        const QString screenId = screen.scriptParameters.objectForKey(column).toString();
        // The placeholder is passed over before any lookup, so it can never count as blank.
        if (column == QLatin1String("PLACEHOLDER_PARAM"))
            continue;
        // A value the road does not hold is left out, as the definition allows; a blank one is sent and
        // would have the server pick an object of that name for itself (in its default schema, say).
        const QVariant value = getColumnValueInScreen(screenId, column, link);
        if (value.isValid() && !value.isNull() && value.toString().isEmpty()) {
            needed(screenId.toLatin1().constData(), column, ScriptSource::Use::Script);
            return true;
        }
    }
    return false;
}

// Makes one bracketed argument for a stored procedure: {"dbo", "Orders"} gives [dbo.Orders]. The
// brackets go round the whole name because T-SQL takes an unquoted procedure argument as a single
// string and rejects [dbo].[Orders] there. A closing bracket inside a part is doubled so it
// doesn't end the argument early: {"dbo", "a]b"} gives [dbo.a]]b].
QString SqlServerBridgeDataController::bracketed(const QStringList& parts) {
    QStringList escaped;
    for (const QString& part : parts)
        escaped.append(QString(part).replace(QLatin1Char(']'), QLatin1String("]]")));
    return QLatin1Char('[') + escaped.join(QLatin1Char('.')) + QLatin1Char(']');
}

// ---- Script ----

void SqlServerBridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const SqlServerBridgeScreenDataPtr screen = sqlScreen();
    // The selection is tested before the names, so a press with no row selected ends before
    // blankScriptName can report anything.
    if (!screen || !isRowSelected() || blankScriptName(*screen))
        return;
    QVariantList parameters = buildParameters(screen->scriptParameters);
    // The entity, where the screen has one, has to be the first argument, ahead of the screen's
    // own parameters.
    if (!screen->bridgeEntity.isEmpty())
        parameters.prepend(screen->bridgeEntity);
    // The pointer turns null if the controller is destroyed before the reply comes.
    QPointer<SqlServerBridgeDataController> self(this);
    ModuleAction::callForText(screen->brigeType, QStringLiteral("GetScript"), parameters, viewController(),
                              this, [self](const QString& text) { ScriptHandOff::open(self, text); });
}

// ---- Size and Help ----

void SqlServerBridgeDataController::sizeTouched(QObject* button) {
    Q_UNUSED(button);
    const QString id = ModuleScreen::currentId(this);
    if (!isRowSelected())
        return;
    if (id == QLatin1String(DatabasesScreen)) {
        // The selected database is what is sized: without it the server would size its default one.
        const std::optional<QString> database =
            needed(DatabasesScreen, QStringLiteral("Database"), ScriptSource::Use::Size);
        // Without an argument sp_spaceused reports on the database it runs in, so the selected
        // name is passed as the database and not in the command.
        if (database)
            runForResult(*database, QStringLiteral("sp_spaceused"));
        return;
    }
    if (id != QLatin1String(TablesScreen))
        return;
    const std::optional<QString> table =
        needed(TablesScreen, QStringLiteral("Table"), ScriptSource::Use::Size);
    if (!table)
        return;
    // Without its schema the server would size whatever its default schema holds under that name.
    const std::optional<QString> schema =
        needed(TablesScreen, QStringLiteral("Schema"), ScriptSource::Use::Size);
    if (!schema)
        return;
    // For table Orders in schema Sales the command is sp_spaceused [Sales.Orders].
    runForResult(valueIn(DatabasesScreen, QStringLiteral("Database")),
                 QStringLiteral("sp_spaceused ") + bracketed({*schema, *table}));
}

// Settles the schema first, then the object to describe, and refuses when a schema is expected but
// blank. Only then is the screen's help command run with the resulting name.
void SqlServerBridgeDataController::helpTouched(QObject* button) {
    Q_UNUSED(button);
    const SqlServerBridgeScreenDataPtr screen = sqlScreen();
    if (!screen || screen->helpCommand.isEmpty() || !isRowSelected())
        return;
    // Kept in a local variable because the calls below take raw pointers into it.
    const QByteArray id = screen->id.toLatin1();
    QString schema = valueIn(id.constData(), QStringLiteral("Schema"));
    // A user's Schema column is its default schema, not the schema it lives in.
    if (screen->id == QLatin1String("SCREEN_SQLSERVER_DB_SECURITY_USER_ID") || schema.isEmpty())
        schema = valueIn(TablesScreen, QStringLiteral("Schema"));
    // Index and trigger help describes the table or view that owns them.
    QByteArray objectScreen = id;
    // By default the object is named by the screen's first key field; a screen without key fields
    // has nothing to describe and ends below.
    QString objectColumn = screen->keyFields.isEmpty() ? QString() : screen->keyFields.first();
    if (screen->id == QLatin1String("SCREEN_SQLSERVER_TABLE_INDEX_ID") ||
        screen->id == QLatin1String("SCREEN_SQLSERVER_TABLE_TRIIGER_ID")) {
        objectScreen = TablesScreen;
        objectColumn = QStringLiteral("Table");
    } else if (screen->id == QLatin1String("SCREEN_SQLSERVER_VIEW_INDEX_ID") ||
               screen->id == QLatin1String("SCREEN_SQLSERVER_VIEW_TRIGGER_ID")) {
        objectScreen = ViewsScreen;
        objectColumn = QStringLiteral("View");
    }
    if (objectColumn.isEmpty())
        return;
    const std::optional<QString> object =
        needed(objectScreen.constData(), objectColumn, ScriptSource::Use::Help);
    if (!object)
        return;
    // A table, and what hangs under it, lives in the tables list's schema, and an object whose list names
    // its schema lives in that one: without it the server would describe whatever its default schema
    // holds under that name.
    if (schema.isEmpty() && tablesListAbove()) {
        // The schema is already known to be blank here, so the result is ignored and the command
        // is not run.
        needed(TablesScreen, QStringLiteral("Schema"), ScriptSource::Use::Help);
        return;
    }
    // Script parameters that take Schema from this very screen show that the list names its own
    // schema.
    if (schema.isEmpty() &&
        screen->scriptParameters.objectForKey(QStringLiteral("Schema")).toString() == screen->id) {
        needed(id.constData(), QStringLiteral("Schema"), ScriptSource::Use::Help);
        return;
    }
    // A blank schema gets this far only for objects with no tables list above and no schema column
    // of their own used for scripts; they are sent by name alone, as in [name].
    const QStringList name = schema.isEmpty() ? QStringList{*object} : QStringList{schema, *object};
    runForResult(valueIn(DatabasesScreen, QStringLiteral("Database")),
                 screen->helpCommand + QLatin1Char(' ') + bracketed(name));
}

// Runs the command and shows its tables on the query result screen. A missing or failed reply, or
// a controller destroyed in the meantime, ends the callback without opening anything.
void SqlServerBridgeDataController::runForResult(const QString& database, const QString& command) {
    QPointer<SqlServerBridgeDataController> self(this);
    SqlServerQueryDataController::executeQuery(
        database, command, viewController(), [self](const BridgeResponsePtr& response) {
            const MatrixResponsePtr reply = response ? response->matrixResponse : nullptr;
            if (!self || !reply || !reply->Success)
                return;
            // A command can succeed and still return no table; that is reported instead of opening
            // a result screen with nothing to show.
            if (reply->Tables.isEmpty()) {
                ModuleAction::reportMissingResult();
                return;
            }
            // The grid is looked up again when the reply arrives, because the one present at the
            // call may be gone by then.
            GridViewControllerProtocol* grid = self->mainGridViewController();
            const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
            if (!screen)
                return;
            // Stored before the swap, so the reply is already in place when the result screen
            // opens.
            self->extraData = QVariant::fromValue(reply);
            QString segue = screen->toSegue;
            // A screen whose own segue is the script hand-off takes the next segue of its parent
            // link instead, or an empty one if it has no link.
            if (segue == QLatin1String(ScriptHandOff::Segue)) {
                const ParentPtr link = grid->parentLink();
                segue = link ? link->nextSegue() : QString();
            }
            ChildScreenSwap::perform(grid, QStringLiteral("SCREEN_QUERY_RESULT"), segue,
                                     self->viewController());
        });
}

// ---- Agent jobs ----

QString SqlServerBridgeDataController::getAgentAction(quint64 button) {
    switch (button) {
    case kStart:
        return QStringLiteral("Start");
    case kStop:
        return QStringLiteral("Stop");
    default:
        return QString();
    }
}

void SqlServerBridgeDataController::showAgentAction(QObject* button) {
    if (!isRowSelected())
        return;
    const quint64 number = ModuleScreen::buttonNumber(button, lastClickedButton);
    const QString word = getAgentAction(number);
    if (word.isEmpty())
        return;
    // Button 14 asks "Start the job?" and passes 14 on as the tag.
    ModuleAction::confirm(StringFormat::fill(QStringLiteral("%@ the job?"), {word}), this,
                          static_cast<int>(number));
}

// On the jobs list every alert is answered here and not by the base class. Only index 1 goes
// ahead; an alert with some other tag then ends in changeJobState, which finds no word for it.
void SqlServerBridgeDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (ModuleScreen::currentId(this) != QLatin1String(JobsScreen)) {
        TableDataController::clickedButtonAtIndex(alertView, buttonIndex);
        return;
    }
    if (alertView && buttonIndex == 1)
        changeJobState(alertView->tag());
}

void SqlServerBridgeDataController::changeJobState(int button) {
    const QString word = getAgentAction(static_cast<quint64>(button));
    if (word.isEmpty())
        return;
    // The job is read after the confirmation, so the name sent is the one selected at that moment.
    const std::optional<QString> job =
        needed(JobsScreen, QStringLiteral("Job"),
               button == static_cast<int>(kStart) ? ScriptSource::Use::Start : ScriptSource::Use::Stop);
    if (!job)
        return;
    ModuleAction::callForText(AgentType, QStringLiteral("ChangeJobState"), {*job, word}, viewController(),
                              this, [](const QString& text) { MessageHelper::ShowMessage(text, false); });
}

// ---- the tables list ----

void SqlServerBridgeDataController::addRow() {
    showTableAddEditScreen();
}

// Identical to addRow: nothing passed from here tells the designer which of the two was asked for.
void SqlServerBridgeDataController::editRow() {
    showTableAddEditScreen();
}

void SqlServerBridgeDataController::showTableAddEditScreen() {
    if (ModuleScreen::currentId(this) != QLatin1String(TablesScreen))
        return;
    ChildScreenSwap::perform(mainGridViewController(), QString::fromLatin1(DesignerScreen),
                             QStringLiteral("SEGUE_TABLE"), viewController());
}

// Asks the server for the DropTable text and opens it as Script does. The result is false on every
// path, even once the call is sent, so it says nothing about whether the request succeeded.
bool SqlServerBridgeDataController::deleteRow() {
    if (ModuleScreen::currentId(this) != QLatin1String(TablesScreen))
        return false;
    const std::optional<QString> table =
        needed(TablesScreen, QStringLiteral("Table"), ScriptSource::Use::Delete);
    if (!table)
        return false;
    // Without its schema the server would drop whatever its default schema holds under that name.
    const std::optional<QString> schema =
        needed(TablesScreen, QStringLiteral("Schema"), ScriptSource::Use::Delete);
    if (!schema)
        return false;
    // The order is table, schema, database, the reverse of how a full SQL Server name is written.
    const QVariantList parameters{*table, *schema, valueIn(DatabasesScreen, QStringLiteral("Database")),
                                  QStringLiteral("S")};
    QPointer<SqlServerBridgeDataController> self(this);
    ModuleAction::callForText(TableType, QStringLiteral("DropTable"), parameters, viewController(), this,
                              [self](const QString& text) { ScriptHandOff::open(self, text); });
    return false;
}
