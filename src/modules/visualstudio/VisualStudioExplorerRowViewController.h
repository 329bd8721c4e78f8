#pragma once

#include "shell/rows/GenericRowViewController.h"

// The explorer's rows: all on one page, image, caption and disclosure; a reference has nothing below it,
// so its row has no disclosure.
class VisualStudioExplorerRowViewController : public GenericRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioExplorerRowViewController(QObject* parent = nullptr);

    qint64 pageSize() override { return -1; }
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;
};
