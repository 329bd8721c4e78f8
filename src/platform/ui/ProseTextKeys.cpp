#include "platform/ui/ProseTextKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Ctrl+Tab is the desktop's other way out of a text that keeps Tab; here it goes as Tab does, and
// never types a tab either.
class ControlTabFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            !(modifiers & Qt::ControlModifier) || (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier)))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Ours, before any shortcut of the window.
            event->accept();
            return true;
        }
        const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

} // namespace

void ProseTextKeys::install(QPlainTextEdit* text) {
    if (!text)
        return;
    text->setTabChangesFocus(true);
    text->installEventFilter(new ControlTabFilter(text));
    text->setAccessibleDescription(wayOutDescription());
}

QString ProseTextKeys::wayOutDescription() {
    return QCoreApplication::translate("ProseTextKeys",
                                       "Tab and Shift+Tab leave the text for the next or previous control.");
}
