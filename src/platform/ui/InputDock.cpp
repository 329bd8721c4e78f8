#include "platform/ui/InputDock.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <algorithm>

namespace {
constexpr const char* kDocksAtBottom = "inputDocksAtBottom";

// The nearest view around the editor that takes the views at its bottom edge; null when none does.
QWidget* bottomDockArea(QWidget* editor) {
    for (QWidget* widget = editor->parentWidget(); widget && !widget->isWindow();
         widget = widget->parentWidget()) {
        if (widget->property(kDocksAtBottom).toBool())
            return widget;
    }
    return nullptr;
}

// A view without a size hint keeps the height it was given; within its own limits either way.
int wantedHeight(const QWidget* view) {
    if (!view)
        return 0;
    const QSize hint = view->sizeHint();
    const int height = hint.isValid() ? hint.height() : view->height();
    return std::clamp(height, view->minimumHeight(), std::max(view->minimumHeight(), view->maximumHeight()));
}

// A popover or sheet inside the editor's window took the keyboard (a popup window leaves the focus
// widget as it is): it lies over the docked views, which would draw on top of it.
bool takenWithinWindow(const QObject* editor) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != editor && focus->window() == static_cast<const QWidget*>(editor)->window();
}
} // namespace

InputDock& InputDock::shared() {
    static InputDock* dock = new InputDock;
    return *dock;
}

InputDock::Views& InputDock::viewsOf(QWidget* editor) {
    auto found = views_.find(editor);
    if (found == views_.end()) {
        editor->installEventFilter(this);
        connect(editor, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
        found = views_.insert(editor, Views{});
    }
    return *found;
}

void InputDock::forget(QObject* editor) {
    views_.remove(editor);
    if (editor == dockedKey_)
        undock();
}

void InputDock::setInputAccessoryView(QWidget* editor, QWidget* accessory) {
    if (!editor)
        return;
    InputDock& dock = shared();
    if (!accessory && !dock.views_.contains(editor))
        return;
    dock.viewsOf(editor).accessory = accessory;
}

QWidget* InputDock::inputAccessoryView(const QWidget* editor) {
    const auto found = shared().views_.constFind(editor);
    return found == shared().views_.constEnd() ? nullptr : found->accessory.data();
}

void InputDock::setInputView(QWidget* editor, QWidget* view) {
    if (!editor)
        return;
    InputDock& dock = shared();
    if (!view && !dock.views_.contains(editor))
        return;
    dock.viewsOf(editor).input = view;
}

QWidget* InputDock::inputView(const QWidget* editor) {
    const auto found = shared().views_.constFind(editor);
    return found == shared().views_.constEnd() ? nullptr : found->input.data();
}

void InputDock::reloadInputViews(QWidget* editor) {
    if (editor && editor->hasFocus())
        shared().dock(editor);
}

QWidget* InputDock::dockedEditor() {
    return shared().docked_.data();
}

void InputDock::setDocksAtBottom(QWidget* area, bool atBottom) {
    if (!area)
        return;
    area->setProperty(kDocksAtBottom, atBottom);
    InputDock& dock = shared();
    if (dock.docked_ && area->isAncestorOf(dock.docked_))
        dock.place();
}

void InputDock::dock(QWidget* editor) {
    const auto found = views_.constFind(editor);
    QWidget* accessory = found == views_.constEnd() ? nullptr : found->accessory.data();
    QWidget* input = found == views_.constEnd() ? nullptr : found->input.data();
    if (!accessory && !input) {
        undock();
        return;
    }
    if (docked_ != editor) {
        undock();
        docked_ = editor;
        dockedKey_ = editor;
        followAncestors(editor);
    }
    // Views that another editor (or this one, before a reload) showed and that now stay away.
    for (QWidget* shown : {shownAccessory_.data(), shownInput_.data()}) {
        if (shown && shown != accessory && shown != input)
            shown->hide();
    }
    shownAccessory_ = accessory;
    shownInput_ = input;
    QWidget* window = editor->window();
    for (QWidget* view : {accessory, input}) {
        if (view && view->parentWidget() != window)
            view->setParent(window);
    }
    place();
    for (QWidget* view : {accessory, input}) {
        if (view) {
            view->show();
            view->raise();
        }
    }
}

void InputDock::undock() {
    for (QWidget* shown : {shownAccessory_.data(), shownInput_.data()}) {
        if (shown)
            shown->hide();
    }
    shownAccessory_.clear();
    shownInput_.clear();
    stopFollowing();
    docked_.clear();
    dockedKey_ = nullptr;
}

// Over the bottom edge of the editor's dock area when it has one; else under the editor when there is
// room, else above it, else over the window's bottom edge like a keyboard. As wide as the area or the
// editor, but never narrower than the bar wants nor wider than the window.
void InputDock::place() {
    QWidget* editor = docked_.data();
    if (!editor)
        return;
    QWidget* window = editor->window();
    QWidget* accessory = shownAccessory_.data();
    QWidget* input = shownInput_.data();
    const int accessoryHeight = wantedHeight(accessory);
    const int inputHeight = wantedHeight(input);
    const int total = accessoryHeight + inputHeight;
    QWidget* area = bottomDockArea(editor);
    QWidget* anchor = area ? area : editor;
    const QPoint origin = anchor->mapTo(window, QPoint(0, 0));
    int width = anchor->width();
    if (accessory)
        width = std::max(width, accessory->minimumSizeHint().width());
    width = std::min(width, window->width());
    const int x = std::clamp(origin.x(), 0, std::max(0, window->width() - width));
    int y = origin.y() + editor->height();
    if (area)
        y = std::clamp(origin.y() + area->height(), 0, window->height()) - total;
    else if (y + total > window->height())
        y = origin.y() - total >= 0 ? origin.y() - total : std::max(0, window->height() - total);
    y = std::max(0, y);
    if (accessory)
        accessory->setGeometry(x, y, width, accessoryHeight);
    if (input)
        input->setGeometry(x, y + accessoryHeight, width, inputHeight);
}

void InputDock::followAncestors(QWidget* editor) {
    stopFollowing();
    // The editor moves when any widget that holds it moves or resizes.
    for (QWidget* widget = editor->parentWidget(); widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        followed_.append(widget);
    }
}

void InputDock::stopFollowing() {
    for (const QPointer<QWidget>& widget : followed_) {
        if (widget && !views_.contains(widget.data()))
            widget->removeEventFilter(this);
    }
    followed_.clear();
}

bool InputDock::eventFilter(QObject* watched, QEvent* event) {
    const bool isDocked = watched == dockedKey_;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (views_.contains(watched))
            dock(static_cast<QWidget*>(watched));
        break;
    case QEvent::FocusOut: {
        // The window losing activation or a popup opening leaves the editor in charge; an overlay in the
        // window that takes the keyboard hides the views until the editor has it back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool keeps = reason == Qt::ActiveWindowFocusReason ||
                           (reason == Qt::PopupFocusReason && !takenWithinWindow(watched));
        if (isDocked && !keeps)
            undock();
        break;
    }
    case QEvent::Hide:
        if (isDocked)
            undock();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (docked_)
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
