#pragma once

#include <QLabel>

// A column title in a grid's header, with a line along its bottom edge.
class RowHeaderLabel : public QLabel {
    Q_OBJECT
public:
    explicit RowHeaderLabel(QWidget* parent = nullptr);

signals:
    void touched();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
