#pragma once

#include "platform/text/PutInTogether.h"
#include "platform/text/TextLineEnds.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;
class QPlainTextEdit;
class QTextBlock;
class QTextLine;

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
    // An edit is under way that the lines have not taken in yet: an edit block not ended.
    bool midEdit() const;
    // An edit of the text's own is under way (the text put in, a long paste put in as pieces, pieces cut,
    // joined or a seam moved) and the lines do not hold the seams as the document stands until it ends.
    bool takingIn() const { return loading_; }

    // A line longer than this is shown as pieces of at most this many characters (at least 64), each a
    // block of its own, so that an edit lays out its piece rather than the whole line: the toolkit lays a
    // block out whole at every change. The pieces are one line to the user: the caret steps over a seam
    // as over nothing, Backspace and Delete take the character beyond it, and the text, copies and drags
    // have nothing there. Takes effect from the next text put in, pasted or typed. Where lines wrap, a seam
    // is moved to where a row of the line ends, so that a piece is about this long.
    static constexpr int DefaultPieceLength = 1024;
    void setPieceLength(int length) { pieceLength_ = std::max(length, 64); }
    int pieceLength() const { return pieceLength_; }
    // Whether the document's block `block` goes on in the next one with nothing between.
    bool continuesLine(int block) const;
    // The first and the last piece of the user's line that holds `block`: the block itself for both when
    // its line is not in pieces.
    std::pair<QTextBlock, QTextBlock> piecesOfLine(const QTextBlock& block) const;
    // The document's text from `from` to `to` as the user has it: a line feed for each line end, nothing
    // at a seam.
    QString textBetween(int from, int to) const;
    // A document position counted as the user counts, with no place for a seam, and back (a place at a
    // seam is the start of the piece after it).
    int realPosition(int position) const;
    int documentPosition(int real) const;
    // How many seams the text has, and how many the text from `from` to `to` held before the change
    // being reported (read in the document's report of it, before the lines take it in).
    // The length of the text as the user counts it.
    qsizetype realLength() const;
    qsizetype seamCount() const { return lines_.seamCount(); }
    int seamsWithin(int from, int to) const;
    // What a change being reported took out: the `length` document places from `from`, read from the lines
    // as they were before it, as the user has them (a line feed for each line end, nothing at a seam). The
    // document tells of a change before the lines take it in. Null when the lines do not reach there.
    QString takenOut(int from, int length) const;
    // Whether `position` is at a seam that cuts a word (a letter, digit, mark or underscore either side),
    // at the end of the piece before it (`ahead`) or at the start of the piece after it.
    bool seamInWordAt(int position, bool ahead) const;
    // The word the toolkit reads about the user's place `real` on the line held whole, in the user's count:
    // where a cursor there goes by StartOfWord and then EndOfWord. None where either move fails.
    std::optional<std::pair<int, int>> wordAlong(int real) const;
    // The document positions where the user's line `line` (from 0) starts and ends; the document's end
    // for a line past the last.
    std::pair<int, int> lineSpan(qsizetype line) const;
    // Puts `text` in place of the editor's selection as one edit, as the toolkit pastes it, its lines longer
    // than a piece put in as pieces. False, and nothing done, when no line would be longer than a piece,
    // unless `pasted` (a paste or a drop) goes in where the place its Undo leaves the caret at must be kept
    // (pasteUndoCaret).
    bool insertInPieces(const QString& text, bool pasted = false);
    // Where an Undo of text pasted at the caret now leaves the caret on the line held whole, where the step
    // must keep it: text pasted at the text's start with nothing selected first sets the first line's
    // format, and the toolkit's Undo then puts the caret after all that the step changed: at the start of
    // the next line (the text's end for none) on the line held whole, but past the seams moved into the
    // step since, in other lines too. -1 elsewhere, where the Undo puts the caret by the step's first
    // change. An edit block opened by a cursor at the place makes it the step's first change.
    int pasteUndoCaret() const;
    // After an edit, in its undo step: a piece it left with nothing in it, which would show as an empty
    // line, is joined to the piece its seam leads to, and with `cutLongLines` a line it made longer than two
    // pieces is cut into pieces. Only an edit that is an undo step of its own can be joined (a drop, an
    // input method's text, a selection taken out; not a key's one character, which the toolkit keeps with
    // the keys typed before it). The editor calls this once it has handled an input; it also comes by
    // itself, without cutting, after any other edit.
    void tidyPieces(bool cutLongLines = false);
    // After a move by characters or words where lines wrap: a caret the toolkit left at the end of a piece
    // whose last row ends where a row of the line ends goes to the start of the piece after it, the same
    // place, shown where the line held whole shows it: at the start of the next row, which page keys then
    // read the caret's y from.
    void caretOffRowEnd();
    // Where the caret's piece has no row of its own (its one row goes on along the next piece's first,
    // which holds the row's height), the toolkit finds no bounds for it and leaves the view as it was: the
    // caret's row is brought into view here, after a key the toolkit would have brought it into view for.
    void showCaretOnSharedRow();
    // The view's top row as the line held whole keeps it through an edit: which row of which line, read
    // where the toolkit shows it now. None where lines are not in pieces or do not wrap.
    struct HeldRow {
        QTextCursor line;
        int row = -1;
        // Whether the view last went down to it.
        bool down = false;
    };
    HeldRow heldRow() const;
    // After an edit: the toolkit holds its view by the piece at its top, whose first row the edit may have
    // sent on along the row before (or back to a row of its own), so that the view shows a row more or less
    // than the line held whole, which keeps the row `held`. The view goes back there, and the caret is
    // brought into view from there by the user's rows, unless `showCaret` is false: after an edit the
    // toolkit leaves the caret where it went, in view or not.
    void keepHeldRow(const HeldRow& held, bool showCaret = true);
    // While it lasts, an input or an edit the editor applies (a key, a paste, a drop, an input method's
    // text, an edit by offset, an item of the context menu) keeps the view's top row as the line held whole
    // keeps it: read as it begins, kept once it is done where it changed the document. One within another
    // leaves it to the outermost. `showCaret` false for an edit the toolkit does not bring the caret into
    // view after (the context menu's Cut and Delete).
    class HoldRowOverEdit {
    public:
        explicit HoldRowOverEdit(ExactPlainText* text, bool showCaret = true);
        ~HoldRowOverEdit();
        HoldRowOverEdit(const HoldRowOverEdit&) = delete;
        HoldRowOverEdit& operator=(const HoldRowOverEdit&) = delete;

    private:
        QPointer<ExactPlainText> text_;
        HeldRow held_;
        bool showCaret_ = true;
        int revision_ = 0;
        int undoSteps_ = 0;
    };
    // Puts in a typed key's `text`, by `key` (the toolkit's own handling of the key) where the toolkit
    // joins it to the keys typed before it. Keys typed one after another at the caret (also after an Undo
    // or a Redo back to their step, while nothing else was put in since) are one undo step, as the toolkit
    // makes them, but a step that can take in more: once the caret's piece has grown past
    // two pieces it is cut into pieces within that step, so that Undo gives back the text before the keys
    // and Redo the text after, with no step between. The caret stays on its character and the view where
    // it was. Only the caret's piece is looked at.
    void typeKey(const QString& text, const std::function<void()>& key);
    // Backspace or Delete of one character, where the text has lines in pieces: put in as an edit block
    // that the seams' move (where lines wrap) can join, and joined to the keys before it in one undo step
    // as the toolkit joins them on a line held whole, whatever seams lie between. Its own one-character
    // edit is a step nothing can join: Undo would take back the seams' move alone; and across a seam it
    // would take the characters on either side as not put in together. False, and nothing done, elsewhere.
    bool deleteKey(const QKeyEvent* key);
    // After a paste at the caret: a key typed right after it goes on in the paste's undo step, as the
    // toolkit joins a key to the text put in last, also where the paste was cut into pieces. Not after a
    // line end, which the toolkit puts in as a block that no key joins.
    void pastedAtCaret();
    // After an Undo or a Redo, the caret is set by the program: the one the toolkit's Undo sets is no
    // longer moved (the editor tells of it).
    void forgetStepCaret() { stepCaret_ = -1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contentsChanged(int position, int removed, int added);
    // The user's edit read from the caret: the selection it had gave way to the text up to where it is
    // now (Backspace and Delete: the characters next to it went). False when the document does not read
    // so, and the edit is then found by comparing lines.
    bool takeCaretEdit(int position, int removed, int added, int lastStep, int step);
    // A selection dragged elsewhere: the selection it had is where the caret now ends. The text went in
    // without the `seams` it held.
    bool takeCaretMove(int position, int removed, int from, int to, int caret, int step, int seams = 0);
    void followCaret();
    // A key that moves over or takes out the character next to the caret, with the caret at a seam: the
    // caret goes to the seam's other side first, so that the key reaches the character beyond it.
    void stepOverSeam(const QKeyEvent* key);
    // Where lines are not wrapped each piece shows as a row of its own, but Home and End go to the start
    // and end of the user's line, as in any editor that does not wrap. True when the key was taken so.
    bool goToLineEdge(const QKeyEvent* key);
    // Where lines are not wrapped, Up and Down go to the row before or after (a joined row of pieces is
    // one), at the place nearest the x the caret keeps, as the toolkit moves on lines held whole: the x is
    // the caret's own after any other move, and kept through rows too short for it. True when the key was
    // taken so.
    bool goToNextLine(const QKeyEvent* key);
    // The x a move up or down from `cursor` (the editor's caret) goes by: the one the last such move kept,
    // while the caret has not moved since, else the caret's own along its row.
    qreal xToKeep(const QTextCursor& cursor) const;
    // The document position nearest x `x` on the joined row that holds `block`, or else on its row `row`
    // (the nearest there is).
    int placeAtX(const QTextBlock& block, int row, qreal x) const;
    // `caret`, just set by a move up or down, keeps the x the move went by for the next one.
    void keepX(const QTextCursor& caret, qreal x);
    // Up or Down, with Shift or without: whether it goes down and whether it selects.
    struct LineKey {
        bool down = false;
        bool selecting = false;
    };
    static std::optional<LineKey> lineKey(const QKeyEvent* key);
    // Up or Down with no row beyond the caret's: the caret stays and keeps its x, but a selection goes on
    // to the text's start or end.
    void stayAtTextEdge(QTextCursor cursor, const LineKey& key);
    // `change` made as part of the document's last undo step (or as a block of its own when `joinLast` is
    // false), not followed as an edit of the user's, and taken into the lines by `take` with the step it
    // ends in, which is returned.
    int editInLastStep(const std::function<void(QTextCursor&)>& change, const std::function<void(int)>& take,
                       bool joinLast = true);
    // A Redo leaves the caret after the last change of its step: at the last seam where seams were tidied
    // into it once the user's edit was in. Where the step's Redo leaves it without them is noted at each
    // edit of the user's (the document's `position`, kept as the user counts), and once seams were tidied
    // into the step a character is put in there and taken out again, as the step's last change.
    void noteRedoCaret(int step, int position);
    void keepRedoCaret();
    // `block`, a line or a piece grown past two pieces, cut into pieces within the last undo step.
    void cutIntoPieces(const QTextBlock& block);
    // Takes the document as it stands as the lines to follow, those already followed keeping their ends.
    void catchUp();
    // What a key left, noted by the undo step it ends (the document's count of undo commands then), and
    // taken up again by a key after an Undo or a Redo back to that step: the toolkit joins a key to the
    // step the document's history then ends in, as it joins it to the last one typed.
    void noteKeysLeft();
    void takeUpKeysLeft();
    // Notes of steps an edit has thrown away (those after `from`, and `from` itself when the edit went on
    // in it or the history was cleared back to it) are forgotten.
    void forgetKeysLeft(int from, bool wentOn);
    // An Undo or a Redo from step `from` to step `to` of a run of Backspaces and Deletes, which changed the
    // document from `changedFrom` to `changedTo`, leaves the caret where it leaves it on the line held whole:
    // after the characters put back, or where they were taken out. The toolkit puts it after the first of
    // the step's changes it goes through, which is only one side of a seam the run crossed; so once the
    // document has ended the step's edit, the caret the editor's own Undo or Redo sets there next (its
    // control tells of it) is moved. An Undo of the document's own sets no caret, and none is set here.
    void aimStepCaret(int from, int to, int changedFrom, int changedTo);
    void placeStepCaret();

    // Where lines wrap, a line in pieces is cut where its rows end, so that it shows as the line held whole
    // would: a piece's last row is a whole row, never one the line would go on past. Whether it wraps.
    bool wrapsRows() const;
    // The seams after the pieces from block `first` to block `last` go to where the line's row ends, and
    // so on along the line as long as one moved. An edit the user cannot undo where there is nothing to
    // undo; else part of the last undo step, or nothing while there is a step to redo.
    // Text with many pieces is cut only where it is shown.
    void alignRows(int first, int last);
    // The rows about the document's `from` to `to` (or all of them) are cut again once the events in hand
    // are handled: keys typed in a burst cut them once. Scrolling cuts the rows that come into view.
    void queueRows(int from, int to, bool all = false);
    // The user's place at the start of the view's top row as the toolkit shows it, and the row (as the
    // scroll bar counts) that holds the user's place `real`.
    int placeAtViewTop() const;
    int rowOf(int real) const;
    // Where the line's row that holds the last row of `piece` (a piece with a seam after it) ends, counted
    // from the piece's start, or with `x` the place on that row at x; -1 when not laid out.
    int rowEnd(const QTextBlock& piece, int x = -1) const;
    // The row of the line held whole that starts at `start` of `block`: how many of its characters come
    // before the place at `x` (or all of them, with `x` -1); -1 when it holds more than `longest` (-1 for
    // any) or lines are not laid out. `widest` is about how many characters a row holds.
    int alongRow(const QTextBlock& block, int start, int x, int widest, int longest) const;
    // `read` of the first row laid out from `start` of `block` as the line held whole lays it out; -1 as
    // alongRow.
    int onRow(const QTextBlock& block, int start, int widest, int longest,
              const std::function<int(const QTextLine&)>& read) const;
    // The width a row of text takes up.
    qreal rowRoom() const;
    // Home, End and Up and Down on or to a row that pieces share (WrappedPiecesLayout): along that row, as
    // on the line held whole. True when the key was taken so.
    bool goAlongSharedRows(bool toStart, bool toEnd, bool down, bool selecting);
    // Where lines wrap and the text has lines in pieces, Up and Down, with Shift or without, go to the row
    // before or after as on the lines held whole: to the place nearest the x the caret keeps, which is the
    // caret's own after any other move. True when the key was taken so.
    bool goToWrappedRow(const QKeyEvent* key);
    // Home, End and Up and Down of a wrapped line in pieces: on the row the whole line would show, and End
    // where it goes on that row. True when the key was taken so.
    bool goToRowEdge(const QKeyEvent* key);
    // PageUp and PageDown, with Shift or without, where the text has lines in pieces: the toolkit's page
    // move, but by the user's lines and rows, the view scrolled as on the lines held whole and the caret
    // taken a row at a time by the Up and Down keys. True when the key was taken so.
    bool goByPage(const QKeyEvent* key);
    // The rows the user's line from `first` on shows, their tops and where their text ends (without the
    // rounding of the row's height) from the line's top, and the line's height.
    struct ShownRow {
        qreal top = 0;
        qreal textBottom = 0;
    };
    // Up to `last`, where given.
    std::vector<ShownRow> rowsOfLine(const QTextBlock& first, qreal* height,
                                     const QTextBlock* last = nullptr) const;
    // The view scrolls as far as on the lines held whole: the last page ends with the last row. The
    // toolkit counts each piece's rows as rows of their own from the end back.
    void keepScrollRange();
    // The caret's row brought into view as the toolkit brings it, by the user's rows.
    void showCaretRow();
    // How many pixels lower the rows stand in the view on the lines held whole than at the top block's top.
    // The toolkit puts a view whose top row is not its block's first at the row before's bottom without its
    // leading, moving whole pixels: scrolled down, the rows stand a pixel lower than at a block's top. A
    // piece's first row on a line's later row is at its block's top: where lines wrap, the piece's rows are
    // put as much lower in it (WrappedPiecesLayout::raise, by standTopRows).
    int topRowsLower() const;
    void standTopRows();
    // How many pixels lower the rows would stand in the view on the lines held whole than they stand.
    int rowsLowerOnWholeLines() const;
    // Where the row the scroll bar reads at the view's top starts, as the user counts.
    int topRowStart() const;
    // How far lower the rows would stand in the view on the lines held whole than they stand here, read
    // from where the top row stands, however the toolkit holds the view.
    qreal rowsShift() const;
    // Which way the view last went, from where it was last seen (not every move is told), or, with `down`,
    // the way it is to be taken to have gone.
    void noteScroll();
    void noteScroll(bool down);
    // The toolkit scrolls by whole pixels: a view whose top row is not its block's first stands at the row
    // before's text bottom taken down to a whole pixel where the view went down to it, up where it went up.
    // Where the view's top stands for `textBottom`, and how far below the text's bottom it stands now.
    qreal shownTop(qreal textBottom) const;
    qreal pixelsRounded() const;

    QPointer<QPlainTextEdit> editor_;
    QString defaultEnd_;
    TextLineEnds lines_;
    // The lines a text put in replaces, while the editor takes it.
    const TextLineEnds* replaced_ = nullptr;
    // The editor's selection before the change being reported.
    int anchor_ = 0;
    int caret_ = 0;
    // The document's revision when the selection was read.
    int revision_ = 0;
    // The document's undo step after the last change seen, and whether an edit of its own added one since.
    int undoStep_ = 0;
    bool commandAdded_ = false;
    bool loading_ = false;
    int pieceLength_ = DefaultPieceLength;
    // The document's stretch the last edit reached, to be tidied; -1 for none.
    int editedFrom_ = -1;
    int editedTo_ = -1;
    bool tidyQueued_ = false;
    // The caret an Undo or a Redo aims at (as the user counts; -1 for none), where the step changed the
    // document, whether the document has ended the step's edit, and the editor's caret then, which the
    // toolkit's Undo replaces with one of its own.
    int stepCaret_ = -1;
    int stepFrom_ = -1;
    int stepTo_ = -1;
    bool stepEnded_ = false;
    QTextCursor stepCursor_;
    // The edits followed so far, and the document's revision and the caret after the last typed key: a key
    // typed there next goes on in that key's undo step.
    int changes_ = 0;
    int typedRevision_ = -1;
    int typedAt_ = -1;
    // Whether the last typed key's piece was cut: the toolkit would not join the next key to the cut.
    bool typedCut_ = false;
    // What the last key did there: typed text (0), or took out the character after (1) or before (-1).
    int typedDeleting_ = 0;
    // Whether that key took out a line end: the toolkit joins no key to it.
    bool typedLineEnd_ = false;
    // Which characters were put in together, in the order text was put in as the line held whole would
    // have it: a key joins the step of the keys before it as the toolkit joins it there. Followed from
    // the user's `at`, where `removed` characters gave way to `added` in a step ending in `step` (those
    // after `before` thrown away), and taken from scratch where the text does not read so.
    PutInTogether together_;
    void followPlaces(qsizetype at, qsizetype removed, qsizetype added, int before, int step);
    // Where the characters the last Backspaces and Deletes took out in their step were (as the user
    // counts), and their places, from the first to the one after the last.
    int takenAt_ = -1;
    qint64 takenFrom_ = -1;
    qint64 takenTo_ = -1;
    struct KeysLeft {
        int at = -1; // the caret, as the user counts
        int deleting = 0;
        bool lineEnd = false;
        int takenAt = -1;
        qint64 takenFrom = -1;
        qint64 takenTo = -1;
    };
    std::map<int, KeysLeft> keysLeft_;
    // Where a Redo of each undo step leaves the caret, as the user counts, and whether seams were tidied
    // into the last step since it was kept there.
    std::map<int, int> redoCarets_;
    bool tidiedIntoStep_ = false;
    // The x along the row Up or Down last went to a row at, and the caret it left there (a copy of the
    // editor's: any move since, even to the same place, parts the editor's from it).
    qreal keptX_ = 0;
    QTextCursor keptCaret_;
    // The caret's y in the view before the page keys pressed one after another, kept while the caret
    // stays where they left it.
    qreal pageY_ = 0;
    bool pageYKept_ = false;
    // Puts back, as it goes, whether page keys aim at that y (where `keep`): the caret moves made while it
    // lasts are the pieces' own, not the user's, though the editor tells of each.
    class KeepPageY {
    public:
        explicit KeepPageY(ExactPlainText& text, bool keep = true)
            : text_(text), kept_(text.pageYKept_), keep_(keep) {}
        ~KeepPageY() {
            if (keep_)
                text_.pageYKept_ = kept_;
        }
        KeepPageY(const KeepPageY&) = delete;
        KeepPageY& operator=(const KeepPageY&) = delete;

    private:
        ExactPlainText& text_;
        const bool kept_;
        const bool keep_;
    };
    // Whether an edit's view is held (HoldRowOverEdit).
    bool holdingRow_ = false;
    // The view's top row, and whether the view last went down to it.
    int scrolledTo_ = 0;
    bool scrolledDown_ = false;
    // Whether the scroll range was last worked out with seams in the text.
    bool rangeKept_ = false;
    // The width the rows were last cut at (-1 for none yet), whether a cut is queued, and whether it is of
    // all rows (those shown, where there are many pieces).
    int rowWidth_ = -1;
    bool rowsQueued_ = false;
    bool rowsAll_ = false;
    // The stretch to cut again, followed through the edits made before then.
    QTextCursor rowsFrom_;
    QTextCursor rowsTo_;
};
