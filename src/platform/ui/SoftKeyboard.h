#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QWidget;

// What the phone toolkit's keyboard will-show and will-hide notifications carry.
struct KeyboardNotification {
    // Where the keyboard ends up, in global (screen) coordinates.
    QRectF frameEnd;
    double animationDuration = 0.25;
    // The toolkit's curve number (7: the keyboard's own curve).
    int animationCurve = 7;
};
Q_DECLARE_METATYPE(KeyboardNotification)

// The desktop has no soft keyboard: what docks under the focused editor (its input accessory and input
// view, see InputDock) stands for it. It comes up when docked views show and goes when they hide;
// screens that make room for the keyboard listen here. Main thread only.
class SoftKeyboard : public QObject {
    Q_OBJECT
public:
    static SoftKeyboard& shared();

    bool isVisible() const { return visible_; }
    // Global coordinates; empty while hidden.
    QRectF frame() const { return visible_ ? frame_ : QRectF(); }

    // The keyboard came up, or moved, to that frame.
    void show(const QRectF& frame, double duration = 0.25);
    // It went away; the frame is where it ended up, below the editor's window.
    void hide(const QRectF& frameEnd, double duration = 0.25);

signals:
    void keyboardWillShow(const KeyboardNotification& notification);
    void keyboardWillHide(const KeyboardNotification& notification);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SoftKeyboard();
    // Reads the docked views once the focus change or the views' own change has settled.
    void scheduleRefresh();
    void refresh();
    void watch(const QList<QWidget*>& views);

    bool visible_ = false;
    QRectF frame_;
    double windowBottom_ = 0;
    bool refreshQueued_ = false;
    QList<QPointer<QWidget>> watched_;
};
