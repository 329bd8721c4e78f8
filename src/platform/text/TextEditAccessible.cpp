#include "platform/text/TextEditAccessible.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/PiecesNotices.h"
#include "platform/text/WrappedPiecesLayout.h"

#include "platform/text/AccessibleTextStretch.h"
#include "platform/text/ReaderCharacters.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/WidgetDestruction.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <mutex>
#include <utility>

namespace {

// How far either side of an offset a character, word or sentence is looked for. A longer word or sentence
// is read up to there.
constexpr int NearbyReach = 4096;

QAccessibleInterface* textEditFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Asked once for each class up the view's chain, so a view of our own reaches its Qt class here.
    if (className == QLatin1String("QPlainTextEdit")) {
        if (auto* view = qobject_cast<QPlainTextEdit*>(object))
            return new TextEditAccessible(view, QAccessible::EditableText);
    } else if (className == QLatin1String("QTextBrowser")) {
        // A browser is a document to read: a reader that meets it with the keyboard reads it as a page,
        // not as a label (which Qt makes of it).
        if (auto* view = qobject_cast<QTextBrowser*>(object))
            return new TextEditAccessible(view, QAccessible::Document);
    } else if (className == QLatin1String("QTextEdit")) {
        if (auto* view = qobject_cast<QTextEdit*>(object))
            return new TextEditAccessible(view, QAccessible::EditableText);
    }
    return nullptr;
}

} // namespace

TextEditAccessible::TextEditAccessible(QAbstractScrollArea* view, QAccessible::Role role)
    : HeldWidgetAccessible(view, role) {
    addControllingSignal(QStringLiteral("textChanged()"));
}

void TextEditAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        QAccessible::installFactory(textEditFactory);
        PiecesNotices::install();
    });
}

QPlainTextEdit* TextEditAccessible::plain() const {
    return qobject_cast<QPlainTextEdit*>(widget());
}

QTextEdit* TextEditAccessible::rich() const {
    return qobject_cast<QTextEdit*>(widget());
}

QString TextEditAccessible::plainText() const {
    if (exact())
        return text(0, characterCount());
    return plain() ? plain()->toPlainText() : rich()->toPlainText();
}

ExactPlainText* TextEditAccessible::exact() const {
    return ExactPlainText::of(plain());
}

int TextEditAccessible::placeOf(int offset) const {
    const ExactPlainText* pieces = exact();
    return pieces ? pieces->documentPosition(offset) : offset;
}

int TextEditAccessible::offsetOf(int position) const {
    const ExactPlainText* pieces = exact();
    return pieces ? pieces->realPosition(position) : position;
}

QTextDocument* TextEditAccessible::document() const {
    return plain() ? plain()->document() : rich()->document();
}

bool TextEditAccessible::readOnly() const {
    return plain() ? plain()->isReadOnly() : rich()->isReadOnly();
}

bool TextEditAccessible::displayOnly() const {
    return readOnly() || !widget()->isEnabled();
}

QTextCursor TextEditAccessible::viewCursor() const {
    return plain() ? plain()->textCursor() : rich()->textCursor();
}

void TextEditAccessible::setViewCursor(const QTextCursor& cursor) {
    if (plain())
        plain()->setTextCursor(cursor);
    else
        rich()->setTextCursor(cursor);
}

QRect TextEditAccessible::cursorRectIn(const QTextCursor& cursor) const {
    return plain() ? JoinedRowsLayout::cursorRect(plain(), cursor) : rich()->cursorRect(cursor);
}

QTextCursor TextEditAccessible::span(int startOffset, int endOffset) const {
    const int count = characterCount();
    QTextCursor cursor = viewCursor();
    cursor.setPosition(placeOf(qBound(0, startOffset, count)));
    cursor.setPosition(placeOf(qBound(0, endOffset, count)), QTextCursor::KeepAnchor);
    return cursor;
}

QString TextEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

void TextEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    edit(0, characterCount(), text);
}

QTextCursor TextEditAccessible::wholeSpan(int startOffset, int endOffset) const {
    QTextCursor cursor = span(startOffset, endOffset);
    const QTextDocument* doc = document();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    if (anchor == position) {
        cursor.setPosition(wholeCharacterEdge(doc, position, false));
        return cursor;
    }
    const bool forward = anchor < position;
    cursor.setPosition(wholeCharacterEdge(doc, anchor, !forward));
    cursor.setPosition(wholeCharacterEdge(doc, position, forward), QTextCursor::KeepAnchor);
    return cursor;
}

void TextEditAccessible::edit(int startOffset, int endOffset, const QString& text) {
    if (displayOnly() || held())
        return;
    QTextCursor cursor = wholeSpan(startOffset, endOffset);
    const QString whole = withoutLoneHalves(text);
    if (ExactPlainText* pieces = exact()) {
        // The road of a paste: the caret ends after the text, which goes in as pieces when a line would
        // be too long to lay out at each edit, and the view keeps its row of the line over it.
        plain()->setTextCursor(cursor);
        const ExactPlainText::HoldRowOverEdit held(pieces);
        if (pieces->insertInPieces(whole))
            return;
        cursor = plain()->textCursor();
        cursor.beginEditBlock();
        cursor.insertText(whole);
        cursor.endEditBlock();
        plain()->setTextCursor(cursor);
        plain()->ensureCursorVisible();
        return;
    }
    // One step for undo, as a paste is.
    cursor.beginEditBlock();
    cursor.insertText(whole);
    cursor.endEditBlock();
}

QAccessible::State TextEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (displayOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* TextEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// ---- children ----

QList<QAccessibleInterface*> TextEditAccessible::shownChildren() const {
    const QWidget* viewport = static_cast<const QAbstractScrollArea*>(widget())->viewport();
    QList<QAccessibleInterface*> shown;
    const int count = QAccessibleWidget::childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* each = QAccessibleWidget::child(i);
        if (each && each->object() != viewport)
            shown.append(each);
    }
    return shown;
}

int TextEditAccessible::childCount() const {
    return int(shownChildren().size());
}

QAccessibleInterface* TextEditAccessible::child(int index) const {
    return shownChildren().value(index);
}

int TextEditAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QAccessibleInterface* TextEditAccessible::childAt(int x, int y) const {
    for (QAccessibleInterface* each : shownChildren())
        if (each->rect().contains(x, y) && !each->state().invisible)
            return each;
    return nullptr;
}

// ---- text interface ----

void TextEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

QString TextEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // No run of text is told apart here; the run is the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

int TextEditAccessible::cursorPosition() const {
    return offsetOf(viewCursor().position());
}

QRect TextEditAccessible::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return QRect();
    QTextCursor at = viewCursor();
    at.setPosition(placeOf(offset));
    QRect rect = cursorRectIn(at);
    const QFontMetrics metrics(at.charFormat().font());
    rect.setWidth(metrics.horizontalAdvance(character));
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    rect.moveTo(area->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int TextEditAccessible::selectionCount() const {
    return viewCursor().hasSelection() ? 1 : 0;
}

int TextEditAccessible::offsetAtPoint(const QPoint& point) const {
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    const QPoint local = area->viewport()->mapFromGlobal(point);
    if (!area->viewport()->rect().contains(local))
        return -1;
    return plain() ? offsetOf(WrappedPiecesLayout::cursorAt(plain(), local).position())
                   : rich()->cursorForPosition(local).position();
}

void TextEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = viewCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = offsetOf(cursor.selectionStart());
    *endOffset = offsetOf(cursor.selectionEnd());
}

QString TextEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset)
        return QString();
    // Only the span is read, with the characters the whole plain text would give for it; a very long line
    // shown in pieces is read without its seams.
    const int count = characterCount();
    QString spanned = exact() ? exact()->textBetween(placeOf(qBound(0, startOffset, count)),
                                                     placeOf(qBound(0, endOffset, count)))
                              : span(startOffset, endOffset).selectedText();
    asReaderReads(spanned);
    return spanned;
}

QString TextEditAccessible::nearbyText(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                                       int* startOffset, int* endOffset) const {
    const int count = characterCount();
    if (offset == -1)
        offset = count;
    int from = qBound(0, offset - NearbyReach, count);
    int to = qBound(from, offset + NearbyReach, count);
    QString near = text(from, to);
    keepWholeCharacters(near, from, to, count);
    const TextStretch stretch(near);
    const int local = offset - from;
    QString found;
    if (step < 0)
        found = stretch.textBeforeOffset(local, boundaryType, startOffset, endOffset);
    else if (step > 0)
        found = stretch.textAfterOffset(local, boundaryType, startOffset, endOffset);
    else
        found = stretch.textAtOffset(local, boundaryType, startOffset, endOffset);
    if (*startOffset >= 0) {
        *startOffset += from;
        *endOffset += from;
    }
    return found;
}

namespace {

// The document's blocks from the first piece of the user's line that holds `block` to its last.
std::pair<QTextBlock, QTextBlock> userLineOf(const ExactPlainText* exact, const QTextBlock& block) {
    return exact ? exact->piecesOfLine(block) : std::pair{block, block};
}

// How many rows `block` shows. A block not laid out yet is laid out when asked for its bounds; one that
// is not (a view never sized) is one row.
int rowsOf(QTextDocument* doc, const QTextBlock& block) {
    doc->documentLayout()->blockBoundingRect(block);
    return block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
}

// A row of the document: a block and the index of one of its rows.
struct Row {
    QTextBlock block;
    int index = 0;
};

} // namespace

QString TextEditAccessible::shownLine(int offset, int step, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1)
        offset = count;
    if (offset < 0 || offset > count)
        return QString();
    // Laid out by the document's places; answered in the reader's.
    offset = placeOf(offset);
    QTextDocument* doc = document();
    QTextBlock block = doc->findBlock(offset);
    if (!block.isValid())
        block = doc->lastBlock();
    // A block the view has not shown yet is laid out first: its rows are not known before.
    const int rows = rowsOf(doc, block);
    int index = 0;
    if (block.layout() && block.layout()->lineCount() > 0) {
        const QTextLine line = block.layout()->lineForTextPosition(offset - block.position());
        index = line.isValid() ? line.lineNumber() : rows - 1;
    }
    // Where lines are not wrapped, a line in pieces is one line, as its keys take it: the last row of a
    // piece goes on in the first of the next. Where they wrap, so does a row pieces share.
    const ExactPlainText* pieces = exact();
    const bool joined = pieces && plain() && plain()->lineWrapMode() == QPlainTextEdit::NoWrap;
    const WrappedPiecesLayout* shared = pieces && !joined ? WrappedPiecesLayout::of(plain()) : nullptr;
    const auto goesOnFrom = [&](const QTextBlock& block) {
        return joined ? pieces->continuesLine(block.blockNumber()) : shared && shared->rowGoesOn(block);
    };
    const auto firstOf = [&](Row row) {
        while ((joined || shared) && row.index == 0 && row.block.previous().isValid() &&
               goesOnFrom(row.block.previous())) {
            row.block = row.block.previous();
            row.index = rowsOf(doc, row.block) - 1;
        }
        return row;
    };
    const auto lastOf = [&](Row row) {
        while ((joined || shared) && row.index == rowsOf(doc, row.block) - 1 && goesOnFrom(row.block) &&
               row.block.next().isValid()) {
            row.block = row.block.next();
            row.index = 0;
        }
        return row;
    };
    Row first = firstOf({block, index});
    Row last = lastOf({block, index});
    if (step < 0) {
        Row before = first;
        if (--before.index < 0) {
            before.block = before.block.previous();
            if (!before.block.isValid())
                return QString();
            before.index = rowsOf(doc, before.block) - 1;
        }
        first = firstOf(before);
        last = lastOf(before);
    } else if (step > 0) {
        Row after = last;
        if (++after.index >= rowsOf(doc, after.block)) {
            after.block = after.block.next();
            if (!after.block.isValid())
                return QString();
            after.index = 0;
        }
        first = firstOf(after);
        last = lastOf(after);
    }
    int start = first.block.position();
    if (const QTextLayout* layout = first.block.layout(); layout && first.index < layout->lineCount())
        start += layout->lineAt(first.index).textStart();
    int end = last.block.position() + last.block.length() - 1;
    if (const QTextLayout* layout = last.block.layout(); layout && last.index + 1 < layout->lineCount())
        end = last.block.position() + layout->lineAt(last.index + 1).textStart();
    // The last line of a block ends with its line end, as a line of the plain text would.
    if (end == last.block.position() + last.block.length() - 1 && last.block.next().isValid())
        ++end;
    *startOffset = offsetOf(start);
    *endOffset = offsetOf(qMin(end, doc->characterCount() - 1));
    return text(*startOffset, *endOffset);
}

QString TextEditAccessible::paragraphNear(int offset, int step, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1)
        offset = count;
    if (offset < 0 || offset > count)
        return QString();
    // The user's line that holds the offset and one either side, each whole: a paragraph ends at a line
    // end, so the answer lies among them.
    const QTextDocument* doc = document();
    QTextBlock block = doc->findBlock(placeOf(offset));
    if (!block.isValid())
        block = doc->lastBlock();
    auto [first, last] = userLineOf(exact(), block);
    if (first.previous().isValid())
        first = userLineOf(exact(), first.previous()).first;
    if (last.next().isValid())
        last = userLineOf(exact(), last.next()).second;
    const int from = offsetOf(first.position());
    const int to = last.next().isValid() ? offsetOf(last.next().position()) : count;
    const TextStretch stretch(text(from, to));
    const int local = offset - from;
    QString found;
    if (step < 0)
        found = stretch.textBeforeOffset(local, QAccessible::ParagraphBoundary, startOffset, endOffset);
    else if (step > 0)
        found = stretch.textAfterOffset(local, QAccessible::ParagraphBoundary, startOffset, endOffset);
    else
        found = stretch.textAtOffset(local, QAccessible::ParagraphBoundary, startOffset, endOffset);
    if (*startOffset >= 0) {
        *startOffset += from;
        *endOffset += from;
    }
    return found;
}

QString TextEditAccessible::textNear(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                                     int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    switch (boundaryType) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        return nearbyText(offset, boundaryType, step, startOffset, endOffset);
    case QAccessible::LineBoundary:
        return shownLine(offset, step, startOffset, endOffset);
    case QAccessible::ParagraphBoundary:
        if (plain())
            return paragraphNear(offset, step, startOffset, endOffset);
        break;
    default:
        break;
    }
    // The whole text, or a paragraph of a rich text: the answer is that long anyway.
    if (step < 0)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    if (step > 0)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

QString TextEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return textNear(offset, boundaryType, -1, startOffset, endOffset);
}

QString TextEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textNear(offset, boundaryType, 1, startOffset, endOffset);
}

QString TextEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return textNear(offset, boundaryType, 0, startOffset, endOffset);
}

void TextEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0 || held())
        return;
    QTextCursor cursor = viewCursor();
    cursor.clearSelection();
    setViewCursor(cursor);
}

void TextEditAccessible::setCursorPosition(int position) {
    if (held())
        return;
    setViewCursor(wholeSpan(position, position));
}

void TextEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0 && !held())
        setViewCursor(wholeSpan(startOffset, endOffset));
}

int TextEditAccessible::characterCount() const {
    // The document counts the separator after its last block too.
    return offsetOf(qMax(0, document()->characterCount() - 1));
}

void TextEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    if (held())
        return;
    // The view scrolls to its cursor: the end first, then the start, so the start shows.
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
    if (plain())
        plain()->ensureCursorVisible();
    else
        rich()->ensureCursorVisible();
}

// ---- editable text interface ----

void TextEditAccessible::deleteText(int startOffset, int endOffset) {
    edit(startOffset, endOffset, QString());
}

void TextEditAccessible::insertText(int offset, const QString& text) {
    edit(offset, offset, text);
}

void TextEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    edit(startOffset, endOffset, text);
}
