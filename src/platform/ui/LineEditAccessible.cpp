/*
 * Gives assistive tools a text and editing interface to a line edit. Qt asks the installed factory
 * for an interface, and the object made reads straight from the field, keeping no copy of its
 * text. Every change of text goes through edit, which applies the read-only, modal and validator
 * checks in one place. Caret and selection changes have their own held test and whole-character
 * rounding. Reading text by offset is refused unless the echo mode is Normal.
 */
#include "platform/ui/LineEditAccessible.h"

#include "platform/text/AccessibleTextStretch.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/WidgetDestruction.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>
#include <mutex>

namespace {

QAccessibleInterface* lineEditFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Qt asks with each class name from the object's own class up through its bases, so a subclass
    // of QLineEdit arrives here under the base name if nothing answered for it earlier.
    auto* field = className == QLatin1String("QLineEdit") ? qobject_cast<QLineEdit*>(object) : nullptr;
    // A spin box's own field is no element of its own: the spin box speaks for it.
    if (!field || field->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    return new LineEditAccessible(field);
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* field)
    : HeldWidgetAccessible(field, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void LineEditAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(lineEditFactory); });
}

QLineEdit* LineEditAccessible::lineEdit() const {
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

bool LineEditAccessible::displayOnly() const {
    const QLineEdit* field = lineEdit();
    return field->isReadOnly() || !field->isEnabled();
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    QString shown;
    if (t == QAccessible::Value) {
        const QLineEdit* field = lineEdit();
        // A secret is read as one mark a character, never as itself.
        if (field->echoMode() == QLineEdit::Normal)
            shown = field->text();
        else if (field->echoMode() != QLineEdit::NoEcho)
            shown = QString(field->text().size(), QLatin1Char('*'));
    }
    // A NoEcho field leaves the value empty and so ends here too, without even its length being
    // told. A password of four characters has already become four asterisks.
    if (shown.isEmpty())
        shown = QAccessibleWidget::text(t);
    // The placeholder serves only when the widget has no description of its own.
    if (shown.isEmpty() && t == QAccessible::Description)
        shown = lineEdit()->placeholderText();
    return shown;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // Replaces the whole text through edit, so the checks there hold for it as well.
    edit(0, characterCount(), text);
}

void LineEditAccessible::edit(int startOffset, int endOffset, const QString& text) {
    if (displayOnly() || held())
        return;
    QLineEdit* field = lineEdit();
    const QString before = field->text();
    // The offsets may come in either order; the lower is moved down and the higher up to a
    // character's edge. If a surrogate pair fills offsets 1 and 2, a range of 2 to 3 becomes 1 to
    // 3. Equal offsets share one edge, since widening both ways would turn an insertion inside a
    // pair into its replacement.
    const int from = wholeCharacterEdge(before, std::min(startOffset, endOffset), false);
    const int to =
        startOffset == endOffset ? from : wholeCharacterEdge(before, std::max(startOffset, endOffset), true);
    const QString whole = withoutLoneHalves(text);
    // The result is built on a copy, so a refused edit leaves text, caret and selection as they
    // were.
    QString checked = before;
    checked.replace(from, to - from, whole);
    if (const QValidator* validator = field->validator()) {
        // The caret's place after the new text. The validator may rewrite both this and the copy,
        // but only its verdict is used; an Intermediate text is let through, as it is while
        // typing.
        int position = from + int(whole.size());
        if (validator->validate(checked, position) == QValidator::Invalid)
            return;
    }
    // The road of a paste: one step for undo, the caret after the text.
    if (from == to)
        field->setCursorPosition(from);
    else
        field->setSelection(from, to - from);
    // Replaces the selection made above, and with an empty text just deletes it. QLineEdit's
    // setText would clear the undo history instead.
    field->insert(whole);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // A disabled field reports read-only even when its own read-only flag is off.
    if (displayOnly())
        state.readOnly = true;
    else
        state.editable = true;
    if (lineEdit()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    // With several base classes, each interface lies at its own address within the object. The
    // cast must pick the right base before the pointer becomes void*, because the caller casts it
    // straight back to that interface.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// ---- text interface ----

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    // A line edit has a single selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // A line edit's text has one look throughout.
    *startOffset = *endOffset = offset;
    return QString();
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

QRect LineEditAccessible::characterRect(int offset) const {
    // Empty at the end of the text and for a field with hidden text, so neither gets a rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return QRect();
    const QLineEdit* field = lineEdit();
    // The shown text is laid out afresh to find where the character starts; the line must be
    // created between beginLayout and endLayout before it can be asked for a position.
    QTextLayout layout(field->displayText(), field->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetrics metrics(field->font());
    QRect rect(qRound(line.cursorToX(offset)), field->textMargins().top(),
               metrics.horizontalAdvance(character), metrics.height());
    rect.moveTo(field->mapToGlobal(rect.topLeft()));
    return rect;
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + int(lineEdit()->selectedText().size());
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    // A reversed range gives nothing; it is not swapped as in edit.
    if (startOffset > endOffset || lineEdit()->echoMode() != QLineEdit::Normal)
        return QString();
    return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    // Tested before any search, so that not even the word boundaries of hidden text are given
    // away.
    if (lineEdit()->echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // Here -2 means the caret's position; other offsets go to TextStretch unchanged.
    if (offset == -2)
        offset = cursorPosition();
    return TextStretch(lineEdit()->text()).textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    if (lineEdit()->echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // The caret is resolved here, since TextStretch gets only the text and knows nothing of the
    // field.
    if (offset == -2)
        offset = cursorPosition();
    return TextStretch(lineEdit()->text()).textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (lineEdit()->echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    if (offset == -2)
        offset = cursorPosition();
    return TextStretch(lineEdit()->text()).textAtOffset(offset, boundaryType, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0 && !held())
        lineEdit()->deselect();
}

void LineEditAccessible::setCursorPosition(int position) {
    if (held())
        return;
    // Rounded so that the caret does not come to rest between the halves of a surrogate pair.
    lineEdit()->setCursorPosition(wholeCharacterEdge(lineEdit()->text(), position, false));
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0 || held())
        return;
    const QString text = lineEdit()->text();
    // The direction is kept, so the caret ends where the caller put the end. From 5 to 2 the
    // anchor is rounded up and the caret down, and the length of -3 makes QLineEdit select
    // backwards.
    const bool forward = startOffset <= endOffset;
    const int anchor = wholeCharacterEdge(text, startOffset, !forward);
    const int caret = wholeCharacterEdge(text, endOffset, forward);
    lineEdit()->setSelection(anchor, caret - anchor);
}

int LineEditAccessible::characterCount() const {
    // Counts UTF-16 units, as the offsets do, so a surrogate pair counts as two.
    return int(lineEdit()->text().size());
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Scrolls by moving the caret, which also drops the selection. The start comes last, so it is
    // the end left in view when the stretch is wider than the field, and the caret stays there.
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
}

// ---- editable text interface ----

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    // Empty text makes this a deletion, which the validator may refuse like any other edit.
    edit(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    // Equal offsets make edit insert without replacing anything.
    edit(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    edit(startOffset, endOffset, text);
}
