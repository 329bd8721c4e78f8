#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A file's lines as a text document holds them, each with the characters that ended it when the file
// came, kept with the line through every edit, so that Save puts each line back with its own end.
class SourceLines {
public:
    SourceLines() = default;
    // Cuts at "\r\n", a lone "\r", "\n", U+2029 and the document's frame marks, as a text document does;
    // U+2028 and everything else stay inside their line.
    explicit SourceLines(const QString& text);

    // The line end the file came with most ("\r\n", "\n" or "\r"); "\r\n" for a file with none, as the PC's.
    QString mostUsedEnd() const { return mostUsed_; }

    // The document replaced `removed` characters (a line break counts one) from `column` of `line` by
    // text that now makes the lines from `line` on with these lengths. A line left whole beside the edit
    // keeps its end; otherwise the last of the new lines takes the end of the last line the edit reached,
    // the first the end of the first one, and the lines between are new. `step` is the document's undo
    // step the edit ends in; the edits undone before it can no longer be redone.
    void replace(qsizetype line, qsizetype column, qsizetype removed, const QList<qsizetype>& lengths,
                 int step = 0);
    // The document undid or redid its way to `step`: the lines go back to what they were there, each with
    // the end it had, rather than read from the edit as if it were new.
    void restore(int step);

    // The text of the lines shown, one for each of these lines: each line with its own end, a new line
    // with the file's most used end, and nothing after the last line.
    QString joined(const QStringList& shown) const;

private:
    struct Line {
        qsizetype length = 0;
        // Null for a line that has no end of its own: a new one, or the file's last.
        QString end;
    };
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
    void swap(qsizetype at, qsizetype count, const QList<Line>& with);
    QString mostUsed_ = QStringLiteral("\r\n");
};
