#include "platform/text/ExactPlainText.h"

#include "platform/text/LinePieces.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <functional>
#include <utility>

// A very long line shown as pieces: reading and counting across their seams, keys at a seam, pieces made
// on paste, joined when emptied and cut again when a line grows long.

int ExactPlainText::seamsWithin(int from, int to) const {
    if (lines_.seamCount() == 0)
        return 0;
    int seams = 0;
    qsizetype start = 0;
    for (qsizetype line = 0; line + 1 < lines_.size() && start <= to; ++line) {
        const qsizetype end = start + lines_.at(line).text.size();
        if (end >= from && end < to && TextLineEnds::isSeam(lines_.at(line).end))
            ++seams;
        start = end + 1;
    }
    return seams;
}

QString ExactPlainText::takenOut(int from, int length) const {
    if (!editor_ || length <= 0)
        return {};
    const TextLineEnds& lines = replaced_ ? *replaced_ : lines_;
    // Before the change the document read as the lines do: the line it began in starts where it did.
    qsizetype line = 0;
    qsizetype column = from;
    if (!replaced_) {
        const QTextBlock block = editor_->document()->findBlock(from);
        if (!block.isValid())
            return {};
        line = block.blockNumber();
        column = from - block.position();
    }
    QString text;
    qsizetype left = length;
    for (; line < lines.size(); ++line, column = 0) {
        const QString& each = lines.at(line).text;
        if (column > each.size())
            return {};
        const qsizetype taken = std::min(left, each.size() - column);
        text += QStringView(each).sliced(column, taken);
        left -= taken;
        if (left == 0 || line + 1 == lines.size())
            break;
        if (!TextLineEnds::isSeam(lines.at(line).end))
            text += QLatin1Char('\n');
        --left;
    }
    return text;
}

bool ExactPlainText::continuesLine(int block) const {
    return block >= 0 && block < lines_.size() - 1 && TextLineEnds::isSeam(lines_.at(block).end);
}

std::pair<QTextBlock, QTextBlock> ExactPlainText::piecesOfLine(const QTextBlock& block) const {
    if (!block.isValid() || lines_.seamCount() == 0)
        return {block, block};
    // Searched for in the seams, which run on from one piece to the next: a line of thousands of pieces is
    // not walked.
    const int number = block.blockNumber();
    const qsizetype at = lines_.seamsBefore(number);
    const qsizetype seams = lines_.seamCount();
    // The most seams that end the pieces just before `number` (`back`) or from it on: a run of seams is one
    // of lines one after another, so a count holds when its farthest seam is where the run would put it.
    const auto longest = [](qsizetype most, const auto& holds) {
        qsizetype low = 0;
        while (low < most) {
            const qsizetype mid = low + (most - low + 1) / 2;
            if (holds(mid))
                low = mid;
            else
                most = mid - 1;
        }
        return low;
    };
    const qsizetype back =
        longest(at, [&](qsizetype count) { return lines_.seamLine(at - count) == number - count; });
    const qsizetype on = longest(
        seams - at, [&](qsizetype count) { return lines_.seamLine(at + count - 1) == number + count - 1; });
    const QTextDocument* document = block.document();
    const int last = std::min(int(number + on), document->blockCount() - 1);
    return {back == 0 ? block : document->findBlockByNumber(int(number - back)),
            last == number ? block : document->findBlockByNumber(last)};
}

QString ExactPlainText::textBetween(int from, int to) const {
    QString text;
    if (!editor_ || to <= from)
        return text;
    const QTextDocument* document = editor_->document();
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !continuesLine(block.blockNumber() - 1))
            text += QLatin1Char('\n');
        const int start = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        if (end > start)
            text += QStringView(block.text()).sliced(start, end - start);
    }
    return text;
}

int ExactPlainText::realPosition(int position) const {
    if (!editor_ || lines_.seamCount() == 0)
        return position;
    const int at = editor_->document()->findBlock(position).blockNumber();
    return at < 0 ? position : position - int(lines_.seamsBefore(at));
}

int ExactPlainText::documentPosition(int real) const {
    if (!editor_ || lines_.seamCount() == 0)
        return real;
    // The seam at the end of a piece stands at the user's place where the piece ends less the seams before
    // it, which grows from seam to seam: the seams at or before `real` are found by halves.
    const QTextDocument* document = editor_->document();
    qsizetype low = 0;
    qsizetype high = lines_.seamCount();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const QTextBlock piece = document->findBlockByNumber(int(lines_.seamLine(middle)));
        if (piece.isValid() && piece.position() + piece.length() - 1 - middle <= real)
            low = middle + 1;
        else
            high = middle;
    }
    return real + int(low);
}

bool ExactPlainText::seamInWordAt(int position, bool ahead) const {
    if (!editor_)
        return false;
    const QTextDocument* document = editor_->document();
    const QTextBlock block = document->findBlock(position);
    const int number = block.blockNumber();
    int before = -1;
    if (ahead && position == block.position() + block.length() - 1 && continuesLine(number))
        before = position - 1;
    else if (!ahead && position == block.position() && continuesLine(number - 1))
        before = position - 2;
    if (before < 0 || block.length() == 1 || (!ahead && block.previous().length() == 1))
        return false;
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); };
    return inWord(document->characterAt(before)) && inWord(document->characterAt(before + 2));
}

std::optional<std::pair<int, int>> ExactPlainText::wordAlong(int real) const {
    if (!editor_)
        return std::nullopt;
    const auto [first, last] = piecesOfLine(editor_->document()->findBlock(documentPosition(real)));
    const int lineFrom = realPosition(first.position());
    const int lineTo = realPosition(last.position() + last.length() - 1);
    // Read in a stretch of the line about the place, widened while the word reaches an end of it that
    // is not the line's.
    for (qint64 reach = 2 * qint64(pieceLength_);; reach *= 4) {
        const int from = int(std::max<qint64>(lineFrom, real - reach));
        const int to = int(std::min<qint64>(lineTo, real + reach));
        QTextDocument stretch;
        stretch.setDocumentLayout(new QPlainTextDocumentLayout(&stretch));
        QTextOption unwrapped = stretch.defaultTextOption();
        unwrapped.setWrapMode(QTextOption::NoWrap);
        stretch.setDefaultTextOption(unwrapped);
        QTextCursor cursor(&stretch);
        cursor.insertText(textBetween(documentPosition(from), documentPosition(to)));
        cursor.setPosition(real - from);
        if (!cursor.movePosition(QTextCursor::StartOfWord))
            return std::nullopt;
        const int start = cursor.position();
        if (!cursor.movePosition(QTextCursor::EndOfWord))
            return std::nullopt;
        const int end = cursor.position();
        if ((start > 0 || from == lineFrom) && (end < to - from || to == lineTo))
            return std::pair{from + start, from + end};
    }
}

std::pair<int, int> ExactPlainText::lineSpan(qsizetype line) const {
    if (!editor_)
        return {0, 0};
    const QTextDocument* document = editor_->document();
    qsizetype current = 0;
    int start = -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (current == line && start < 0)
            start = block.position();
        if (continuesLine(block.blockNumber()))
            continue;
        if (current == line)
            return {start, block.position() + block.length() - 1};
        ++current;
    }
    const int end = document->characterCount() - 1;
    return {end, end};
}

bool ExactPlainText::goToLineEdge(const QKeyEvent* key) {
    if (editor_->lineWrapMode() != QPlainTextEdit::NoWrap)
        return false;
    const bool toEnd =
        key->matches(QKeySequence::MoveToEndOfLine) || key->matches(QKeySequence::SelectEndOfLine);
    const bool toStart =
        key->matches(QKeySequence::MoveToStartOfLine) || key->matches(QKeySequence::SelectStartOfLine);
    if (!toEnd && !toStart)
        return false;
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock here = cursor.block();
    if (toEnd ? !continuesLine(here.blockNumber()) : !continuesLine(here.blockNumber() - 1))
        return false;
    const auto [first, last] = piecesOfLine(here);
    const QTextBlock block = toEnd ? last : first;
    const bool selecting =
        key->matches(QKeySequence::SelectEndOfLine) || key->matches(QKeySequence::SelectStartOfLine);
    cursor.setPosition(toEnd ? block.position() + block.length() - 1 : block.position(),
                       selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor_->setTextCursor(cursor);
    return true;
}

void ExactPlainText::stepOverSeam(const QKeyEvent* key) {
    const bool forward =
        key->matches(QKeySequence::MoveToNextChar) || key->matches(QKeySequence::MoveToNextWord) ||
        key->matches(QKeySequence::SelectNextChar) || key->matches(QKeySequence::SelectNextWord);
    const bool backward =
        key->matches(QKeySequence::MoveToPreviousChar) || key->matches(QKeySequence::MoveToPreviousWord) ||
        key->matches(QKeySequence::SelectPreviousChar) || key->matches(QKeySequence::SelectPreviousWord);
    const bool deleteForward =
        key->matches(QKeySequence::Delete) || key->matches(QKeySequence::DeleteEndOfWord);
    const bool deleteBackward = key->matches(QKeySequence::DeleteStartOfWord) ||
                                (key->key() == Qt::Key_Backspace && !(key->modifiers() & ~Qt::ShiftModifier));
    const bool lineEnd = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                         !(key->modifiers() & ~Qt::KeypadModifier);
    if (!forward && !backward && !deleteForward && !deleteBackward && !lineEnd)
        return;
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    if (lineEnd) {
        // A line end typed at a seam takes its place, rather than leaving a piece with nothing in it
        // that would show as an empty line.
        if (cursor.hasSelection() || editor_->isReadOnly())
            return;
        if (position == block.position() + block.length() - 1 && continuesLine(block.blockNumber()))
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        else if (position == block.position() && continuesLine(block.blockNumber() - 1))
            cursor.setPosition(position - 1, QTextCursor::KeepAnchor);
        else
            return;
        // The same place to the user: the view stays where it is until the line end is in.
        QScrollBar* bar = editor_->verticalScrollBar();
        const int value = bar->value();
        editor_->setTextCursor(cursor);
        bar->setValue(value);
        return;
    }
    const bool selecting =
        key->matches(QKeySequence::SelectNextChar) || key->matches(QKeySequence::SelectNextWord) ||
        key->matches(QKeySequence::SelectPreviousChar) || key->matches(QKeySequence::SelectPreviousWord);
    // A selection is what these keys take out or leave from.
    if (cursor.hasSelection() && !selecting)
        return;
    if ((deleteForward || deleteBackward) && editor_->isReadOnly())
        return;
    // Right and Left go the other way through a line written right to left.
    const bool rightToLeft = block.layout() && block.textDirection() == Qt::RightToLeft;
    const bool ahead = deleteForward || (rightToLeft ? backward : forward);
    const auto mode = selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // Past every seam there: a piece may have been emptied.
    int to = position;
    for (QTextBlock at = block;
         ahead && at.isValid() && to == at.position() + at.length() - 1 && continuesLine(at.blockNumber());
         at = at.next())
        ++to;
    for (QTextBlock at = block;
         !ahead && at.isValid() && to == at.position() && continuesLine(at.blockNumber() - 1);
         at = at.previous())
        to = at.previous().position() + at.previous().length() - 1;
    if (to != position)
        cursor.setPosition(to, mode);
    const bool wordAhead = key->matches(QKeySequence::DeleteEndOfWord);
    if ((wordAhead || key->matches(QKeySequence::DeleteStartOfWord)) && !cursor.hasSelection()) {
        // A word that pieces' edges cut goes whole, as a move by words takes it.
        QTextCursor word(cursor);
        const auto move = wordAhead ? QTextCursor::NextWord : QTextCursor::PreviousWord;
        word.movePosition(move, QTextCursor::KeepAnchor);
        for (int pieces = 0; pieces < 1024 && seamInWordAt(word.position(), wordAhead); ++pieces) {
            word.setPosition(word.position() + (wordAhead ? 1 : -1), QTextCursor::KeepAnchor);
            word.movePosition(move, QTextCursor::KeepAnchor);
        }
        cursor = word;
    }
    if ((deleteForward || deleteBackward) && !cursor.hasSelection()) {
        // A character that is all its piece holds goes with the seam beside it, in the one edit: a piece
        // left with nothing would show as an empty line.
        const QTextBlock piece = cursor.block();
        const int start = piece.position();
        const int end = start + piece.length() - 1;
        const QTextDocument* document = editor_->document();
        int from = cursor.position();
        int until = from;
        if (deleteForward) {
            QTextCursor next(cursor);
            next.movePosition(QTextCursor::NextCharacter);
            until = next.position();
        } else if (from > start) {
            from -= document->characterAt(from - 1).isLowSurrogate() && from - 1 > start &&
                            document->characterAt(from - 2).isHighSurrogate()
                        ? 2
                        : 1;
        }
        const int number = piece.blockNumber();
        if (from == start && until == end && end > start &&
            (continuesLine(number) || continuesLine(number - 1))) {
            const bool seamAfter = continuesLine(number);
            cursor.setPosition(seamAfter ? start : start - 1);
            cursor.setPosition(seamAfter ? end + 1 : end, QTextCursor::KeepAnchor);
        }
    }
    if (cursor.position() == position && cursor.anchor() == editor_->textCursor().anchor())
        return;
    // The toolkit takes out what a delete key reaches without telling of a caret move: page keys after it
    // still aim at the y the page keys before it found.
    const KeepPageY keepPageY(*this, deleteForward || deleteBackward);
    // Nor does it scroll before the key: the view goes where the edit leaves the caret. A caret at a row's
    // end moved back over the seam shows at the end of the row before, which may be out of view.
    QScrollBar* bar = editor_->verticalScrollBar();
    const int value = bar->value();
    const bool down = scrolledDown_;
    editor_->setTextCursor(cursor);
    if ((deleteForward || deleteBackward) && bar->value() != value) {
        bar->setValue(value);
        noteScroll(down);
    }
}

int ExactPlainText::pasteUndoCaret() const {
    if (!editor_)
        return -1;
    const QTextCursor caret = editor_->textCursor();
    if (caret.hasSelection() || caret.position() != 0)
        return -1;
    const int at = std::min(lineSpan(0).second + 1, editor_->document()->characterCount() - 1);
    return at > 0 ? at : -1;
}

bool ExactPlainText::insertInPieces(const QString& text, bool pasted) {
    if (!editor_ || editor_->isReadOnly() || text.isEmpty())
        return false;
    QTextDocument* document = editor_->document();
    QTextCursor cursor = editor_->textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(to);
    if (!first.isValid() || !last.isValid() || last.blockNumber() >= lines_.size() ||
        lines_.size() != document->blockCount())
        return false;
    // The first line put in goes on from the text before the selection, the last one into the text after
    // it: the pieces are cut in the line they make, within what is put in.
    const TextLineEnds parts(text); // cut into lines as the document cuts it
    const QString before = first.text().left(from - first.position());
    const QString after = last.text().mid(to - last.position());
    QStringList made;
    QList<qsizetype> seams;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i).text;
        const qsizetype lead = i == 0 ? before.size() : 0;
        const qsizetype trail = i == parts.size() - 1 ? after.size() : 0;
        if (lead + part.size() + trail <= pieceLength_) {
            made.append(part);
            continue;
        }
        const QString line = (lead > 0 ? before : QString()) + part + (trail > 0 ? after : QString());
        qsizetype start = 0;
        for (const qsizetype at : LinePieces::cuts(line, pieceLength_)) {
            if (at <= lead || at >= lead + part.size())
                continue;
            made.append(part.sliced(start, at - lead - start));
            seams.append(made.size() - 1);
            start = at - lead;
        }
        made.append(start == 0 ? part : part.sliced(start));
    }
    const int undoAt = pasteUndoCaret();
    if (seams.isEmpty()) {
        if (!pasted || undoAt < 0)
            return false;
        // No line to cut: the toolkit's paste, whose lines and line ends are followed as any edit's, in a
        // block opened where the step must keep the place its Undo leaves the caret.
        QTextCursor opened(document);
        opened.setPosition(undoAt);
        opened.beginEditBlock();
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
        opened.endEditBlock();
        editor_->setTextCursor(cursor);
        editor_->ensureCursorVisible();
        return true;
    }
    const int firstLine = first.blockNumber();
    const int lastLine = last.blockNumber();
    const int column = from - first.position();
    const int lastColumn = to - last.position();
    // Put in as one edit, which is the user's one undo step; it is taken into the lines here, where its
    // seams are known, rather than read back from the document. Put in as the toolkit's paste puts text
    // in, so that an Undo leaves the caret where it leaves a paste's, and in a block opened where the
    // step must keep that place.
    const int seamsTaken = seamsWithin(from, to);
    loading_ = true;
    QTextCursor opened(document);
    if (undoAt >= 0) {
        opened.setPosition(undoAt);
        opened.beginEditBlock();
    }
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(made.join(QChar::ParagraphSeparator)));
    if (undoAt >= 0)
        opened.endEditBlock();
    const int step = document->availableUndoSteps();
    lines_.replaceRange(firstLine, column, lastLine, lastColumn, made, step, seams);
    forgetKeysLeft(std::min(undoStep_, step), step <= undoStep_);
    const int lastStep = std::exchange(undoStep_, step);
    commandAdded_ = false;
    if (lines_.size() != document->blockCount())
        catchUp();
    loading_ = false;
    noteRedoCaret(step, cursor.position());
    // Brought into view once the lines hold the seams the rows are laid out by.
    editor_->setTextCursor(cursor);
    const int at = realPosition(from);
    followPlaces(at, to - from - seamsTaken, realPosition(cursor.position()) - at, lastStep, step);
    followCaret();
    editor_->ensureCursorVisible();
    queueRows(0, 0, true);
    return true;
}

void ExactPlainText::tidyPieces(bool cutLongLines) {
    tidyQueued_ = false;
    if (!editor_ || editedFrom_ < 0)
        return;
    QTextDocument* document = editor_->document();
    const int from = std::exchange(editedFrom_, -1);
    const int to = std::min(editedTo_, document->characterCount() - 1);
    // Without pieces nothing can have been emptied, and only a drop or an input method is cut.
    if (lines_.size() != document->blockCount() || from > to || (!cutLongLines && lines_.seamCount() == 0))
        return;
    // From the last, so that the places of those before stay as they are.
    const QTextBlock first = document->findBlock(from).previous();
    QTextBlock block = document->findBlock(to).next();
    if (!block.isValid())
        block = document->lastBlock();
    while (block.isValid() && block != first) {
        const QTextBlock before = block.previous();
        const int number = block.blockNumber();
        const int position = block.position();
        const bool seamAfter = continuesLine(number);
        const bool seamBefore = continuesLine(number - 1);
        const int length = block.length() - 1;
        if (length == 0 && (seamAfter || seamBefore)) {
            // An emptied piece goes with the seam it touches; its line end, if it has one of its own, stays.
            editInLastStep(
                [&](QTextCursor& cursor) {
                    cursor.setPosition(position);
                    if (seamAfter)
                        cursor.deleteChar();
                    else
                        cursor.deletePreviousChar();
                },
                [&](int step) {
                    if (seamAfter)
                        lines_.replaceRange(number, 0, number + 1, 0, {QString()}, step);
                    else
                        lines_.replaceRange(number - 1, lines_.at(number - 1).text.size(), number, 0,
                                            {QString()}, step);
                });
        } else if (cutLongLines && length > 2 * pieceLength_) {
            // A line grown long by a drop or an input method is cut into pieces in turn.
            cutIntoPieces(block);
        }
        block = before;
    }
    keepRedoCaret();
    followCaret();
    // The rows about the edit, or all of them when the width changed while they could not be cut.
    queueRows(from, to, editor_->viewport()->width() != rowWidth_);
}

int ExactPlainText::editInLastStep(const std::function<void(QTextCursor&)>& change,
                                   const std::function<void(int)>& take, bool joinLast) {
    QTextDocument* document = editor_->document();
    QTextCursor cursor(document);
    // The caret's place in the document moves with the seams, not the user's: page keys aim where they did.
    const KeepPageY keepPageY(*this);
    loading_ = true;
    if (joinLast)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    change(cursor);
    cursor.endEditBlock();
    const int step = document->availableUndoSteps();
    take(step);
    loading_ = false;
    // What the keys left at the step's end goes with it.
    if (const auto left = keysLeft_.find(undoStep_);
        joinLast && left != keysLeft_.end() && step != undoStep_) {
        keysLeft_[step] = left->second;
        keysLeft_.erase(left);
    }
    if (const auto caret = redoCarets_.find(undoStep_);
        joinLast && caret != redoCarets_.end() && step != undoStep_) {
        redoCarets_[step] = caret->second;
        redoCarets_.erase(caret);
    }
    tidiedIntoStep_ = tidiedIntoStep_ || joinLast;
    undoStep_ = step;
    commandAdded_ = false;
    return undoStep_;
}

void ExactPlainText::noteRedoCaret(int step, int position) {
    redoCarets_.erase(redoCarets_.upper_bound(step), redoCarets_.end());
    redoCarets_[step] = realPosition(position);
}

void ExactPlainText::keepRedoCaret() {
    if (!std::exchange(tidiedIntoStep_, false) || !editor_)
        return;
    QTextDocument* document = editor_->document();
    const auto caret = redoCarets_.find(undoStep_);
    if (caret == redoCarets_.end() || !document->isUndoRedoEnabled() || document->isRedoAvailable() ||
        undoStep_ == 0 || document->availableUndoSteps() != undoStep_)
        return;
    const int at = documentPosition(caret->second);
    if (at < 0 || at >= document->characterCount())
        return;
    editInLastStep(
        [at](QTextCursor& cursor) {
            cursor.setPosition(at);
            cursor.insertText(QStringLiteral(" "));
            cursor.deletePreviousChar();
        },
        [](int) {});
    tidiedIntoStep_ = false;
}

void ExactPlainText::cutIntoPieces(const QTextBlock& block) {
    const int number = block.blockNumber();
    const int position = block.position();
    const int length = block.length() - 1;
    const QStringList pieces = LinePieces::pieces(block.text(), pieceLength_);
    if (pieces.size() < 2)
        return;
    QList<qsizetype> seams;
    for (qsizetype piece = 0; piece + 1 < pieces.size(); ++piece)
        seams.append(piece);
    editInLastStep(
        [&](QTextCursor& cursor) {
            int at = position + length;
            for (qsizetype piece = pieces.size() - 1; piece > 0; --piece) {
                at -= int(pieces[piece].size());
                cursor.setPosition(at);
                cursor.insertBlock();
            }
        },
        [&](int step) { lines_.replaceRange(number, 0, number, length, pieces, step, seams); });
    alignRows(number - 1, number + int(pieces.size()) - 1);
    keepRedoCaret();
}
