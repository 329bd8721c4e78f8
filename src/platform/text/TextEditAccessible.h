#pragma once

#include "platform/ui/HeldWidgetAccessible.h"
#include <QTextCursor>

class ExactPlainText;
class QAbstractScrollArea;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

// Screen readers and other assistive tools see a multi-line text view (plain or rich, a text browser
// among them) as Qt shows it, except that a view the user cannot edit (read-only or disabled) says it is
// read-only and refuses text inserted, deleted, replaced or set through the interface, keeping its own.
// Its viewport is no element of its own: readers meet the view alone, which is what has the keyboard (the
// viewport would say it has it too, as the view's focus proxy, unnamed). Under a modal window it takes no
// text, caret or selection from outside.
class TextEditAccessible : public HeldWidgetAccessible,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    TextEditAccessible(QAbstractScrollArea* view, QAccessible::Role role);

    // Registers the interface factory once per process, and the translation of a line in pieces' notices
    // (PiecesNotices).
    static void install();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Text interface.
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Editable text interface.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // Exactly one of the two is the view.
    QPlainTextEdit* plain() const;
    QTextEdit* rich() const;

    QString plainText() const;
    // The text following a very long line shown in pieces, if any: the reader's offsets count no seam.
    ExactPlainText* exact() const;
    int placeOf(int offset) const;    // a reader's offset as a place in the document
    int offsetOf(int position) const; // a place in the document as a reader's offset
    QTextDocument* document() const;
    bool readOnly() const;
    // The view takes no text from the user now.
    bool displayOnly() const;
    QTextCursor viewCursor() const;
    // The view's child elements without its viewport.
    QList<QAccessibleInterface*> shownChildren() const;
    void setViewCursor(const QTextCursor& cursor);
    QRect cursorRectIn(const QTextCursor& cursor) const;
    // A cursor on the view's text spanning the offsets, kept inside the text.
    QTextCursor span(int startOffset, int endOffset) const;
    // The same, on whole characters, for places that come from outside: a lone place inside a character
    // goes to its start, and a span takes in every character it reaches into.
    QTextCursor wholeSpan(int startOffset, int endOffset) const;
    // Puts the text over the span when the view takes text, as a paste over a selection would: one step for
    // Undo, a very long line put in as pieces. Half a surrogate pair in the text does not go in.
    void edit(int startOffset, int endOffset, const QString& text);
    // A character, word or sentence boundary's answer, read from the text near the offset only: a reader
    // asks at every caret move, and a long line must not be copied and scanned whole each time.
    QString nearbyText(int offset, QAccessible::TextBoundaryType boundaryType, int step, int* startOffset,
                       int* endOffset) const;
    // The shown line `step` lines from the one holding the offset (its line end included), as the view
    // wraps it: a one-line text of millions of characters is read a screen line at a time. Where lines are
    // not wrapped, a line in pieces is one line.
    QString shownLine(int offset, int step, int* startOffset, int* endOffset) const;
    // The paragraph at, before or after the offset, read from the lines about it only: a reader may ask at
    // every caret move, and a text of many lines must not be copied and scanned whole each time.
    QString paragraphNear(int offset, int step, int* startOffset, int* endOffset) const;
    // The answer at, before (step -1) or after (step 1) the offset.
    QString textNear(int offset, QAccessible::TextBoundaryType boundaryType, int step, int* startOffset,
                     int* endOffset) const;
};
