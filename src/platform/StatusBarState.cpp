/*
 * Holds one process-wide hidden flag and style, and emits changed only when a setter really alters
 * its value; the animated argument has no effect.
 */
#include "platform/StatusBarState.h"

StatusBarState& StatusBarState::shared() {
    static StatusBarState instance;
    return instance;
}

void StatusBarState::setHidden(bool hidden, bool animated) {
    Q_UNUSED(animated);
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    emit changed();
}

void StatusBarState::setStyle(Style style, bool animated) {
    Q_UNUSED(animated);
    if (style_ == style)
        return;
    style_ = style;
    emit changed();
}
