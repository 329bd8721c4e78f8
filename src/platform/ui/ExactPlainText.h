#pragma once

#include "platform/ui/TextLineEnds.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;

// Keeps what a plain-text editor was given, every character and each line's own end, through the user's
// edits. The editor's plain text would give every line end as a line feed, a no-break space as a space and
// a line separator as a line end.
// What a line ends with after an edit: a line whose text the edit did not touch keeps its end; a line end
// typed or pasted is new (the text's most used end); one inside the text taken out is gone; a selection
// dragged elsewhere takes its line ends along and leaves every other line its own; Undo and Redo give back
// the ends the lines had at that step. The edit is read from the selection it replaced and where the caret
// ends, since the document reports more lines as changed than were. Copies and drags keep their characters
// only in an ExactTextEdit.
class ExactPlainText : public QObject {
    Q_OBJECT
public:
    // Follows the editor's document from now on; owned by (a child of) the editor. `defaultEnd` is the end
    // new lines take in a text that came with none.
    explicit ExactPlainText(QPlainTextEdit* editor, const QString& defaultEnd = QStringLiteral("\n"));
    // Puts the text in the editor and takes it as the unedited text (no undo step).
    void setText(const QString& text);
    // The text to send: the characters as shown (U+00A0, U+2028 kept; block text read raw, never
    // toPlainText), each untouched line with its own end, a new line with the text's most used end (the
    // default end when none).
    QString text() const;
    static ExactPlainText* of(const QPlainTextEdit* editor); // the one following it, or null

    // The line end a new line takes.
    QString mostUsedEnd() const { return lines_.mostUsedEnd(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contentsChanged(int position, int removed, int added);
    // The user's edit read from the caret: the selection it had gave way to the text up to where it is
    // now (Backspace and Delete: the characters next to it went). False when the document does not read
    // so, and the edit is then found by comparing lines.
    bool takeCaretEdit(int position, int removed, int added, int step);
    // A selection dragged elsewhere: the selection it had is where the caret now ends.
    bool takeCaretMove(int position, int removed, int from, int to, int caret, int step);
    void followCaret();
    // Takes the document as it stands as the lines to follow, those already followed keeping their ends.
    void catchUp();

    QPointer<QPlainTextEdit> editor_;
    QString defaultEnd_;
    TextLineEnds lines_;
    // The editor's selection before the change being reported.
    int anchor_ = 0;
    int caret_ = 0;
    // The document's revision when the selection was read.
    int revision_ = 0;
    // The document's undo step after the last change seen, and whether an edit of its own added one since.
    int undoStep_ = 0;
    bool commandAdded_ = false;
    bool loading_ = false;
};
