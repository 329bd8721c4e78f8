#pragma once

#include <QColor>
#include <QWidget>

// Borders on chosen edges of a view, drawn over its subviews; they follow the view's size and let
// clicks through.
class ViewBorder : public QWidget {
    Q_OBJECT
public:
    // Adds (or replaces) the border of the view; the view owns it.
    static ViewBorder* addBorders(QWidget* view, Qt::Edges edges, double width, const QColor& color);
    // The view's border, or null.
    static ViewBorder* of(const QWidget* view);

    Qt::Edges edges() const { return edges_; }
    double borderWidth() const { return width_; }
    QColor color() const { return color_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ViewBorder(QWidget* view);

    Qt::Edges edges_;
    double width_ = 0;
    QColor color_;
};
