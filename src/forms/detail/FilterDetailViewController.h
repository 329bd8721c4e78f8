#pragma once

#include "forms/detail/QuickDetailViewController.h"

// The edit form of one filter of a grid: the joining word, the column, the operator and the value. The
// choice rows keep the chosen display text, which the filter editor's data controller translates.
class FilterDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterDetailViewController(QObject* parent = nullptr);

    // An empty grouped root titled "Filter"; the rows come with createFields.
    static FmRootElementPtr createForm();
    // The rows, once the caller is known: the column row lists the grid's column headers.
    void createFields() override;
    // Copies the values into the filter and lets the editor's data controller check and keep it; true
    // (the form closes) only when it accepted.
    Q_INVOKABLE bool Save(QVariantMap values);
    QSizeF popupContentSize() const override { return {600, 350}; }
};
