#pragma once

#include "forms/modules/ScriptSource.h"
#include "framework/data/TableDataController.h"
#include "modules/sqlserver/SqlServerBridgeScreenData.h"

#include <optional>

// The data controller of every SQL Server list: Script, Size and Help on the selected object, starting
// and stopping Agent jobs, and the tables list's add, edit and delete.
class SqlServerBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerBridgeDataController(QObject* parent = nullptr);

    // A tap only selects the row.
    Q_INVOKABLE void tapOnItem(qint64 index) override;

    // The object's script from the bridge, opened in the query studio.
    Q_INVOKABLE void scriptTouched(QObject* button);
    // The space a database or table uses, shown as a result grid.
    Q_INVOKABLE void sizeTouched(QObject* button);
    // The screen's help procedure on the selected object, shown as a result grid.
    Q_INVOKABLE void helpTouched(QObject* button);

    // "Start" for 14, "Stop" for 15, an empty text otherwise.
    static QString getAgentAction(quint64 button);
    // Asks before starting or stopping the selected job.
    Q_INVOKABLE void showAgentAction(QObject* button);
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // Both open the table designer from the tables list.
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE void showTableAddEditScreen();
    // The tables list's delete hands the server's DROP statement to the studio; nothing is reloaded.
    Q_INVOKABLE bool deleteRow();

    // "[a.b]" with each "]" of a part doubled, so that no name can end the bracket.
    static QString bracketed(const QStringList& parts);

private:
    SqlServerBridgeScreenDataPtr sqlScreen() const;
    // A column of the row selected on that screen (this one or an ancestor); empty when none.
    QString valueIn(const char* screenId, const QString& column) const;
    // As valueIn for a value the action cannot do without: nothing, and the user told which is missing,
    // when the row has none.
    std::optional<QString> needed(const char* screenId, const QString& column, ScriptSource::Use use) const;
    // A Script input of the selected row that is there but blank; the user is told which.
    bool blankScriptName(const SqlServerBridgeScreenData& screen) const;
    // The tables list is this screen or one on the road up to it, with a row selected.
    bool tablesListAbove() const;
    // Runs the command in the database and shows its result tables over this list.
    void runForResult(const QString& database, const QString& command);
    void changeJobState(int button);
};
