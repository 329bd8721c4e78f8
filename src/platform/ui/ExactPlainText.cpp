#include "platform/ui/ExactPlainText.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace {

// The lines the document shows from `from` to `to`, read raw.
QStringList blockTexts(QTextBlock from, const QTextBlock& to) {
    QStringList texts;
    for (; from.isValid(); from = from.next()) {
        texts.append(from.text());
        if (from == to)
            break;
    }
    return texts;
}

} // namespace

ExactPlainText::ExactPlainText(QPlainTextEdit* editor) : QObject(editor), editor_(editor) {
    QTextDocument* document = editor->document();
    lines_ = TextLineEnds::unended(blockTexts(document->begin(), document->lastBlock()));
    undoStep_ = document->availableUndoSteps();
    connect(document, &QTextDocument::contentsChange, this, &ExactPlainText::contentsChanged);
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { commandAdded_ = true; });
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

// A colouring set on a line's layout waits in the document to be reported with the next edit, which then
// seems to reach every line coloured since: what waits is drawn before the user's input can edit.
bool ExactPlainText::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (editor_)
            editor_->document()->markContentsDirty(editor_->textCursor().position(), 0);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ExactPlainText* ExactPlainText::of(const QPlainTextEdit* editor) {
    return editor ? editor->findChild<ExactPlainText*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ExactPlainText::setText(const QString& text) {
    if (!editor_)
        return;
    lines_ = TextLineEnds(text);
    loading_ = true;
    editor_->setPlainText(text);
    loading_ = false;
    const QTextDocument* document = editor_->document();
    undoStep_ = document->availableUndoSteps();
    commandAdded_ = false;
    if (lines_.size() != document->blockCount())
        catchUp();
}

QString ExactPlainText::text() const {
    if (!editor_)
        return {};
    const QTextDocument* document = editor_->document();
    return lines_.joined(blockTexts(document->begin(), document->lastBlock()));
}

void ExactPlainText::contentsChanged(int position, int removed, int added) {
    if (loading_ || !editor_)
        return;
    const QTextDocument* document = editor_->document();
    // Undo and Redo move through the document's steps without adding one: the lines go back to what
    // they were at that step, ends and all.
    const int step = document->availableUndoSteps();
    const bool edited = std::exchange(commandAdded_, false) || step == undoStep_;
    undoStep_ = step;
    if (!edited) {
        lines_.restore(step);
        if (lines_.size() != document->blockCount())
            catchUp();
        return;
    }
    const QTextBlock first = document->findBlock(position);
    // The lines the change reached as they were: the text before it is as it was.
    const qsizetype firstLine = std::min<qsizetype>(first.blockNumber(), lines_.size() - 1);
    qsizetype lastLine = firstLine;
    qsizetype reach = position - first.position() + removed;
    while (reach > lines_.at(lastLine).text.size() && lastLine + 1 < lines_.size()) {
        reach -= lines_.at(lastLine).text.size() + 1;
        ++lastLine;
    }
    // The count may take in the document's closing mark, past its last character.
    const QTextBlock last = document->findBlock(std::min(position + added, document->characterCount() - 1));
    const qsizetype lastLength = lines_.at(lastLine).text.size();
    const TextLineEnds::Reach where{position - first.position(), lastLength - std::min(reach, lastLength)};
    lines_.replace(firstLine, lastLine - firstLine + 1, blockTexts(first, last), step, where);
    if (lines_.size() != document->blockCount())
        catchUp();
}

void ExactPlainText::catchUp() {
    const QTextDocument* document = editor_->document();
    lines_.replace(0, lines_.size(), blockTexts(document->begin(), document->lastBlock()),
                   document->availableUndoSteps());
}
