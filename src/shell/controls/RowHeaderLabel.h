#pragma once

#include <QColor>
#include <QLabel>

// A column header: header colours and font, with a border line along its bottom edge only. A title wider
// than its column ends in an ellipsis, clear of the next column's; the label's text stays whole.
class RowHeaderLabel : public QLabel {
    Q_OBJECT
public:
    // Points kept free on either side of the title.
    static constexpr int TextInset = 4;

    explicit RowHeaderLabel(QWidget* parent = nullptr);

    // The title as drawn in the label's width.
    QString shownText() const;

    QColor borderColor() const { return borderColor_; }
    float borderWidth() const { return borderWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    QColor borderColor_;
    float borderWidth_ = 0;
};
