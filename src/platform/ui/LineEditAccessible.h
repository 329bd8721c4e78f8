#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class QLineEdit;

// Screen readers and other assistive tools see a line edit as Qt shows it, with three differences: a field
// the user cannot edit (read-only or disabled) says it is read-only and refuses text set through the
// interface, keeping its own; text set into an editable field passes the field's validator as typing
// does, so a check that refuses a key refuses the same text set from outside; and a character, word or
// sentence asked for is found as in the multi-line views (TextStretch), also at the end of the text. Places
// set from outside fall on whole characters, and text put in goes in as a paste: one step for undo, no
// half of a surrogate pair. Under a modal window it takes no text, caret or selection from outside.
class LineEditAccessible : public HeldWidgetAccessible,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* field);

    // Registers the interface factory once per process.
    static void install();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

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
    QLineEdit* lineEdit() const;
    // The field takes no text from the user now.
    bool displayOnly() const;
    // Puts `text` over the offsets (widened to whole characters) when the field takes text and its
    // validator lets the result (as typing would: only a text it finds invalid is refused).
    void edit(int startOffset, int endOffset, const QString& text);
};
