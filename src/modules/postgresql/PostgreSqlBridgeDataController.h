#pragma once

#include "framework/data/TableDataController.h"

// The data controller of every PostgreSQL list: a tap only selects, and Script has the server write the
// selected object's definition and opens it in the query studio.
class PostgreSqlBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlBridgeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // Sends [database, [key values], schema, entity]; the text comes back in the column "text".
    Q_INVOKABLE void scriptTouched(QObject* button);
};
