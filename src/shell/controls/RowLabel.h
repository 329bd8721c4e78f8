#pragma once

#include <QLabel>

// The text of a grid cell. A value wider than its column ends in an ellipsis, as a column's title does;
// the label's text is what a screen reader reads: the beginning of a long value (ShownText).
class RowLabel : public QLabel {
    Q_OBJECT
public:
    explicit RowLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
