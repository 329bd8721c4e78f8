#pragma once

#include "forms/detail/QuickDetailViewController.h"

// The edit form of one sort of a grid: the column, by its header, and the direction.
class SortDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortDetailViewController(QObject* parent = nullptr);

    // An empty grouped root titled "Sort Columns"; the rows come with createFields.
    static FmRootElementPtr createForm();
    // The rows, once the caller is known: the column row lists the grid's column headers.
    void createFields() override;
    // Copies the values into the sort and lets the editor's data controller check and keep it; true (the
    // form closes) only when it accepted.
    Q_INVOKABLE bool Save(QVariantMap values);
    QSizeF popupContentSize() const override { return {600, 275}; }
};
