#pragma once

#include <QPlainTextEdit>

// A plain-text editor whose copies, cuts and drags carry the selected characters as they stand. Qt's own
// carry a no-break space as a space and a line separator as a line end, so text copied or moved within a
// file would go back changed.
class ExactTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // An input method that reads the text around the caret is handed at most this many characters either
    // side of it. Qt hands over the caret's whole line at every caret move, which on a line of millions of
    // characters (a minified script, a long paste) is a copy of all of it each time.
    static constexpr int SurroundingReach = 1024;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    // A clipboard that holds nothing (nothing copied yet, or its owner quit) still hands Qt an object
    // without formats, which Qt's own paste reads past the end of: such a paste does nothing.
    // A paste of a very long line goes in as pieces (ExactPlainText); a drop goes in as the toolkit puts
    // it, inside the drop's own edit.
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    // After an input or a drop, its pieces of a long line are tidied within the same undo step
    // (ExactPlainText); a typed key's text goes in by ExactPlainText::typeKey, which cuts a line the keys
    // grow long in their undo step.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool dropping_ = false;
};
