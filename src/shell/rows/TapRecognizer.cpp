#include "shell/rows/TapRecognizer.h"

#include "platform/ui/HeldWidgetAccessible.h"
#include "platform/ui/WidgetDestruction.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <mutex>

namespace {

// Screen readers see a tappable image as a button named by what it does.
class TappableAccessible : public HeldWidgetAccessible {
public:
    explicit TappableAccessible(QWidget* view) : HeldWidgetAccessible(view, QAccessible::Button) {}
    // A tappable title is named by its text unless it was given a name of its own.
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        return own;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // A disabled view (in a popup fading out, say) or one under a modal window takes no press from a
    // reader, as it takes no tap.
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled() && !held())
            if (TapRecognizer* recognizer = TapRecognizer::of(widget()))
                recognizer->tap();
    }
};

QAccessibleInterface* tappableFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    Q_UNUSED(className);
    auto* view = qobject_cast<QWidget*>(object);
    return view && TapRecognizer::of(view) ? new TappableAccessible(view) : nullptr;
}

} // namespace

TapRecognizer::TapRecognizer(QWidget* view, std::function<void(QWidget*)> action)
    : QObject(view), view_(view), action_(std::move(action)) {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(tappableFactory); });
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    view->setCursor(Qt::PointingHandCursor);
    // Tab stops at it and Enter or Space taps it, as at any button.
    view->setFocusPolicy(Qt::TabFocus);
    view->installEventFilter(this);
}

TapRecognizer* TapRecognizer::attach(QWidget* view, std::function<void(QWidget*)> action) {
    if (!view)
        return nullptr;
    delete of(view);
    auto* recognizer = new TapRecognizer(view, std::move(action));
    // An interface made before the view became tappable would keep describing it as a plain view.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    return recognizer;
}

TapRecognizer* TapRecognizer::of(const QWidget* view) {
    return view ? view->findChild<TapRecognizer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TapRecognizer::tap() {
    if (view_ && action_)
        action_(view_.data());
}

bool TapRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseMove:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            return false;
        tap();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = view_->rect().contains(mouse->position().toPoint());
        if (pressed_ && inside && mouse->button() == Qt::LeftButton) {
            pressed_ = false;
            tap();
        }
        pressed_ = false;
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
