#pragma once

#include "framework/data/TableDataController.h"

// The data controller of every Access list: a tap only selects, and Script has the bridge write the
// selected object's text and opens it in the query studio.
class AccessBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessBridgeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // One single call of [[key values], entity]; the text is the reply's first row.
    Q_INVOKABLE void scriptTouched(QObject* button);
};
