#pragma once

#include "framework/data/TableDataController.h"

// Shows a result another screen already has: the query studio's reply, or a reply handed over in the
// opening screen's extraData. Sends nothing.
class QueryResultDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit QueryResultDataController(QObject* parent = nullptr);

    void loadData(const ParentPtr& parent) override;
};
