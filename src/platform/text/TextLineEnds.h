#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where in its lines an edit lay, when known: the column it began at in the first line and how many
// characters of the last line came after it.
struct TextEditReach {
    qsizetype column = -1;
    qsizetype after = -1;
};

// A text's lines as a text document holds them, each with the characters that ended it when the text
// came, kept with the line through every edit, so that the text goes back with each line's own end.
class TextLineEnds {
public:
    struct Line {
        QString text;
        // Null for a line that has no end of its own: a new one, or the text's last. Empty (a seam) for
        // a piece of a very long line that goes on in the next piece with nothing between.
        QString end;
    };

    // The end of a piece that the line goes on from.
    static QString seam() { return QStringLiteral(""); }
    static bool isSeam(const QString& end) { return end.isEmpty() && !end.isNull(); }
    // How many lines end in a seam: none for a text with no line in pieces, which needs no counting past
    // them.
    qsizetype seamCount() const { return seamLines_.size(); }
    // How many of the lines before `line` end in a seam, and the line the `index`th seam (from 0) ends.
    // Kept as the lines change, so that a place is told apart from its seams at the cost of a search.
    qsizetype seamsBefore(qsizetype line) const;
    qsizetype seamLine(qsizetype index) const { return seamLines_.at(index); }

    TextLineEnds() = default;
    // Cuts at "\r\n", a lone "\r", "\n", U+2029 and the document's frame marks, as a text document does;
    // U+2028 and everything else stay inside their line.
    // `defaultEnd` is what a new line takes in a text that came with no line end.
    explicit TextLineEnds(const QString& text, const QString& defaultEnd = QStringLiteral("\n"));
    // Lines whose ends are not known: each is new.
    static TextLineEnds unended(const QStringList& texts, const QString& defaultEnd = QStringLiteral("\n"));

    // Cuts each line longer than `longest` characters into pieces on whole characters, joined by seams,
    // as the text came (no history). Whether any was cut.
    bool cutLongLines(qsizetype longest);

    // The line end the text came with most ("\r\n", "\n" or "\r"); the default end for a text with none.
    QString mostUsedEnd() const { return mostUsed_; }
    qsizetype size() const { return lines_.size(); }
    const Line& at(qsizetype line) const { return lines_.at(line); }

    using Reach = TextEditReach;

    // The `count` lines from `first` now read as `texts`. Only what changed is an edit: text moved within
    // the lines takes its ends along, a line whose text is left as it was keeps its end (looked for from
    // above first when the edit began at the end of the first line, else from below), the line the changed
    // text now ends on takes the end of the last line it reached, and every other line made is new.
    // `step` is the document's undo step the edit ends in; the edits undone before it can no longer be
    // redone.
    void replace(qsizetype first, qsizetype count, const QStringList& texts, int step = 0, Reach reach = {});
    // An edit known exactly: the characters from `column` of line `first` to `lastColumn` of line `last`
    // gave way to `inserted`, one text for each line it makes. A line end inside what was taken out is
    // gone and one typed or pasted is new; the line the edit ends on keeps the end of the last line
    // reached, except that a line left reading as the first one reached keeps that one's end. The
    // inserted lines listed in `seamsAfter` go on in the next one (a long paste put in as pieces).
    void replaceRange(qsizetype first, qsizetype column, qsizetype last, qsizetype lastColumn,
                      const QStringList& inserted, int step, const QList<qsizetype>& seamsAfter = {});
    // A selection dragged elsewhere, known exactly: in the `count` lines from `first` read as one run (one
    // character for each line end), the characters from `from` to `to` went to `at` (a place in the run as
    // it was). Each line end moved keeps its own and no other line's end changes; a seam moved is gone.
    // False, and nothing changed, when the lines would not read as `shown`.
    bool moveRange(qsizetype first, qsizetype count, qsizetype from, qsizetype to, qsizetype at,
                   const QStringList& shown, int step);
    // The document undid or redid its way to `step`: the lines go back to what they were there, each with
    // the end it had, rather than read from the edit as if it were new.
    void restore(int step);

    // The text of the lines shown, one for each of these lines: each line with its own end, a new line
    // with the most used end, a piece with nothing after it, and nothing after the last line.
    QString joined(const QStringList& shown) const;

    // The characters the edits kept to be taken back or made again hold, line ends included: what the
    // edits changed, never the lines they were made on.
    qsizetype historyCharacters() const;

private:
    QList<Line> lines_{Line{}};
    // The edits in the order made, each able to be taken back; those before `done_` are in the lines.
    // An edit keeps only the characters it changed: the `head` characters that the first line read
    // before and after it and the `tail` characters that the last line did are left out of `before` and
    // `after`, and read from the lines when the edit is taken back or made again. A key typed on a long
    // line costs what was typed, not the line.
    struct Change {
        int step = 0;
        qsizetype at = 0;
        qsizetype head = 0;
        qsizetype tail = 0;
        QList<Line> before;
        QList<Line> after;
    };
    QList<Change> history_;
    qsizetype done_ = 0;
    void record(int step, qsizetype at, const QList<Line>& before, const QList<Line>& after);
    // Puts `change`'s lines, as they were (`undo`) or as it made them, in place of the other side's.
    void apply(const Change& change, bool undo);
    void swap(qsizetype at, qsizetype count, const QList<Line>& with);

    void indexSeams();

    QString mostUsed_ = QStringLiteral("\n");
    // The lines that end in a seam, in order.
    QList<qsizetype> seamLines_;
};
