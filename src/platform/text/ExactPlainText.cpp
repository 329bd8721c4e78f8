#include "platform/text/ExactPlainText.h"

#include "platform/text/JoinedRowsLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtWidgets/private/qwidgettextcontrol_p.h>
#include <algorithm>
#include <utility>

namespace {

// Stands for a line's end while lines are compared as one run of characters: no line holds it.
constexpr QChar kLineBreak = QChar::ParagraphSeparator;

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

ExactPlainText::ExactPlainText(QPlainTextEdit* editor, const QString& defaultEnd)
    : QObject(editor), editor_(editor), defaultEnd_(defaultEnd) {
    QTextDocument* document = editor->document();
    lines_ = TextLineEnds::unended(blockTexts(document->begin(), document->lastBlock()), defaultEnd_);
    followCaret();
    // A caret moved inside an edit not yet reported (a drop's) is not where the edit began.
    const auto followUnlessEditing = [this] {
        if (editor_ && editor_->document()->revision() == revision_)
            followCaret();
    };
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, followUnlessEditing);
    connect(editor, &QPlainTextEdit::selectionChanged, this, followUnlessEditing);
    // Page keys one after another aim at the y the first found the caret at, until the caret moves.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { pageYKept_ = false; });
    undoStep_ = document->availableUndoSteps();
    connect(document, &QTextDocument::contentsChange, this, &ExactPlainText::contentsChanged);
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { commandAdded_ = true; });
    // An Undo or a Redo of keys across a seam: the caret the editor's control sets once the step is
    // done is moved to where the line held whole has it (aimStepCaret).
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (stepCaret_ >= 0 && !stepEnded_ && editor_) {
            stepEnded_ = true;
            stepCursor_ = editor_->textCursor();
        }
    });
    if (auto* control = editor->findChild<QWidgetTextControl*>(QString(), Qt::FindDirectChildrenOnly))
        connect(control, &QWidgetTextControl::microFocusChanged, this, &ExactPlainText::placeStepCaret);
    // Where the editor shows a long line's pieces on one row, they are found here.
    if (auto* joined = qobject_cast<JoinedRowsLayout*>(document->documentLayout()))
        joined->follow(this);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        noteScroll();
        if (lines_.seamCount() > 0)
            queueRows(0, 0, true);
    });
    // The toolkit's own scrolls (the caret kept in view) move the scroll bar unheard; the view's move tells,
    // and the rows at its top are stood as after any scroll. Not amid an edit of the pieces' own (seams
    // moved): the rows are read there half made, and are stood once it is done.
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy == 0 || !editor_)
            return;
        if (!loading_) {
            noteScroll(dy < 0);
            return;
        }
        scrolledDown_ = dy < 0;
        scrolledTo_ = editor_->verticalScrollBar()->value();
    });
    connect(editor->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ExactPlainText::keepScrollRange);
    // Also where the toolkit, counting anew, finds the range it set before: the rows may have changed.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ExactPlainText::keepScrollRange);
    // Rows held back while a step waited to be redone are cut once none waits (the last one redone).
    connect(document, &QTextDocument::redoAvailable, this, [this](bool available) {
        if (!available && editor_ && lines_.seamCount() > 0 && rowWidth_ != editor_->viewport()->width())
            queueRows(0, 0, true);
    });
}

// A colouring set on a line's layout and not drawn yet is reported with the next edit as if it reached
// every line coloured since; the edit is read from the caret, so that only costs a comparison of those
// lines. It is not drawn here before each input: that would lay the caret's line out once more for every
// key, which on a long line costs as much as the key itself.
bool ExactPlainText::eventFilter(QObject* watched, QEvent* event) {
    // Shift+Return would put a U+2028 inside the line, which the user sees as a line break but the
    // receiver does not: it starts a line, as Return does.
    if (event->type() == QEvent::KeyPress && editor_ && watched == editor_ && !editor_->isReadOnly() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent lineEnd(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(editor_, &lineEnd);
        event->accept();
        return true;
    }
    // A key taken here is accepted: the toolkit hands one left unaccepted on to the widgets around the
    // editor even when a filter took it, and a page that scrolls would move by it.
    if (event->type() == QEvent::KeyPress && editor_ && watched == editor_) {
        if (goToLineEdge(static_cast<QKeyEvent*>(event)) || goToNextLine(static_cast<QKeyEvent*>(event)) ||
            goToWrappedRow(static_cast<QKeyEvent*>(event)) || goToRowEdge(static_cast<QKeyEvent*>(event)) ||
            goByPage(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        stepOverSeam(static_cast<QKeyEvent*>(event));
    }
    // The rows change with the width lines wrap at: a line in pieces is cut again once laid out anew.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && editor_ &&
        watched == editor_->viewport() && lines_.seamCount() > 0) {
        queueRows(0, 0, true);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The selection the input will replace: an Undo may have left it without a signal.
        followCaret();
        stepCaret_ = -1;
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
    const TextLineEnds was = std::exchange(lines_, TextLineEnds(text, defaultEnd_));
    QString shown;
    if (lines_.cutLongLines(pieceLength_)) {
        shown.reserve(text.size() + lines_.size());
        for (qsizetype line = 0; line < lines_.size(); ++line) {
            if (line > 0)
                shown += QLatin1Char('\n');
            shown += lines_.at(line).text;
        }
    }
    loading_ = true;
    replaced_ = &was;
    editor_->setPlainText(shown.isNull() ? text : shown);
    replaced_ = nullptr;
    loading_ = false;
    const QTextDocument* document = editor_->document();
    undoStep_ = document->availableUndoSteps();
    commandAdded_ = false;
    keysLeft_.clear();
    redoCarets_.clear();
    together_.reset(realLength());
    followCaret();
    if (lines_.size() != document->blockCount())
        catchUp();
    queueRows(0, 0, true);
}

bool ExactPlainText::midEdit() const {
    return editor_ && editor_->document()->revision() != revision_;
}

void ExactPlainText::followCaret() {
    if (!editor_)
        return;
    const QTextCursor cursor = editor_->textCursor();
    revision_ = editor_->document()->revision();
    anchor_ = cursor.anchor();
    caret_ = cursor.position();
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
    ++changes_;
    const QTextDocument* document = editor_->document();
    // Undo and Redo move through the document's steps without adding one: the lines go back to what
    // they were at that step, ends and all. An edit throws away the steps there were to redo, so while
    // there are some the change is none (an input method's composition shown after an Undo is reported
    // as a change), and nothing is tidied into a step that would throw them away.
    const int step = document->availableUndoSteps();
    const bool commandAdded = std::exchange(commandAdded_, false);
    const bool edited = (commandAdded || step == undoStep_) && !document->isRedoAvailable();
    if (edited)
        forgetKeysLeft(std::min(undoStep_, step), step <= undoStep_);
    const int before = undoStep_;
    undoStep_ = step;
    if (!edited) {
        lines_.restore(step);
        if (lines_.size() != document->blockCount())
            catchUp();
        together_.goToStep(before, step);
        if (together_.length() != realLength())
            together_.reset(realLength());
        followCaret();
        editedFrom_ = -1;
        aimStepCaret(before, step, position, position + added);
        return;
    }
    stepCaret_ = -1;
    // Where a piece may have been left empty or a line grown long, to be tidied once the edit is done.
    editedFrom_ = position;
    editedTo_ = position + added;
    if (!tidyQueued_) {
        tidyQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { tidyPieces(); }, Qt::QueuedConnection);
    }
    // A Redo leaves the caret after what the edit put in last: where the edit left the caret, when that is
    // in the change (a drop's also holds where the text was taken out), else at the change's end.
    const int caret = editor_->textCursor().position();
    const int redoneAt = caret >= position && caret <= position + added
                             ? caret
                             : std::min(position + added, document->characterCount() - 1);
    if (takeCaretEdit(position, removed, added, before, step)) {
        if (lines_.size() != document->blockCount())
            catchUp();
        followCaret();
        noteRedoCaret(step, redoneAt);
        return;
    }
    followCaret();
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
    // Not read from the caret: the lines the change reached as put in now.
    const qsizetype reachedFrom = realPosition(first.position());
    const qsizetype reachedTo = realPosition(last.position() + last.length() - 1);
    followPlaces(reachedFrom, reachedTo - reachedFrom - (realLength() - together_.length()),
                 reachedTo - reachedFrom, before, step);
    noteRedoCaret(step, redoneAt);
}

qsizetype ExactPlainText::realLength() const {
    return editor_ ? realPosition(editor_->document()->characterCount() - 1) : 0;
}

void ExactPlainText::followPlaces(qsizetype at, qsizetype removed, qsizetype added, int before, int step) {
    if (at < 0 || removed < 0 || added < 0 || at + removed > together_.length()) {
        together_.reset(realLength());
        return;
    }
    together_.replace(at, removed, added, before, step);
    if (together_.length() != realLength())
        together_.reset(realLength());
}

void ExactPlainText::noteKeysLeft() {
    keysLeft_[editor_->document()->availableUndoSteps()] = {
        realPosition(typedAt_), typedDeleting_, typedLineEnd_, takenAt_, takenFrom_, takenTo_};
}

void ExactPlainText::takeUpKeysLeft() {
    QTextDocument* document = editor_->document();
    if (document->revision() == typedRevision_)
        return;
    const auto found = keysLeft_.find(document->availableUndoSteps());
    if (found == keysLeft_.end())
        return;
    const KeysLeft& left = found->second;
    typedRevision_ = document->revision();
    typedAt_ = documentPosition(left.at);
    // The step's last command is not the toolkit's to join a key to: the key goes in by an edit block.
    typedCut_ = true;
    typedDeleting_ = left.deleting;
    typedLineEnd_ = left.lineEnd;
    takenAt_ = left.takenAt;
    takenFrom_ = left.takenFrom;
    takenTo_ = left.takenTo;
}

void ExactPlainText::forgetKeysLeft(int from, bool wentOn) {
    keysLeft_.erase(keysLeft_.upper_bound(wentOn ? from - 1 : from), keysLeft_.end());
}

bool ExactPlainText::takeCaretEdit(int position, int removed, int added, int lastStep, int step) {
    const QTextDocument* document = editor_->document();
    const int caret = editor_->textCursor().position();
    const int grown = added - removed;
    int from = std::min(anchor_, caret_);
    int to = std::max(anchor_, caret_);
    if (from == to && caret < from)
        from = caret;
    else if (from == to && caret == from)
        to = from - grown;
    if (to < from || from < 0)
        return false;
    const int inserted = caret - from;
    if (inserted < 0 || inserted - (to - from) != grown) {
        if (from == to)
            return false;
        // A drag takes the seams in what it moves out, and puts the text in without them.
        const int seams = seamsWithin(from, to);
        if (grown != -seams || !takeCaretMove(position, removed, from, to, caret, step, seams))
            return false;
        // What a drag moves goes in as put in now: the places are taken from scratch.
        together_.reset(realLength());
        return true;
    }
    // Text put in or taken out through the caret leaves it without a selection: one it still holds was moved
    // along by an edit made elsewhere, say before it.
    if (editor_->textCursor().hasSelection())
        return false;
    // The lines reached, before and after, from the first line of the reported change or the edit to the
    // last: outside the edit they must read the same.
    const QTextBlock first = document->findBlock(std::min(position, from));
    const qsizetype firstLine = first.blockNumber();
    if (!first.isValid() || firstLine >= lines_.size())
        return false;
    const int base = first.position();
    const qsizetype reachedBefore = std::max(position + removed, to) - base;
    QString before;
    qsizetype lastLine = firstLine;
    for (;;) {
        before += lines_.at(lastLine).text;
        if (before.size() >= reachedBefore || lastLine + 1 >= lines_.size())
            break;
        before += kLineBreak;
        ++lastLine;
    }
    // The count may take in the document's closing mark, past its last character.
    const QTextBlock last =
        document->findBlock(std::min(std::max(position + added, caret), document->characterCount() - 1));
    const QString after = blockTexts(first, last).join(kLineBreak);
    const qsizetype start = from - base;
    const qsizetype stop = to - base;
    if (stop > before.size() || after.size() != before.size() - (stop - start) + inserted ||
        QStringView(before).left(start) != QStringView(after).left(start) ||
        QStringView(before).mid(stop) != QStringView(after).mid(start + inserted))
        return false;
    const auto lineOf = [&](qsizetype at) {
        return firstLine + QStringView(before).left(at).count(kLineBreak);
    };
    const auto columnOf = [&](qsizetype at) { return at - (before.lastIndexOf(kLineBreak, at - 1) + 1); };
    const int seamsTaken = seamsWithin(from, to);
    const QStringList made = after.mid(start, inserted).split(kLineBreak);
    lines_.replaceRange(lineOf(start), start == 0 ? 0 : columnOf(start), lineOf(stop),
                        stop == 0 ? 0 : columnOf(stop), made, step);
    const int at = realPosition(from);
    followPlaces(at, to - from - seamsTaken, realPosition(caret) - at, lastStep, step);
    return true;
}

bool ExactPlainText::takeCaretMove(int position, int removed, int from, int to, int caret, int step,
                                   int seams) {
    const QTextDocument* document = editor_->document();
    const int length = to - from;
    const int droppedAt = caret - (length - seams);
    if (droppedAt < 0 || droppedAt == from)
        return false;
    // Where it went in the text as it was.
    const int at = droppedAt > from ? droppedAt + length : droppedAt;
    const int low = std::min({position, from, at});
    const int high = std::max({position + removed, to, at});
    const QTextBlock first = document->findBlock(low);
    const qsizetype firstLine = first.blockNumber();
    if (!first.isValid() || firstLine >= lines_.size())
        return false;
    const int base = first.position();
    qsizetype reached = lines_.at(firstLine).text.size();
    qsizetype lastLine = firstLine;
    while (reached < high - base && lastLine + 1 < lines_.size())
        reached += 1 + lines_.at(++lastLine).text.size();
    // Past both ends of the move, the document is shorter by the seams it took out.
    const QTextBlock last = document->findBlock(std::min(high - seams, document->characterCount() - 1));
    return lines_.moveRange(firstLine, lastLine - firstLine + 1, from - base, to - base, at - base,
                            blockTexts(first, last), step);
}

void ExactPlainText::catchUp() {
    const QTextDocument* document = editor_->document();
    lines_.replace(0, lines_.size(), blockTexts(document->begin(), document->lastBlock()),
                   document->availableUndoSteps());
}
