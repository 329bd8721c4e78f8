#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

class QMenu;

// A plain-text editor whose copies, cuts and drags carry the selected characters as they stand. Qt's own
// carry a no-break space as a space and a line separator as a line end, so text copied or moved within a
// file would go back changed. Where lines do not wrap, a very long line's pieces show on one row
// (JoinedRowsLayout), and a click, a drag or a drop lands on the piece under it.
class ExactTextEdit : public QPlainTextEdit {
public:
    explicit ExactTextEdit(QWidget* parent = nullptr);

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
    // A drag of this editor's own selection moves it, whatever seams it crosses; text dropped from elsewhere,
    // or the selection copied (with the copy modifier), goes in as a paste does, and nothing here is taken
    // out.
    void dropEvent(QDropEvent* event) override;
    // After an input or a drop, its pieces of a long line are tidied within the same undo step
    // (ExactPlainText); a typed key's text goes in by ExactPlainText::typeKey, which cuts a line the keys
    // grow long in their undo step, and a Backspace or Delete of one character by ExactPlainText::deleteKey.
    void keyPressEvent(QKeyEvent* event) override;
    // A triple click selects the user's whole line with its end, as the toolkit selects a line not in
    // pieces.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // The toolkit's menu, its edits keeping the view's top row as the line held whole keeps it: its Cut and
    // Delete, which take the selection out by slots of the toolkit's that no override here sees, are held
    // (ExactPlainText::HoldRowOverEdit); a paste is held where it is put in, and Undo and Redo keep the
    // row by themselves.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A caret the program sets right after an Undo stays where it is set: only the one the toolkit's
    // own Undo sets is moved (ExactPlainText).
    void doSetTextCursor(const QTextCursor& cursor) override;

private:
    // The Cut and Delete of `menu`, the toolkit's context menu just made, run under
    // ExactPlainText::HoldRowOverEdit.
    void holdRowOverMenuEdits(QMenu* menu);
    // `handle` run with the joined rows told the x of `point`, where the toolkit finds what is under it.
    void atPoint(const QPointF& point, const std::function<void()>& handle);
    // Whether `event` brings the selection this editor's own drag took along.
    bool ownDrag(const QDropEvent* event) const;
    void dropAt(QDropEvent* event);
    // The selection dragged out and put in where `event` lets it go, as one undo step. False when there is
    // no selection to move.
    bool moveSelection(QDropEvent* event);

    // The toolkit's paint of `event`, the first row of a piece that goes on along a row drawn with the option
    // of its own where it has one (WrappedPiecesLayout::firstRowDrawnWith).
    void paintFirstRowsApart(QPaintEvent* event);
    // Where the first block in view goes on along a row that pieces before it share, their part of it.
    void paintSharedRowHead();
    // Where the first block in view is a piece whose first row stands below the view's top, the row before
    // it on its line, which reaches into view above it.
    void paintRowAboveTop();
    // `block` drawn at `origin` within `clip`, with the selection and the caret on it.
    void paintBlockWithin(QPainter& painter, const QTextBlock& block, const QPointF& origin,
                          const QRectF& clip);
    // On a joined row, each seam a selection or the caret reaches drawn again about it as on the line held
    // whole: each selection filled once, the glyphs of the pieces either side over it, and the caret on top.
    // The toolkit fills and clips each piece's selection by the piece's own extent, cutting the ink that
    // reaches over the seam, and marks the selected end of the piece before it as a line end.
    void paintSeamsInSelections(const QRect& exposed);
    // Where lines wrap, the end of a piece the line goes on after drawn again without the mark of a selected
    // line end the toolkit gives it.
    void paintPieceEndsInSelections(const QRect& exposed);
    // Where in `block` a selection going on past it is drawn to.
    int selectedUpTo(const QTextBlock& block) const;
    // The caret the toolkit put at `point` on a row that wrapped pieces share moved to the piece under it.
    void landOnSharedRow(const QPointF& point);
    // After a double click at `point` on a row that wrapped pieces share, the word under it selected in the
    // piece under it, where the toolkit took the word of the last piece on the row.
    void selectWordOnSharedRow(const QPointF& point);
    // A drop at a place on a row that wrapped pieces share that the toolkit would find in another piece,
    // put in there. False when the toolkit finds the place itself.
    bool dropOnSharedRow(QDropEvent* event);
    // The drop's place marker the toolkit shows for a drag over `point` moved to the place a drop there
    // takes, where the toolkit finds another (WrappedPiecesLayout::cursorAt).
    void markDropAtRowShown(const QPoint& point);
    // The toolkit's selection of one piece after a triple click widened to the pieces of its line.
    void selectWholeLine();
    // A drag on from a double click, the mouse at `point`: the selection from the word double clicked on to
    // the nearer end of the word under the mouse, as the toolkit makes it on a line held whole. The toolkit
    // keeps that word in its own terms, a piece's rather than the line's, so `before`, the selection the
    // move began with, stays where the toolkit would leave it.
    void selectWordsTo(const QPointF& point, const QTextCursor& before);

    // The view's offset, where a scroll left a fraction of a pixel in it, put at the whole pixel its rows are
    // drawn at.
    void seatViewOnWholePixel();

    bool dropping_ = false;
    // The caret is moved to the other side of a seam, on the same character.
    bool crossingSeam_ = false;
    // When and where the last double click was: a press soon after at its place is a triple click.
    QElapsedTimer doubleClicked_;
    QPointF doubleClickAt_;
    // The word that double click selected, in the user's count, while the button is held after it; -1 for
    // none.
    int wordFrom_ = -1;
    int wordTo_ = -1;
    // The data made last for a copy or a drag: a drag carries it to its drop.
    mutable QPointer<QMimeData> made_;
};
