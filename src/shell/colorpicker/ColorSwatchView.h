/*
 * Declares a widget that keeps a fill colour and a corner radius, which its setters change and its
 * paint handler reads back.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A colour in a rectangle with rounded corners.
class ColorSwatchView : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatchView(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    // Corners are square until a radius is set.
    qreal cornerRadius_ = 0.0;
};
