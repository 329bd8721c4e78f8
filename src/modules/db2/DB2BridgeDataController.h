#pragma once

#include "framework/data/TableDataController.h"

// The data controller of every DB2 list: a tap only selects, and Script has the server write the selected
// object's definition and opens it in the query studio.
class DB2BridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2BridgeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // Sends [object name, schema, entity], the name being the row's first key field; the text comes back
    // in the column "TEXT".
    Q_INVOKABLE void scriptTouched(QObject* button);
};
