#pragma once

#include "shell/rows/ColumnsRowViewController.h"

// The column grid of pick lists and file lists; all rows at once.
class ListSelectColumnsRowViewController : public ColumnsRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectColumnsRowViewController(QObject* parent = nullptr)
        : ColumnsRowViewController(parent) {}
    qint64 pageSize() override { return -1; }

protected:
    // A list to pick from takes its view's width, in a popover or a side panel alike: long entries end
    // in an ellipsis instead of the list scrolling sideways a little.
    bool fitsViewWidth() const override { return true; }
};
