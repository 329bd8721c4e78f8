#pragma once

#include <QWidget>
#include <functional>

// The transparent full-screen view behind a popup's panel: a press on it (outside the panel) runs the
// outside callback and goes no further; a press on the panel runs the inside callback and reaches the
// panel as usual. Tab and Backtab go round the panel's controls and never leave it; Escape runs the
// escape callback, or is a press outside when there is none.
class TrevaneTouchView : public QWidget {
    Q_OBJECT
public:
    using TouchBlock = std::function<void()>;

    explicit TrevaneTouchView(QWidget* parent = nullptr);
    ~TrevaneTouchView() override;

    void setTouchedOutsideBlock(TouchBlock block);
    void setTouchedInsideBlock(TouchBlock block);
    void setEscapeBlock(TouchBlock block);

    // The view a press at the point would reach (this view when outside every subview); runs the matching
    // callback.
    QWidget* hitTest(const QPoint& point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void touched(QWidget* hit);

    TouchBlock touchedOutside_;
    TouchBlock touchedInside_;
    TouchBlock escape_;
    bool filtering_ = false;
};
