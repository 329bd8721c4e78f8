#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A horizontal gradient background: the colours evenly spaced from the left edge to the right.
class GradientView : public QWidget {
    Q_OBJECT
public:
    explicit GradientView(QWidget* parent = nullptr);

    // Fewer than two colours leave the view as it was.
    void setColors(const QList<QColor>& colors);
    QList<QColor> colors() const { return colors_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> colors_;
};
