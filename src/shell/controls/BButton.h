#pragma once

#include <QAbstractButton>
#include <QColor>

// A plain button in the theme's style: title in the button font and colour, shrinking to fit; with
// button borders on, the theme's bordered background image behind it.
class BButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BButton(QWidget* parent = nullptr);
    // At (0, 0), as wide as the title in the button font plus 10 points and 27 points high.
    explicit BButton(const QString& title, QWidget* parent = nullptr);

    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);
    bool hasBorderImage() const { return borderImage_; }
    // The title font at the current width.
    QFont fittedFont() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void initStyle();

    QColor titleColor_;
    bool borderImage_ = false;
    bool ringShown_ = false;
};
