#pragma once

#include "shell/rows/GenericRowViewController.h"

// One 120-point tile per filter of a filter editor: and/or, column, operator and value.
class FilterRowViewController : public GenericRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterRowViewController(QObject* parent = nullptr)
        : GenericRowViewController(parent) {}

    QSizeF getRowSize() override;
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;
};
