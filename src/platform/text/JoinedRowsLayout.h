#pragma once

#include <QPlainTextDocumentLayout>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ExactPlainText;
class QPlainTextEdit;

// Where lines do not wrap, shows the pieces of a very long line (ExactPlainText) one after another on one
// row, so that the line runs off to the right as it would held whole. Each piece stays a block of its own,
// so an edit still lays out one piece. The row's last piece holds its height and the others none, and the
// row counts as one line to scroll by. A block's bounds know no x, so a point finds the piece under it
// only while the x of that point is told (atX): the editor tells it around its own mouse and drop
// handling, and cursorAt asks with it.
class JoinedRowsLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    JoinedRowsLayout(QTextDocument* document, QPlainTextEdit* editor);

    // The pieces `exact` keeps in the document are joined from now on.
    void follow(const ExactPlainText* exact);

    QRectF blockBoundingRect(const QTextBlock& block) const override;
    QSizeF documentSize() const override;

    // The x the paint under way reaches, from `from` to `to`: a piece wholly outside is not drawn.
    void setPaintSpan(qreal from, qreal to);
    // `handle` run with the x `x` of `editor`'s viewport told, so that the toolkit's hit tests in it find the
    // piece under that x.
    static void atX(const QPlainTextEdit* editor, qreal x, const std::function<void()>& handle);
    // The caret place at `point` in `editor`'s viewport, on the piece under it.
    static QTextCursor cursorAt(const QPlainTextEdit* editor, const QPoint& point);
    // Whether `block` shows anything between x `from` and `to` in the document's terms: false for a piece of
    // a joined row wholly beside that stretch, true for any other block.
    bool reaches(const QTextBlock& block, qreal from, qreal to) const;
    // The x in the document's terms of x `x` in `editor`'s viewport.
    static qreal contentX(const QPlainTextEdit* editor, qreal x);

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    bool joins() const;
    bool goesOn(int block) const;
    // Where a piece's row starts (once placed), whether its line is joined, and the change it holds since.
    struct Place {
        qreal x = 0;
        bool joined = false;
        bool placed = false;
        unsigned generation = 0;
    };
    // The first piece of the line that block `block` (numbered `number`) is a piece of, and its number.
    std::pair<QTextBlock, int> headOf(QTextBlock block, int number) const;
    // Whether the line block `block` (numbered `number`) is a piece of is joined, read from its text alone.
    bool joinedAt(const QTextBlock& block, int number) const;
    // The place of that piece, its line's pieces up to it laid out; none while pieces are being placed.
    std::optional<Place> placeOf(const QTextBlock& block, int number) const;
    // A piece after a row's first counts no line where rows are joined; any other block counts its rows.
    // False when the count was right already.
    bool countRow(const QTextBlock& block, int number, bool joined) const;
    // The seams may have moved: places are found again, line counts put right.
    void seamsMoved();
    // Line counts put right where they are not: all blocks are walked.
    void recount();
    void sizeChangedLater() const;

    QPointer<QPlainTextEdit> editor_;
    QPointer<const ExactPlainText> exact_;
    qreal hitX_ = -1;
    qreal paintFrom_ = 0;
    qreal paintTo_ = -1;
    // The pieces placed, by block number: those of the generation since the last change.
    mutable std::vector<Place> places_;
    unsigned generation_ = 1;
    mutable bool placing_ = false;
    // Whether rows were joined when last counted, and whether a change is being laid out.
    bool joined_ = false;
    bool changing_ = false;
    // The widest joined row seen, and whether the editor is to be told the size changed.
    mutable qreal widest_ = 0;
    mutable bool sizeQueued_ = false;
};
