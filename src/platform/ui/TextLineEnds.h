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
        // Null for a line that has no end of its own: a new one, or the text's last.
        QString end;
    };

    TextLineEnds() = default;
    // Cuts at "\r\n", a lone "\r", "\n", U+2029 and the document's frame marks, as a text document does;
    // U+2028 and everything else stay inside their line.
    explicit TextLineEnds(const QString& text);
    // Lines whose ends are not known: each is new.
    static TextLineEnds unended(const QStringList& texts);

    // The line end the text came with most ("\r\n", "\n" or "\r"); "\r\n" for a text with none.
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
    // The document undid or redid its way to `step`: the lines go back to what they were there, each with
    // the end it had, rather than read from the edit as if it were new.
    void restore(int step);

    // The text of the lines shown, one for each of these lines: each line with its own end, a new line
    // with the most used end, and nothing after the last line.
    QString joined(const QStringList& shown) const;

private:
    QList<Line> lines_{Line{}};
    // The edits in the order made, each able to be taken back; those before `done_` are in the lines.
    struct Change {
        int step = 0;
        qsizetype at = 0;
        QList<Line> before;
        QList<Line> after;
    };
    QList<Change> history_;
    qsizetype done_ = 0;
    void record(int step, qsizetype at, const QList<Line>& before, const QList<Line>& after);
    void swap(qsizetype at, qsizetype count, const QList<Line>& with);
    QString mostUsed_ = QStringLiteral("\r\n");
};
