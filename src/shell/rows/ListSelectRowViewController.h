#pragma once

#include "shell/rows/GenericRowViewController.h"

// The tiles of pick lists and file dialogs; all rows at once.
class ListSelectRowViewController : public GenericRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectRowViewController(QObject* parent = nullptr)
        : GenericRowViewController(parent) {}
    qint64 pageSize() override { return -1; }
};
