#pragma once

#include "framework/data/TableDataController.h"

// The workspace's own screen: its toolbar's Home leaves the module, Save sends the shown source page.
class VisualStudioHomeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioHomeDataController(QObject* parent = nullptr);

    Q_INVOKABLE void homeTouched(QObject* button) override;
    // Only a page of a solution file is saved; a decompiled page or any other tab sends nothing.
    Q_INVOKABLE void saveTouched(QObject* button);
};
