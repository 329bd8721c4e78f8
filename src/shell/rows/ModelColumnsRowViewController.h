#pragma once

#include "shell/rows/ColumnsRowViewController.h"

#include <QStringList>

// A column grid over local records (saved bridges and servers): headers, widths and values come from
// the data controller; a tap on a header sorts by it.
class ModelColumnsRowViewController : public ColumnsRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ModelColumnsRowViewController(QObject* parent = nullptr);

    // Header text -> width.
    std::optional<QHash<QString, double>> modelColumnWidth;
    QStringList headers;

    void initColumns();
    QSizeF getRowSize() override;
    void clear() override { modelColumnWidth.reset(); }
    qint64 pageSize() override { return -1; }
    void CreateHeader(QWidget* header) override;
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;
    void headerLabelTouched(int tag);
};
