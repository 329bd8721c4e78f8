#pragma once

#include "framework/data/TableDataController.h"

// The data controller of every MySQL list: a tap only selects, Script has the server write the selected
// object's CREATE statement for the query studio, and the tables list's add and edit open the table
// designer while its delete puts a DROP TABLE statement into the studio.
class MySqlBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlBridgeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // Sends [first key value, schema, entity]; the statement comes back in the column "CREATE <entity>".
    Q_INVOKABLE void scriptTouched(QObject* button);

    // Both open the table designer from the tables list.
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE void showTableAddEditScreen();
    // On the tables list the DROP statement waits in the studio; nothing is called or reloaded.
    Q_INVOKABLE bool deleteRow();

    // "DROP TABLE `schema`.`table` " with each backquote inside a name doubled, so that no name can end
    // its quotes.
    static QString dropTableText(const QString& schema, const QString& table);
};
