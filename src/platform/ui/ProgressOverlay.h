#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinner over the whole of a view that swallows touches while shown.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers the given view and follows its size.
    explicit ProgressOverlay(QWidget* view);

    static ProgressOverlay* showHUDAddedTo(QWidget* view, bool animated);

    void setContentColor(const QColor& color) { contentColor_ = color; }
    QColor contentColor() const { return contentColor_; }
    void setBezelColor(const QColor& color) { bezelColor_ = color; }
    void showAnimated(bool animated);
    void hideAnimated(bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor contentColor_ = Qt::darkGray;
    QColor bezelColor_ = Qt::transparent;
    QTimer* spin_;
    int step_ = 0;
};
