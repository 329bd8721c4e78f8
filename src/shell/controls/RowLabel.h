#pragma once

#include <QLabel>

// The text of a grid cell.
class RowLabel : public QLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent = nullptr);
};
