#include "modules/visualstudio/SourcePageCaret.h"

#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/PageKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <optional>

SourcePageCaret::SourcePageCaret(QPlainTextEdit* editor, QScrollArea* page)
    : QObject(editor), editor_(editor), page_(page) {
    follow_.setSingleShot(true);
    follow_.setInterval(0);
    connect(&follow_, &QTimer::timeout, this, &SourcePageCaret::showCaret);
    // An edit at the caret reports it too, where the caret stays put (Delete).
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { follow_.start(); });
    editor->installEventFilter(this);
    // The page's view made smaller (the keyboard's bar making room) keeps the caret in sight too.
    page->viewport()->installEventFilter(this);
}

QRect SourcePageCaret::shownPart() const {
    if (!editor_ || !page_ || !page_->viewport()->isAncestorOf(editor_))
        return {};
    const QWidget* view = editor_->viewport();
    return view->rect().intersected(
        QRect(view->mapFrom(page_->viewport(), QPoint(0, 0)), page_->viewport()->size()));
}

void SourcePageCaret::showCaret() {
    if (!editor_ || !page_ || !editor_->isVisible() || !page_->viewport()->isAncestorOf(editor_))
        return;
    // Where the text's view shows the caret (the view has followed it first), with the text's margin;
    // at the view's edge, the text's frame and scroll bar there too.
    const QRect view = editor_->viewport()->rect();
    const int margin = int(editor_->document()->documentMargin());
    const QRect caret =
        JoinedRowsLayout::cursorRect(editor_, editor_->textCursor()).adjusted(0, -margin, 0, margin);
    const QWidget* content = page_->widget();
    const int editorTop = editor_->mapTo(content, QPoint(0, 0)).y();
    const int viewTop = editor_->viewport()->mapTo(content, QPoint(0, 0)).y();
    const int top = caret.top() <= view.top() ? editorTop : viewTop + std::min(caret.top(), view.bottom());
    const int bottom = caret.bottom() >= view.bottom() ? editorTop + editor_->height()
                                                       : viewTop + std::max(caret.bottom(), view.top()) + 1;
    // Up and down only: the page is as wide as its view.
    QScrollBar* bar = page_->verticalScrollBar();
    const int viewHeight = page_->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewHeight)
        bar->setValue(std::min(top, bottom - viewHeight));
}

int SourcePageCaret::caretTop() const {
    return JoinedRowsLayout::cursorRect(editor_, editor_->textCursor()).top();
}

bool SourcePageCaret::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == editor_ &&
        goByShownPage(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::Resize && page_ && watched == page_->viewport() && editor_ &&
        editor_->hasFocus())
        follow_.start();
    return QObject::eventFilter(watched, event);
}

bool SourcePageCaret::goByShownPage(const QKeyEvent* key) {
    const std::optional<PageKey> page = pageKeyOf(key);
    if (!page)
        return false;
    const bool selecting = page->selecting;
    const bool down = page->down;
    if (!editor_ || !page_ ||
        !(editor_->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return false;
    // The caret in sight first; while the page shows the text's view whole, the view's own page keys serve.
    editor_->ensureCursorVisible();
    showCaret();
    const QRect shown = shownPart();
    if (shown.isEmpty() || shown.height() >= editor_->viewport()->height())
        return false;

    QTextCursor edge(editor_->document());
    edge.movePosition(down ? QTextCursor::End : QTextCursor::Start);
    const QRect edgeRow = JoinedRowsLayout::cursorRect(editor_, edge);
    // The page goes on from the first row not wholly shown; when the text's end shows already, the view
    // stays and the caret goes to the last row.
    int distance = 0;
    if (down ? edgeRow.bottom() > shown.bottom() : edgeRow.top() < shown.top()) {
        const QRect cut = JoinedRowsLayout::cursorRect(
            editor_,
            JoinedRowsLayout::cursorAt(editor_, QPoint(0, down ? shown.bottom() + 1 : shown.top() - 1)));
        distance = down ? cut.top() - shown.top() : shown.bottom() - cut.bottom();
        if (distance <= 0)
            distance = shown.height();
    }

    // The caret goes a row at a time, by the keys' own moves, as far as the view goes; never past the
    // first or the last row, where the key would be left to the page.
    QScrollBar* bar = editor_->verticalScrollBar();
    const int value = bar->value();
    const int caretWas = caretTop();
    QKeyEvent step(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up,
                   selecting ? Qt::ShiftModifier : Qt::NoModifier);
    for (;;) {
        // Until the caret's row is the one the view's move brings to where the caret was.
        const QRect row = JoinedRowsLayout::cursorRect(editor_, editor_->textCursor());
        if (row.top() == edgeRow.top() ||
            (distance > 0 && (down ? row.bottom() >= caretWas + distance : row.top() <= caretWas - distance)))
            break;
        const QTextCursor before = editor_->textCursor();
        // Sent accepted, as the window system sends a key: one a filter takes unaccepted goes on to the page.
        step.accept();
        QCoreApplication::sendEvent(editor_, &step);
        bar->setValue(value);
        const QTextCursor after = editor_->textCursor();
        if (after.position() == before.position() && after.anchor() == before.anchor())
            break;
    }
    scrollBy(down ? distance : -distance);
    showCaret();
    return true;
}

void SourcePageCaret::scrollBy(int distance) {
    if (distance == 0)
        return;
    // The text's view by whole rows, as far as it goes without passing the distance; the page the rest.
    QScrollBar* bar = editor_->verticalScrollBar();
    const int from = caretTop();
    const int step = distance > 0 ? 1 : -1;
    int moved = 0;
    while (moved != distance && (step > 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum())) {
        bar->setValue(bar->value() + step);
        const int now = from - caretTop();
        if (std::abs(now) > std::abs(distance)) {
            bar->setValue(bar->value() - step);
            break;
        }
        moved = now;
    }
    QScrollBar* pageBar = page_->verticalScrollBar();
    pageBar->setValue(pageBar->value() + distance - moved);
}
