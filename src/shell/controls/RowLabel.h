#pragma once

#include <QLabel>

// A text cell of a column grid.
class RowLabel : public QLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent = nullptr);
};
