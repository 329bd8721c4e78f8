#pragma once

#include "framework/data/TableDataController.h"

// The data controller of every Oracle list: a tap only selects; Script has the server write the selected
// object's definition into the query studio; Dependencies and References open the dependency lists of
// the selected object; the tables list's add and edit open the table designer and its delete hands a
// DROP TABLE text to the studio.
class OracleBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleBridgeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnItem(qint64 index) override;

    // Sends [object name, owner, entity]; the text comes back in the column "QUERY".
    Q_INVOKABLE void scriptTouched(QObject* button);

    Q_INVOKABLE void dependentTouched(QObject* button);
    Q_INVOKABLE void referenceTouched(QObject* button);

    // Both open the table designer from the tables list.
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE void showTableAddEditScreen();
    // Puts "DROP TABLE owner.table " into the studio; nothing is called, and the answer is always false
    // so that the list is not reloaded.
    Q_INVOKABLE bool deleteRow();

    // A name as the statement must spell it: a plain upper-case name that is not a reserved word stays
    // bare, any other is quoted with its inner quotes doubled, so that its letter case is kept and it
    // cannot end the quote.
    static QString quotedName(const QString& name);

private:
    // Opens that dependency list for the selected row over this list.
    void openDependencyList(const QString& screenId);
};
