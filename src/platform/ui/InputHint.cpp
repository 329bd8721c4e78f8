/*
 * Shows a short framed note beside a field, reusing one label for each window. The label is a
 * direct child of the window and is found again by its object name, so no separate record of notes
 * is kept. A later call gives the same label its new field, text and place and restarts its time.
 * Hiding does not delete it, so it waits for the next call.
 */
#include "platform/ui/InputHint.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

const char* const kHintName = "inputHint";

QLabel* hintOf(const QWidget* window) {
    return window ? window->findChild<QLabel*>(QLatin1String(kHintName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Hides the note when its field loses the focus or the time is up.
class HintLabel : public QLabel {
public:
    explicit HintLabel(QWidget* window) : QLabel(window) {
        setObjectName(QLatin1String(kHintName));
        setWordWrap(true);
        setMargin(6);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        // The signal reports focus changes of the whole application, so only one that leaves this
        // field counts. The first test matters because old is null when nothing had the focus, and
        // field_ is null once its field is destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            if (old && old == field_)
                hide();
        });
    }

    void showFor(QWidget* field, const QString& text) {
        field_ = field;
        setText(text);
        setAccessibleName(text);
        QWidget* window = parentWidget();
        // A field 120 wide gets a note 200 wide in a window of 400, but 164 in a window of 180.
        const int width = qMin(qMax(field->width(), 200), window->width() - 16);
        resize(width, heightForWidth(width));
        const QPoint fieldTop = field->mapTo(window, QPoint(0, 0));
        const int x = qBound(8, fieldTop.x(), qMax(8, window->width() - width - 8));
        // Needs the height set by the resize above. A field at 20 with a note 30 high gives -12,
        // so the note goes below instead.
        const int above = fieldTop.y() - height() - 2;
        const int y = above >= 0 ? above : fieldTop.y() + field->height() + 2;
        move(x, y);
        show();
        raise();
        timer_.start(InputHint::ShownFor);
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }

private:
    QPointer<QWidget> field_;
    QTimer timer_;
};

} // namespace

void InputHint::show(QWidget* field, const QString& text) {
    if (!field || text.isEmpty())
        return;
    QWidget* window = field->window();
    // The cast is unchecked: no other direct child label of the window may bear this name.
    auto* hint = static_cast<HintLabel*>(hintOf(window));
    if (!hint)
        hint = new HintLabel(window);
    hint->showFor(field, text);
}

QLabel* InputHint::shownIn(const QWidget* window) {
    QLabel* hint = hintOf(window);
    return hint && hint->isVisible() ? hint : nullptr;
}
