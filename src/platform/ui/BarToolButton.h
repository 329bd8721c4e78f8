#pragma once

#include <QColor>
#include <QToolButton>

// A tool button on a coloured bar. While the keyboard has it, it draws a ring along its edge in its
// title colour (the palette's button text unless set), where the style's highlight-coloured focus
// frame hardly shows on the bar.
class BarToolButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

    void setRingColor(const QColor& color);
    QColor ringColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor ringColor_;
    bool ringShown_ = false;
};
