/*
 * Lets assistive tools read, select and edit the text of plain text edits, rich text edits and
 * text browsers through one class. The factory makes an interface for each such view; the methods
 * then reach it through plain() or rich(), whichever cast succeeds. Offsets count UTF-16 units of
 * the view's plain text and are clamped in span(), which selections and edits go through. Edits
 * all pass edit(), which leaves read-only and disabled views alone.
 */
#include "platform/ui/TextEditAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <mutex>

namespace {

QAccessibleInterface* textEditFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Asked once for each class up the view's chain, so a view of our own reaches its Qt class here.
    if (className == QLatin1String("QPlainTextEdit")) {
        if (auto* view = qobject_cast<QPlainTextEdit*>(object))
            return new TextEditAccessible(view, QAccessible::EditableText);
    } else if (className == QLatin1String("QTextBrowser")) {
        // A browser is a document to read, as Qt has it.
        if (auto* view = qobject_cast<QTextBrowser*>(object))
            return new TextEditAccessible(view, QAccessible::StaticText);
    } else if (className == QLatin1String("QTextEdit")) {
        // A text browser is a QTextEdit too, but Qt asks for the most derived class name first, so
        // it has its answer from the branch above.
        if (auto* view = qobject_cast<QTextEdit*>(object))
            return new TextEditAccessible(view, QAccessible::EditableText);
    }
    // Null passes the question on: Qt goes on with other factories and then with the base class.
    return nullptr;
}

} // namespace

TextEditAccessible::TextEditAccessible(QAbstractScrollArea* view, QAccessible::Role role)
    : QAccessibleWidget(view, role) {
    // Objects connected to this signal are reported as controlled by the view.
    addControllingSignal(QStringLiteral("textChanged()"));
}

void TextEditAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(textEditFactory); });
}

QPlainTextEdit* TextEditAccessible::plain() const {
    return qobject_cast<QPlainTextEdit*>(widget());
}

QTextEdit* TextEditAccessible::rich() const {
    return qobject_cast<QTextEdit*>(widget());
}

QString TextEditAccessible::plainText() const {
    // When plain() is null, rich() is used unchecked, here and in the methods below; that holds
    // because the factory makes this class only for those two kinds of view.
    return plain() ? plain()->toPlainText() : rich()->toPlainText();
}

bool TextEditAccessible::readOnly() const {
    return plain() ? plain()->isReadOnly() : rich()->isReadOnly();
}

bool TextEditAccessible::displayOnly() const {
    // A disabled view counts as read-only as well, so state() never calls editable what edit()
    // would refuse.
    return readOnly() || !widget()->isEnabled();
}

QTextCursor TextEditAccessible::viewCursor() const {
    // This is a copy: moving it or changing its selection shows in the view only after
    // setViewCursor, whereas inserting through it changes the document at once.
    return plain() ? plain()->textCursor() : rich()->textCursor();
}

void TextEditAccessible::setViewCursor(const QTextCursor& cursor) {
    if (plain())
        plain()->setTextCursor(cursor);
    else
        rich()->setTextCursor(cursor);
}

QRect TextEditAccessible::cursorRectIn(const QTextCursor& cursor) const {
    return plain() ? plain()->cursorRect(cursor) : rich()->cursorRect(cursor);
}

QTextCursor TextEditAccessible::span(int startOffset, int endOffset) const {
    const int count = characterCount();
    QTextCursor cursor = viewCursor();
    // The anchor goes to the start and the position to the end, each clamped, since a cursor
    // ignores a position outside the document. In a text of 10 characters, -3 and 99 select 0 to
    // 10.
    cursor.setPosition(qBound(0, startOffset, count));
    cursor.setPosition(qBound(0, endOffset, count), QTextCursor::KeepAnchor);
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
    // Replacing the whole range by an edit keeps the undo history, which setting the view's text
    // anew would clear.
    edit(0, characterCount(), text);
}

void TextEditAccessible::edit(int startOffset, int endOffset, const QString& text) {
    if (displayOnly())
        return;
    QTextCursor cursor = span(startOffset, endOffset);
    // One step for undo, as a paste is.
    cursor.beginEditBlock();
    // Inserting replaces what the cursor has selected, so this one call serves all edits: equal
    // offsets insert, an empty text deletes.
    cursor.insertText(text);
    cursor.endEditBlock();
}

QAccessible::State TextEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Exactly one of the two flags is set here, by the same test that guards edit().
    if (displayOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* TextEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The result is an untyped pointer, so it must point at the very base asked for; a plain this
    // would be read with the wrong layout.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// ---- children ----

QList<QAccessibleInterface*> TextEditAccessible::shownChildren() const {
    // The viewport is left out, and childCount, child and indexOfChild all number this filtered
    // list. If the base lists the viewport and then a scroll bar, child(0) is the scroll bar.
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
    // An index out of range gives null.
    return shownChildren().value(index);
}

int TextEditAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Gives -1 for an interface not in the list, the viewport's included.
    return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QAccessibleInterface* TextEditAccessible::childAt(int x, int y) const {
    // Both the point and the rectangles are in screen coordinates. Null means that no visible
    // child lies there and the point belongs to the view itself.
    for (QAccessibleInterface* each : shownChildren())
        if (each->rect().contains(x, y) && !each->state().invisible)
            return each;
    return nullptr;
}

// ---- text interface ----

void TextEditAccessible::addSelection(int startOffset, int endOffset) {
    // A text cursor holds a single selection, so adding one replaces the one there is.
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
    return viewCursor().position();
}

QRect TextEditAccessible::characterRect(int offset) const {
    // At the end of the text there is no character to measure, and stopping here also keeps
    // setPosition below within the document.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return QRect();
    QTextCursor at = viewCursor();
    at.setPosition(offset);
    // The cursor's rectangle gives the place and height of a caret, in viewport coordinates; the
    // width is then set to the character's advance and the corner moved to the screen.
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
    // A point outside the viewport gives -1. Inside it the nearest position is returned, even when
    // the point lies in the empty space below the last line.
    if (!area->viewport()->rect().contains(local))
        return -1;
    return plain() ? plain()->cursorForPosition(local).position()
                   : rich()->cursorForPosition(local).position();
}

void TextEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Both results stay 0 when there is no such selection. Otherwise they come in ascending order,
    // whichever way the selection was made.
    const QTextCursor cursor = viewCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

QString TextEditAccessible::text(int startOffset, int endOffset) const {
    // A reversed range must stop here, as a length of -1 would make mid() run to the end of the
    // text. An end past the text is cut off by mid() itself.
    if (startOffset > endOffset)
        return QString();
    return plainText().mid(startOffset, endOffset - startOffset);
}

QString TextEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    // An offset of -2 stands for the cursor's position. It is resolved here, before the base class
    // looks for the boundary; other offsets pass unchanged. The two methods below do the same.
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString TextEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString TextEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

void TextEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = viewCursor();
    // The cursor keeps its position and only the anchor joins it; the view follows when the copy
    // is set back.
    cursor.clearSelection();
    setViewCursor(cursor);
}

void TextEditAccessible::setCursorPosition(int position) {
    // An empty span clamps the position and drops any selection.
    setViewCursor(span(position, position));
}

void TextEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        setViewCursor(span(startOffset, endOffset));
}

int TextEditAccessible::characterCount() const {
    // The text is built anew on each call, so this costs as much as reading it all. A character
    // outside the basic plane, such as an emoji, counts as two.
    return int(plainText().size());
}

void TextEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The view scrolls to its cursor: the end first, then the start, so the start shows.
    setCursorPosition(endIndex);
    // The cursor is left at the start and any earlier selection is gone.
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
