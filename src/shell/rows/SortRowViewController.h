#pragma once

#include "shell/rows/GenericRowViewController.h"

// One 30-point row per sort of a sort editor: the column and its direction.
class SortRowViewController : public GenericRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortRowViewController(QObject* parent = nullptr)
        : GenericRowViewController(parent) {}

    QSizeF getRowSize() override;
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;
};
