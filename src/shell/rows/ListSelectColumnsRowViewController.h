#pragma once

#include "shell/rows/ColumnsRowViewController.h"

// The a column grid of pick lists and file lists; all rows at once.
class ListSelectColumnsRowViewController : public ColumnsRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectColumnsRowViewController(QObject* parent = nullptr)
        : ColumnsRowViewController(parent) {}
    qint64 pageSize() override { return -1; }
};
