#include "platform/text/ExactPlainText.h"

#include "platform/text/JoinedRowsLayout.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

// Keys that type into a line or move the caret across lines, where a long line is shown as pieces.

void ExactPlainText::typeKey(const QString& text, const std::function<void()>& key) {
    if (!editor_) {
        key();
        return;
    }
    QTextDocument* document = editor_->document();
    takeUpKeysLeft();
    QTextCursor cursor = editor_->textCursor();
    // Joined as the toolkit joins typed keys: one after another at the caret with nothing else put in
    // between (the character before the caret the last put in), never across the place the text was last
    // saved at, and never over a selection (which starts a step).
    const bool goesOn = document->revision() == typedRevision_ && cursor.position() == typedAt_ &&
                        !cursor.hasSelection() && document->isModified() && !editor_->overwriteMode() &&
                        typedDeleting_ == 0 &&
                        together_.placeOf(realPosition(cursor.position()) - 1) + 1 == together_.nextPlace();
    const int changesBefore = changes_;
    if (goesOn && !typedCut_) {
        // The toolkit's own key, which it joins to the characters typed before it.
        key();
    } else {
        // The first key of a step, or the first after a cut, is put in here, as an edit block that the
        // toolkit's keys after it join and a cut can take in. Its own handling would keep the caret in
        // view before the block ends, with the line laid out as it was.
        if (goesOn)
            cursor.joinPreviousEditBlock();
        else
            cursor.beginEditBlock();
        if (editor_->overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
            cursor.deleteChar();
        cursor.insertText(text);
        cursor.endEditBlock();
        editor_->setTextCursor(cursor);
    }
    typedCut_ = false;
    if (changes_ == changesBefore) {
        typedRevision_ = -1;
        return;
    }
    tidyPieces();
    const QTextBlock block = editor_->textCursor().block();
    if (block.length() - 1 > 2 * pieceLength_ && lines_.size() == document->blockCount()) {
        // The rows before the caret's may be more once cut (a piece's last row ends at its seam): the
        // caret's row is scrolled back to where it was.
        const QRect before = editor_->cursorRect();
        cutIntoPieces(block);
        followCaret();
        typedCut_ = true;
        const QRect after = editor_->cursorRect();
        if (after.top() != before.top() && after.height() > 0) {
            QScrollBar* bar = editor_->verticalScrollBar();
            bar->setValue(bar->value() + (after.top() - before.top()) / after.height());
        }
    }
    editor_->ensureCursorVisible();
    typedRevision_ = document->revision();
    typedAt_ = editor_->textCursor().position();
    typedDeleting_ = 0;
    noteKeysLeft();
}

bool ExactPlainText::deleteKey(const QKeyEvent* key) {
    const bool forward = key->matches(QKeySequence::Delete);
    const bool backward = key->key() == Qt::Key_Backspace && !(key->modifiers() & ~Qt::ShiftModifier);
    if (!editor_ || editor_->isReadOnly() || (!forward && !backward) || lines_.seamCount() == 0)
        return false;
    QTextDocument* document = editor_->document();
    takeUpKeysLeft();
    QTextCursor cursor = editor_->textCursor();
    // A selection, nothing to take out, or a list's or an indent's Backspace: the toolkit's own.
    if (cursor.hasSelection() || (forward ? cursor.atEnd() : cursor.atStart()) ||
        (backward && cursor.atBlockStart() && (cursor.currentList() || cursor.blockFormat().indent() > 0)))
        return false;
    const int direction = forward ? 1 : -1;
    const int here = realPosition(cursor.position());
    // What the key takes, as the user counts: a Delete the character after the caret (a mark with the
    // letter it goes with), a Backspace one before it (a pair's two halves together).
    int taken = 1;
    if (forward && !cursor.atBlockEnd()) {
        QTextCursor after = cursor;
        after.movePosition(QTextCursor::NextCharacter);
        taken = std::max(after.position() - cursor.position(), 1);
    } else if (backward && cursor.positionInBlock() > 1) {
        const QString text = cursor.block().text();
        const int at = cursor.positionInBlock();
        taken = text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate() ? 2 : 1;
    }
    const int from = forward ? here : here - taken;
    const qint64 place = together_.placeOf(from);
    // As the toolkit joins it to the run of Backspaces and Deletes before it, nothing else done since:
    // never a line end taken out, and only characters right after where the run's were, put in right
    // after them, or right before, put in right before them; whatever seams lie between.
    const bool lineEnd = forward ? cursor.atBlockEnd() && !continuesLine(cursor.blockNumber())
                                 : cursor.atBlockStart() && !continuesLine(cursor.blockNumber() - 1);
    const bool goesOn = document->revision() == typedRevision_ && typedDeleting_ != 0 && !lineEnd &&
                        !typedLineEnd_ && document->isModified() && place >= 0 &&
                        ((from == takenAt_ && place == takenTo_) ||
                         (from + taken == takenAt_ && place + taken == takenFrom_));
    const int changesBefore = changes_;
    // An edit block keeps the caret it was opened at, and an Undo puts the caret back there: a step is
    // opened where its first character goes, so that an Undo leaves the caret after the characters put
    // back, as on the line held whole.
    QTextCursor opener(document);
    if (goesOn) {
        opener.joinPreviousEditBlock();
    } else {
        opener.setPosition(forward ? cursor.position() : cursor.position() - taken);
        opener.beginEditBlock();
    }
    if (forward)
        cursor.deleteChar();
    else
        cursor.deletePreviousChar();
    opener.endEditBlock();
    editor_->setTextCursor(cursor);
    if (changes_ == changesBefore) {
        typedRevision_ = -1;
        return true;
    }
    // Where the characters taken out in this step were, and their places.
    if (goesOn && from == takenAt_) {
        takenTo_ += taken;
    } else {
        takenAt_ = from;
        takenFrom_ = place;
        if (!goesOn)
            takenTo_ = place + taken;
    }
    tidyPieces();
    editor_->ensureCursorVisible();
    typedRevision_ = document->revision();
    typedAt_ = editor_->textCursor().position();
    typedDeleting_ = direction;
    typedLineEnd_ = lineEnd;
    noteKeysLeft();
    return true;
}

void ExactPlainText::aimStepCaret(int from, int to, int changedFrom, int changedTo) {
    stepEnded_ = false;
    stepCursor_ = QTextCursor();
    const auto left = keysLeft_.find(std::max(from, to));
    if (from == to || left == keysLeft_.end() || left->second.deleting == 0 || left->second.takenAt < 0) {
        stepCaret_ = -1;
        return;
    }
    // On the line held whole the run is one change: its characters go back together, the caret after them.
    const KeysLeft& keys = left->second;
    stepCaret_ = to < from ? keys.takenAt + int(keys.takenTo - keys.takenFrom) : keys.takenAt;
    stepFrom_ = changedFrom;
    stepTo_ = changedTo;
    // Only the Undo under way: one of the document's own is over by the time events are handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            stepCaret_ = -1;
            stepEnded_ = false;
            stepCursor_ = QTextCursor();
        },
        Qt::QueuedConnection);
}

void ExactPlainText::placeStepCaret() {
    if (!stepEnded_ || !editor_)
        return;
    const int wanted = std::exchange(stepCaret_, -1);
    stepEnded_ = false;
    const QTextCursor before = std::exchange(stepCursor_, QTextCursor());
    QTextCursor caret = editor_->textCursor();
    // The toolkit's caret is a new one, at the edge of a change it put back or took out: any other is
    // one that was set since.
    if (wanted < 0 || caret.isCopyOf(before) || caret.hasSelection() || caret.position() < stepFrom_ ||
        caret.position() > stepTo_ || wanted > realLength() || realPosition(caret.position()) == wanted)
        return;
    caret.setPosition(documentPosition(wanted));
    editor_->setTextCursor(caret);
}

void ExactPlainText::pastedAtCaret() {
    if (!editor_)
        return;
    const QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection() || (cursor.atBlockStart() && !continuesLine(cursor.blockNumber() - 1)))
        return;
    typedRevision_ = editor_->document()->revision();
    typedAt_ = cursor.position();
    // The paste's last command is not the toolkit's to join a key to: the key goes in by an edit block.
    typedCut_ = true;
    typedDeleting_ = 0;
    typedLineEnd_ = false;
    noteKeysLeft();
}

qreal ExactPlainText::xToKeep(const QTextCursor& cursor) const {
    if (cursor.isCopyOf(keptCaret_))
        return keptX_;
    const QTextBlock block = cursor.block();
    // Along a joined row, from where the row held whole puts the caret.
    if (auto* joined = qobject_cast<JoinedRowsLayout*>(editor_->document()->documentLayout()))
        joined->measureExactlyBefore(block);
    // A piece's row stands where its joined row places it once its bounds are asked for.
    editor_->document()->documentLayout()->blockBoundingRect(block);
    const int at = cursor.positionInBlock();
    const QTextLine row = block.layout() ? block.layout()->lineForTextPosition(at) : QTextLine();
    return row.isValid() ? row.cursorToX(at) : editor_->document()->documentMargin();
}

int ExactPlainText::placeAtX(const QTextBlock& block, int row, qreal x) const {
    auto* joined = qobject_cast<JoinedRowsLayout*>(editor_->document()->documentLayout());
    if (const QTextBlock piece = joined ? joined->pieceAt(block, x) : QTextBlock(); piece.isValid()) {
        const int position = piece.position() + piece.layout()->lineAt(0).xToCursor(x);
        // At a seam the caret stands at the start of the piece after it.
        const bool atSeam =
            position == piece.position() + piece.length() - 1 && continuesLine(piece.blockNumber());
        return atSeam ? position + 1 : position;
    }
    editor_->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* rows = block.layout();
    if (!rows || rows->lineCount() == 0)
        return block.position();
    const QTextLine line = rows->lineAt(std::clamp(row, 0, rows->lineCount() - 1));
    return block.position() + line.xToCursor(x);
}

void ExactPlainText::keepX(const QTextCursor& caret, qreal x) {
    keptX_ = x;
    keptCaret_ = caret;
}

std::optional<ExactPlainText::LineKey> ExactPlainText::lineKey(const QKeyEvent* key) {
    const bool selecting =
        key->matches(QKeySequence::SelectNextLine) || key->matches(QKeySequence::SelectPreviousLine);
    const bool down =
        key->matches(QKeySequence::MoveToNextLine) || key->matches(QKeySequence::SelectNextLine);
    if (!down && !selecting && !key->matches(QKeySequence::MoveToPreviousLine))
        return std::nullopt;
    return LineKey{down, selecting};
}

void ExactPlainText::stayAtTextEdge(QTextCursor cursor, const LineKey& key) {
    if (key.selecting) {
        cursor.movePosition(key.down ? QTextCursor::End : QTextCursor::Start, QTextCursor::KeepAnchor);
        editor_->setTextCursor(cursor);
    }
    editor_->ensureCursorVisible();
}

bool ExactPlainText::goToNextLine(const QKeyEvent* key) {
    auto* joined = qobject_cast<JoinedRowsLayout*>(editor_->document()->documentLayout());
    // The keys move no caret where the keyboard does not select (they scroll).
    if (!joined || editor_->lineWrapMode() != QPlainTextEdit::NoWrap || lines_.seamCount() == 0 ||
        !(editor_->textInteractionFlags() & Qt::TextSelectableByKeyboard))
        return false;
    const std::optional<LineKey> move = lineKey(key);
    if (!move)
        return false;
    const bool down = move->down;
    // Every Up and Down is taken here while lines are in pieces, those between lines held whole too: the x
    // kept through them is this one, not the toolkit's.
    QTextCursor cursor = editor_->textCursor();
    const qreal x = xToKeep(cursor);
    const QTextBlock block = cursor.block();
    // The row before or after: beyond the caret's joined row where it is on one, else in the caret's
    // block where it has more rows, else in the block beyond.
    QTextBlock target = down ? block.next() : block.previous();
    int row = down ? 0 : std::numeric_limits<int>::max();
    if (joined->pieceAt(block, x).isValid()) {
        const auto [first, last] = piecesOfLine(block);
        target = down ? last.next() : first.previous();
    } else if (const QTextLine here = block.layout()->lineForTextPosition(cursor.positionInBlock());
               here.isValid() && here.lineNumber() + (down ? 1 : -1) >= 0 &&
               here.lineNumber() + (down ? 1 : -1) < block.layout()->lineCount()) {
        target = block;
        row = here.lineNumber() + (down ? 1 : -1);
    }
    if (!target.isValid()) {
        stayAtTextEdge(cursor, *move);
        return true;
    }
    cursor.setPosition(placeAtX(target, row, x),
                       move->selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor_->setTextCursor(cursor);
    keepX(cursor, x);
    return true;
}
