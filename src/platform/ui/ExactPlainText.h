#pragma once

#include "platform/ui/TextLineEnds.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;

// Keeps what a plain-text editor was given, every character and each line's own end, through the user's
// edits. The editor's plain text would give every line end as a line feed, a no-break space as a space and
// a line separator as a line end.
class ExactPlainText : public QObject {
    Q_OBJECT
public:
    // Follows the editor's document from now on; owned by (a child of) the editor.
    explicit ExactPlainText(QPlainTextEdit* editor);
    // Puts the text in the editor and takes it as the unedited text (no undo step).
    void setText(const QString& text);
    // The text to send: the characters as shown (U+00A0, U+2028 kept; block text read raw, never
    // toPlainText), each untouched line with its own end, a new line with the text's most used end ("\r\n"
    // when none).
    QString text() const;
    static ExactPlainText* of(const QPlainTextEdit* editor); // the one following it, or null

    // The line end a new line takes.
    QString mostUsedEnd() const { return lines_.mostUsedEnd(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contentsChanged(int position, int removed, int added);
    // Takes the document as it stands as the lines to follow, those already followed keeping their ends.
    void catchUp();

    QPointer<QPlainTextEdit> editor_;
    TextLineEnds lines_;
    // The document's undo step after the last change seen, and whether an edit of its own added one since.
    int undoStep_ = 0;
    bool commandAdded_ = false;
    bool loading_ = false;
};
