#pragma once

#include "platform/text/JoinedRowsLayout.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextOption>

#include <optional>
#include <vector>

class ExactPlainText;
class QPlainTextEdit;
class QTextLine;

// Where lines wrap, shows the pieces of a very long line (ExactPlainText) in the rows of the line held
// whole. The seams are moved to where the line's rows end after an edit; where one is not (a step waiting
// to be redone, or undone to, at a width or font it was not cut at; a row longer than a piece), the piece
// after it goes on along the row the piece before ends in, and a piece's last row ends where the line's row
// does. No edit is made for it. A row two pieces share is counted and sized once, by the later piece.
class WrappedPiecesLayout : public JoinedRowsLayout {
    Q_OBJECT
public:
    WrappedPiecesLayout(QTextDocument* document, QPlainTextEdit* editor);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Whether the first row of `block` goes on along the last row of the block before it.
    bool continuesRow(const QTextBlock& block) const;
    // The option the first row of `block`, where it goes on along a row, is drawn with where its block's
    // own would send white space hanging at its end elsewhere than the row's stops; none where the block's
    // own serves.
    std::optional<QTextOption> firstRowDrawnWith(const QTextBlock& block) const;
    // Whether the last row of `block` goes on in the block after it.
    bool rowGoesOn(const QTextBlock& block) const;
    // Where the row of the line held whole that holds the last row of `piece` ends, counted from the
    // piece's start (past its end where the row goes on in the next piece); -1 when that row is longer than
    // `longest` or the piece is not laid out here.
    int rowEnd(const QTextBlock& piece, int longest) const;
    // The caret place at `point` in `editor`'s viewport as its rows show: on a row pieces share, in the
    // piece under the point (the toolkit's own hit test finds the last piece on the row); right of a row
    // that ends at a seam, before the row's last character, as on any row but a line's last; above the first
    // row of a piece whose rows stand lower in it, on the row before, drawn there.
    static QTextCursor cursorAt(const QPlainTextEdit* editor, const QPoint& point);
    // The one `editor` lays its text out with, or null.
    static const WrappedPiecesLayout* of(const QPlainTextEdit* editor);
    // The rows of `piece` stand `pixels` lower in it, its top as much higher, in the row of the block before
    // it, which ends that much higher; the rows stand where they stood. Any other piece's are put back.
    // The toolkit holds a view whose top row is a block's first at that block's top: so the rows stand a
    // whole pixel lower there, as on the line held whole, and the toolkit's caret rectangle says so too.
    // True when any row moved in its block.
    bool raise(const QTextBlock& piece, int pixels);
    // How many pixels the rows of `block` stand lower in it.
    int raised(const QTextBlock& block) const;

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    // The row a piece's first row goes on along: the x the piece starts at on it, and how many of the
    // user's characters the row holds before the piece and in all.
    struct Entry {
        bool entered = false;
        qreal x = 0;
        int before = 0;
        int rowLength = 0;
        bool operator==(const Entry&) const = default;
    };
    struct Piece {
        // Laid out here at `width`, entered as `in`; its own text has not changed since.
        bool made = false;
        qreal width = 0;
        Entry in;
        // The entry it gives the next piece, and whether its last row goes on there.
        Entry out;
        bool shared = false;
        // The change it was last checked at.
        unsigned checked = 0;
        // The rows it was given, to tell them from rows the plain layout put in their place since.
        size_t shape = 0;
        // The option its first row is drawn with, where not its block's.
        std::optional<QTextOption> firstRow;
        // How many pixels its rows stand lower in it (raise).
        int raised = 0;
    };
    // The option a block is laid out with, and the one its first row is drawn with where not that one.
    struct Stops {
        QTextOption block;
        std::optional<QTextOption> firstRow;
    };
    // `found`, the toolkit's place at `point` (x `x` in the document); where the point is over the top of a
    // piece whose rows stand lower in it (raise), above its first row, the place on the row before, which
    // is drawn there.
    QTextCursor aboveRaisedRows(const QPlainTextEdit* editor, const QPoint& point, qreal x,
                                const QTextCursor& found) const;
    static size_t shapeOf(const QTextLayout* layout);
    // Whether `block`'s layout holds the rows made for it at the current width.
    bool holds(const QTextBlock& block, qreal width) const;
    const ExactPlainText* exact() const;
    bool wraps() const;
    bool inPieces(int block) const;
    // The width rows are laid out at, or none.
    qreal rowWidth() const;
    qreal available() const;
    // Lays out and checks the pieces before `block` on its line, as far as needed, and `block` itself.
    void makeUpTo(const QTextBlock& block) const;
    void make(const QTextBlock& block, const Entry& in) const;
    // How many of the user's characters the row that starts at `offset` of block `from` holds, in the
    // line held whole.
    int wholeRowLength(const QTextBlock& from, int offset) const;
    // The option `block`, entered as `in` and laid out with the document's own, is to be laid out with
    // for its first row's tabs to go to the row's stops and those of its other rows to theirs; the
    // document's own where no one set of stops serves them all. With the row's own stops for drawing its
    // first row where the set leaves out white space hanging at that row's end.
    Stops tabsOnRowGoingOn(const QTextBlock& block, const Entry& in) const;
    // `line` laid out again to hold `length` characters from its start.
    void holdExactly(QTextLine& line, int length, qreal room) const;

    QPointer<QPlainTextEdit> editor_;
    mutable std::vector<Piece> pieces_;
    mutable unsigned change_ = 1;
    int blocks_ = 1;
    bool inBase_ = false;
    // Whether a piece may be raised.
    bool anyRaised_ = false;
};
