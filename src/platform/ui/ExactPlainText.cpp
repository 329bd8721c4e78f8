#include "platform/ui/ExactPlainText.h"

#include "platform/ui/LinePieces.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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

// `text` cut into lines as a text document cuts it.
QStringList documentLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1)
            continue;
        lines.append(text.sliced(start, at - start));
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        start = at + 1;
    }
    lines.append(text.sliced(start));
    return lines;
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
    undoStep_ = document->availableUndoSteps();
    connect(document, &QTextDocument::contentsChange, this, &ExactPlainText::contentsChanged);
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { commandAdded_ = true; });
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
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
        return true;
    }
    if (event->type() == QEvent::KeyPress && editor_ && watched == editor_)
        stepOverSeam(static_cast<QKeyEvent*>(event));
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
    lines_ = TextLineEnds(text, defaultEnd_);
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
    editor_->setPlainText(shown.isNull() ? text : shown);
    loading_ = false;
    const QTextDocument* document = editor_->document();
    undoStep_ = document->availableUndoSteps();
    commandAdded_ = false;
    followCaret();
    if (lines_.size() != document->blockCount())
        catchUp();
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
        followCaret();
        emptiedFrom_ = -1;
        return;
    }
    // Where a piece may have been left empty, to be joined to its neighbour once the edit is done.
    emptiedFrom_ = position;
    emptiedTo_ = position + added;
    if (!joinQueued_) {
        joinQueued_ = true;
        QMetaObject::invokeMethod(this, &ExactPlainText::joinEmptiedPieces, Qt::QueuedConnection);
    }
    if (takeCaretEdit(position, removed, added, step)) {
        if (lines_.size() != document->blockCount())
            catchUp();
        followCaret();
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
}

bool ExactPlainText::takeCaretEdit(int position, int removed, int added, int step) {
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
        return grown == -seams && takeCaretMove(position, removed, from, to, caret, step, seams);
    }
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
    const QStringList made = after.mid(start, inserted).split(kLineBreak);
    lines_.replaceRange(lineOf(start), start == 0 ? 0 : columnOf(start), lineOf(stop),
                        stop == 0 ? 0 : columnOf(stop), made, step);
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

int ExactPlainText::seamsWithin(int from, int to) const {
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

bool ExactPlainText::continuesLine(int block) const {
    return block >= 0 && block < lines_.size() - 1 && TextLineEnds::isSeam(lines_.at(block).end);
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
    if (!editor_)
        return position;
    const int at = editor_->document()->findBlock(position).blockNumber();
    int seams = 0;
    for (int block = 0; block < at; ++block)
        seams += continuesLine(block) ? 1 : 0;
    return position - seams;
}

int ExactPlainText::documentPosition(int real) const {
    if (!editor_)
        return real;
    int seams = 0;
    for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
        const int end = block.position() + block.length() - 1;
        const bool seamAfter = continuesLine(block.blockNumber());
        if (real + seams < end || (real + seams == end && !seamAfter))
            break;
        seams += seamAfter ? 1 : 0;
    }
    return real + seams;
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
        editor_->setTextCursor(cursor);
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
    if (to == position)
        return;
    cursor.setPosition(to, mode);
    editor_->setTextCursor(cursor);
}

bool ExactPlainText::insertInPieces(const QString& text) {
    if (!editor_ || editor_->isReadOnly())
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
    const QStringList parts = documentLines(text);
    const QString before = first.text().left(from - first.position());
    const QString after = last.text().mid(to - last.position());
    QStringList made;
    QList<qsizetype> seams;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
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
    if (seams.isEmpty())
        return false;
    const int firstLine = first.blockNumber();
    const int lastLine = last.blockNumber();
    const int column = from - first.position();
    const int lastColumn = to - last.position();
    // Put in as one edit, which is the user's one undo step; it is taken into the lines here, where its
    // seams are known, rather than read back from the document.
    loading_ = true;
    cursor.insertText(made.join(QChar::ParagraphSeparator));
    loading_ = false;
    editor_->setTextCursor(cursor);
    const int step = document->availableUndoSteps();
    lines_.replaceRange(firstLine, column, lastLine, lastColumn, made, step, seams);
    undoStep_ = step;
    commandAdded_ = false;
    if (lines_.size() != document->blockCount())
        catchUp();
    followCaret();
    editor_->ensureCursorVisible();
    return true;
}

void ExactPlainText::joinEmptiedPieces() {
    joinQueued_ = false;
    if (!editor_ || emptiedFrom_ < 0)
        return;
    QTextDocument* document = editor_->document();
    const int from = std::exchange(emptiedFrom_, -1);
    const int to = std::min(emptiedTo_, document->characterCount() - 1);
    if (lines_.size() != document->blockCount() || from > to)
        return;
    // From the last, so that the places of those before stay as they are.
    const QTextBlock first = document->findBlock(from).previous();
    for (QTextBlock block = document->findBlock(to).next(); block.isValid() && block != first;) {
        const QTextBlock before = block.previous();
        const int number = block.blockNumber();
        const bool seamAfter = continuesLine(number);
        const bool seamBefore = continuesLine(number - 1);
        if (block.length() == 1 && (seamAfter || seamBefore)) {
            // The piece goes with the seam it touches; its line end, if it has one of its own, stays.
            QTextCursor join(document);
            join.setPosition(block.position());
            loading_ = true;
            join.joinPreviousEditBlock();
            if (seamAfter)
                join.deleteChar();
            else
                join.deletePreviousChar();
            join.endEditBlock();
            loading_ = false;
            const int step = document->availableUndoSteps();
            if (seamAfter)
                lines_.replaceRange(number, 0, number + 1, 0, {QString()}, step);
            else
                lines_.replaceRange(number - 1, lines_.at(number - 1).text.size(), number, 0, {QString()},
                                    step);
            undoStep_ = step;
            commandAdded_ = false;
        }
        block = before;
    }
    followCaret();
}
