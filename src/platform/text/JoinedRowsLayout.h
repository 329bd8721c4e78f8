#pragma once

#include <QHash>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class ExactPlainText;
class QPlainTextEdit;
class QTextLine;

// Where lines do not wrap, shows the pieces of a very long line (ExactPlainText) one after another on one
// row, so that the line runs off to the right as it would held whole. Each piece stays a block of its own,
// so an edit still lays out one piece. The row's last piece holds its height and the others none, and the
// row counts as one line to scroll by. A block's bounds know no x, so a point finds the piece under it
// only while the x of that point is told (atX): the editor tells it around its own mouse and drop
// handling, and cursorAt asks with it.
//
// A piece is laid out only when it is shown, under a point told, holds the caret or its anchor, lies
// within a view's width of the view, or is asked for by cursorRect; the others are placed by an estimate
// of their width from the font's advances, exact for a fixed-pitch font and text of its own width. When a
// piece laid out is found wider or narrower than estimated, the pieces after it move along; where it lies
// left of the view, the view moves with them, so that what is shown stays put. Up and Down, which go by an
// x along the row, have the pieces before the caret and before that x measured exactly first (kerning and
// ligatures over seams and the toolkit's shaping runs as on the line held whole), once until edited, where
// no more than a budget of pieces is to be measured; past it the estimates stand.
//
// The toolkit draws and hits a piece's tabs measured from where the piece starts: a piece that starts
// between two of the row's stops is laid out again with the row's stops (RowTabStops) once it is wanted as
// above. Its advance, which then depends on where it starts, is worked out from its advances before its
// first tab and after it, so that an edit before it moves it without laying it out again.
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
    // The caret rectangle of `cursor` in `editor`'s viewport, its piece laid out first wherever it is.
    static QRect cursorRect(const QPlainTextEdit* editor, const QTextCursor& cursor);
    // Whether `block` shows anything between x `from` and `to` in the document's terms: false for a piece of
    // a joined row wholly beside that stretch, true for any other block.
    bool reaches(const QTextBlock& block, qreal from, qreal to) const;
    // The x in the document's terms of x `x` in `editor`'s viewport.
    static qreal contentX(const QPlainTextEdit* editor, qreal x);
    // The piece of the joined row that holds `block` whose stretch of the row holds x `x` (the document's
    // terms; the first or the last piece beyond the row's ends), laid out and placed on its row; an invalid
    // block where `block` is on no joined row. The pieces of the row before it are measured exactly first.
    QTextBlock pieceAt(const QTextBlock& block, qreal x);
    // The pieces of the joined row that holds `block` before it measured exactly, so that x along the row
    // up to it is as on the line held whole.
    void measureExactlyBefore(const QTextBlock& block);
    // How far a row reaches above and below its baseline, and its leading, which the toolkit counts in
    // its height: the most of each of the fonts its characters are drawn in.
    struct Reach {
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
        void take(const Reach& other);
        qreal height() const;
        bool operator==(const Reach&) const = default;
        static Reach of(const QTextLine& row);
    };
    // The reach of the joined row that holds `block`, as of the line held whole: the most of its pieces',
    // a character of a font other than the row's (one the font lacks) reaching higher or lower. None where
    // `block` is on no joined row.
    Reach rowReach(const QTextBlock& block) const;

protected:
    // The editor is told the document's size, and its view drawn again, once the events under way are done.
    void sizeChangedLater() const;
    void documentChanged(int from, int removed, int added) override;

private:
    // A block's width and place, by block number.
    struct Piece {
        // Where its row shows it, while `placed` is the layout's generation of places.
        qreal x = 0;
        // Its text's advance where it is placed. Where the text holds a tab, the advance depends on where
        // the piece starts, the tabs being measured from the row's start: the advance before its first tab
        // (`head`) and from the stop that tab goes to on (`tail`) do not. From its layout once laid out,
        // estimated until then.
        qreal width = 0;
        qreal head = 0;
        qreal tail = 0;
        bool tabbed = false;
        // The advance of the layout it was measured from.
        qreal natural = -1;
        // The x from its row's start its layout's tabs were last measured from by this layout.
        qreal tabsFrom = 0;
        unsigned placed = 0;
        // Whether the width and `separator` hold for its text as it stands.
        bool known = false;
        bool measured = false;
        // Whether its advances were measured laid out with the characters over its seams, as the row held
        // whole lays it out; kept until its text or a piece beside it changes.
        bool exact = false;
        // Where the toolkit's shaped runs are cut through it, as it was measured exactly.
        int phase = 0;
        // Whether it holds a line separator, and whether its row is joined (no piece of it holds one).
        bool separator = false;
        bool joined = false;
        // Its row's reach, from its layout once laid out, from its characters until then; the reach and
        // the height of the joined row it is on.
        Reach reach;
        Reach row;
        qreal rowHeight = 0;
    };

    bool joins() const;
    bool goesOn(int block) const;
    // The first piece of the line that block `block` (numbered `number`) is a piece of, and its number.
    std::pair<QTextBlock, int> headOf(QTextBlock block, int number) const;
    // The number of `block`.
    int numberOf(const QTextBlock& block) const;
    // Block `number` with its row placed.
    const Piece& placed(const QTextBlock& block, int number) const;
    // The pieces of the row that holds `block` placed one after another, laid out or estimated.
    void placeRow(const QTextBlock& block, int number) const;
    // The advances of `text` taken in by `piece`, estimated.
    void estimate(const QString& text, Piece& piece) const;
    // The advances of `piece` taken from `row`, its layout's one row.
    void measureRow(const QTextLine& row, const QString& text, Piece& piece) const;
    // The advances of block `block` (numbered `number`, `since` characters after the toolkit's shaped run
    // starts) taken in exactly, as the row held whole lays it out, where they were not.
    void measureExactly(const QTextBlock& block, int number, qsizetype since) const;
    // The pieces of the row from `head` (numbered `first`) on measured exactly, up to block number `last`
    // or to the one whose stretch of the row holds x `x`, whichever comes first: the places moved along, and
    // the view with those wholly left of it.
    void measureRowExactly(QTextBlock head, int first, int last, qreal x);
    // Whether the pieces measureRowExactly would measure anew are at most kExactBudget: past it they keep
    // their estimated widths.
    bool withinBudget(QTextBlock head, int first, int last, qreal x) const;
    // The advance of `piece` where it starts `x` along its row.
    qreal widthAt(const Piece& piece, qreal x) const;
    // Whether laid-out `block`'s tabs are measured from elsewhere than its row's start.
    bool tabsAstray(const QTextBlock& block, const Piece& piece) const;
    // `block` laid out again with its tabs measured from its row's start.
    void layOutTabs(const QTextBlock& block, Piece& piece) const;
    qreal advanceOf(char32_t character) const;
    qreal kernOf(char16_t before, char16_t after) const;
    // The reach of `character` drawn alone, in the font or, where the font lacks it, in the one drawing it.
    Reach reachOf(char32_t character) const;
    void learnFont() const;
    // Whether block `number` is to be laid out now rather than estimated: shown, under the point told, at
    // the caret or its anchor, asked for, or near the view.
    bool wanted(int number, const Piece& piece, bool holds) const;
    // The bounds of a piece that does not hold its row's height, at `top`: as wide as the row up to its
    // end, no height.
    QRectF besideBounds(const Piece& piece, qreal top = 0) const;
    // The bounds of a block shown as rows of its own, its first row put back at the margin.
    QRectF ownRows(const QTextBlock& block) const;
    // The numbers of the blocks that hold the editor's caret and its anchor.
    std::pair<int, int> caretBlocks() const;
    // The advances of laid-out piece `number` taken in, once; true when its row's places moved.
    bool measure(const QTextBlock& block, int number) const;
    // The document's span of x in view, a view's width either side.
    std::pair<qreal, qreal> viewSpan() const;
    // The pieces of the rows in view laid out as far as they are wanted, before they are painted.
    void prepareView();
    // Blocks added or removed and text changed from `from` on: widths there are estimated again.
    void take(int from, int removed, int added);
    // A piece after a row's first counts no line where rows are joined; any other block counts its rows.
    // False when the count was right already.
    bool countRow(const QTextBlock& block, int number, bool joined) const;
    // The text changed: widths taken in again, line counts put right.
    void seamsMoved(int from, int removed, int added);
    // Line counts put right where they are not: all blocks are walked.
    void recount();
    // Scrolls the view by `dx` at once, or once the paint or layout under way ends.
    void shiftView(qreal dx) const;
    void shiftViewSoon() const;

    QPointer<QPlainTextEdit> editor_;
    QPointer<const ExactPlainText> exact_;
    qreal hitX_ = -1;
    qreal paintFrom_ = 0;
    qreal paintTo_ = -1;
    // The block asked for by cursorRect, laid out wherever it is.
    int asked_ = -1;
    mutable std::vector<Piece> pieces_;
    // The block count the pieces were last numbered by; the generation of places.
    int blocks_ = 1;
    mutable unsigned placed_ = 1;
    // Block numbers by the blocks' indices, while `numbered_` is the text's generation.
    mutable std::vector<std::pair<unsigned, int>> numbers_;
    unsigned numbered_ = 1;
    // The caret and anchor the blocks holding them were last found for, with the text's generation.
    struct CaretAt {
        int position = -1;
        int anchor = -1;
        unsigned numbered = 0;
        int block = -1;
        int anchorBlock = -1;
    };
    mutable CaretAt caretAt_;
    // Whether the change being laid out was taken in already from the document's notice.
    bool taken_ = false;
    mutable bool placing_ = false;
    // Whether rows were joined when last counted, and whether a change is being laid out.
    bool joined_ = false;
    bool changing_ = false;
    bool preparing_ = false;
    // Whether the lines are to be counted again once the pieces' own edit under way is taken in.
    bool recountQueued_ = false;
    // The font's advances for the estimates: Latin-1 at hand, others as met; the tab stops' distance.
    mutable bool fontKnown_ = false;
    mutable std::array<qreal, 256> latin_{};
    mutable QHash<char32_t, qreal> others_;
    // How far the font kerns each pair of printable ASCII characters, as met (NaN until then).
    mutable std::vector<qreal> kerns_;
    // The font's own reach; the Latin-1 characters it lacks; the reaches of the others met.
    mutable Reach fontReach_;
    mutable std::array<bool, 256> latinLacked_{};
    mutable QHash<char32_t, Reach> reaches_;
    mutable qreal tab_ = 80;
    // The height of a row laid out, for a row's last piece asked for while its change is laid out.
    mutable qreal rowHeight_ = -1;
    // The widest joined row (its first block's number), and whether the editor is to be told the size
    // changed.
    mutable qreal widest_ = 0;
    mutable int widestRow_ = -1;
    mutable bool sizeQueued_ = false;
    // A move of the view waiting for the paint or layout under way to end.
    mutable qreal shift_ = 0;
};
