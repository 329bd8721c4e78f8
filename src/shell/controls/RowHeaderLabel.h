#pragma once

#include <QColor>
#include <QLabel>

// A column header: header colours and font, with a border line along its bottom edge only.
class RowHeaderLabel : public QLabel {
    Q_OBJECT
public:
    explicit RowHeaderLabel(QWidget* parent = nullptr);

    QColor borderColor() const { return borderColor_; }
    float borderWidth() const { return borderWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor borderColor_;
    float borderWidth_ = 0;
};
