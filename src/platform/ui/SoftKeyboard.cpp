/*
 * Turns the visibility and place of the views docked under an editor into keyboard show and hide
 * signals. Focus changes and events of the watched views queue a refresh, which reads the docked
 * views again, watches those on screen and calls show() or hide(). Both of these compare with the
 * stored state first, so a refresh that finds nothing new emits nothing.
 */
#include "platform/ui/SoftKeyboard.h"

#include "platform/ui/InputDock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

SoftKeyboard& SoftKeyboard::shared() {
    static SoftKeyboard* keyboard = new SoftKeyboard;
    return *keyboard;
}

SoftKeyboard::SoftKeyboard() {
    // Forms ask for it while they are built on the pool; it belongs with the widgets.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The move comes before the first scheduleRefresh(), so that the queued call is posted to
        // the application's thread and not to the pool thread that happened to ask first.
        moveToThread(app->thread());
        if (auto* widgets = qobject_cast<QApplication*>(app))
            connect(widgets, &QApplication::focusChanged, this, [this] { scheduleRefresh(); });
        // An editor may have docked its views before anyone asked for the keyboard.
        scheduleRefresh();
    }
}

void SoftKeyboard::show(const QRectF& frame, double duration) {
    if (visible_ && frame == frame_)
        return;
    // State is stored before the signal, so a listener that asks isVisible() or frame() gets the
    // new answer.
    visible_ = true;
    frame_ = frame;
    emit keyboardWillShow(KeyboardNotification{frame, duration, 7});
}

void SoftKeyboard::hide(const QRectF& frameEnd, double duration) {
    if (!visible_)
        return;
    visible_ = false;
    frame_ = QRectF();
    emit keyboardWillHide(KeyboardNotification{frameEnd, duration, 7});
}

void SoftKeyboard::scheduleRefresh() {
    // Several events in one turn, such as a move with a resize, share one queued refresh.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a change that arrives while it runs can queue
            // another.
            refreshQueued_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void SoftKeyboard::refresh() {
    QWidget* editor = InputDock::dockedEditor();
    QList<QWidget*> shown;
    if (editor) {
        for (QWidget* view : {InputDock::inputAccessoryView(editor), InputDock::inputView(editor)})
            if (view && view->isVisible())
                shown.append(view);
    }
    watch(shown);
    if (shown.isEmpty()) {
        // Gone below the window, as the phone's keyboard slides away.
        const QRectF last = frame_;
        // A frame at y 700 with height 300 in a window ending at 1000 ends up at y 1000, same
        // size. If the keyboard is already hidden, hide() ignores the call.
        hide(QRectF(last.x(), qMax(windowBottom_, last.bottom()), last.width(), last.height()));
        return;
    }
    QRectF frame;
    // The frame is the union of the views: 400x44 at y 600 and 400x216 at y 644 make 400x260 at y
    // 600.
    for (QWidget* view : std::as_const(shown))
        frame |= QRectF(view->mapToGlobal(QPoint(0, 0)), QSizeF(view->size()));
    QWidget* window = editor->window();
    // Kept for the later hide, when there may be no editor left to ask for its window.
    windowBottom_ = window->mapToGlobal(QPoint(0, window->height())).y();
    show(frame);
}

void SoftKeyboard::watch(const QList<QWidget*>& views) {
    // A destroyed view has left a null QPointer and is skipped. Installing the filter again on a
    // view that stays does not double it, as Qt keeps one entry per filter object.
    for (const QPointer<QWidget>& old : std::as_const(watched_))
        if (old && !views.contains(old.data()))
            old->removeEventFilter(this);
    watched_.clear();
    for (QWidget* view : views) {
        view->installEventFilter(this);
        watched_.append(view);
    }
}

bool SoftKeyboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        scheduleRefresh();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
