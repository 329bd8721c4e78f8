#pragma once

// Random edits on a plain-text editor made the way a user makes them (keys, the clipboard, dragging
// selected text to another place, Undo and Redo), each made in parallel on a simple model of the lines,
// each line with the end it should be sent with. After every edit the text the screen would send must be
// the model's.

#include <QList>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <functional>

// A text's lines as the user edits them, each with the end it should go back with: a line keeps the end
// it came with until the user's edit reaches it, a line made by the user takes the text's most used end
// (the default end when it came with none). The last line has no end: one it took over from a line
// joined to it went with the text taken out.
class ReferenceLines {
public:
    struct Line {
        QString text;
        QString end; // null: a new line, or the last
    };

    // Cut at "\r\n", a lone "\r", "\n" and U+2029, as a text document cuts its lines.
    explicit ReferenceLines(const QString& text, const QString& defaultEnd = QStringLiteral("\n"));

    // The characters from `from` to `to` (positions as the editor counts them, one for each line end)
    // give way to `inserted`, whose "\n" each start a new line. The line the text now ends on takes the
    // end of the last line reached; a line that reads as it did keeps its own end (looked for from the
    // lowest line reached first); every other line is new.
    void replace(int from, int to, const QString& inserted);
    // The characters from `from` to `to` dragged to `dropAt` (outside them): they go as the clipboard's
    // plain text carries them (a no-break space as a space, a line separator as a new line end), each
    // line end moved with them keeping its own.
    void move(int from, int to, int dropAt);

    // The text that should be sent: each line with its end, a new line with the most used end, an empty
    // line's LF right after a lone CR as CR LF so that the two read back as two lines.
    QString expected() const;
    QStringList texts() const;
    int characterCount() const;

private:
    struct Place {
        qsizetype line;
        qsizetype column;
    };
    Place placeOf(int position) const;
    // Each line's end as the expected text gives it.
    QStringList endsSent() const;
    QList<Line> lines_;
    QString mostUsed_;
};

// Lets `data` go over the editor at `dropAt` with `modifiers` held, as a drag does: the drag's enter, move
// and drop events on the viewport, the place brought into view by scrolling first (as a drag's autoscroll
// does) so that the mouse can be put there, the drop proposing `proposed` as the drag would (a move for
// an editor's own drag, a copy with the copy key held). False, with nothing dropped, when the mouse cannot
// be put there.
bool dropDataAt(QPlainTextEdit* editor, const QMimeData* data, int dropAt, Qt::DropAction proposed,
                Qt::KeyboardModifiers modifiers = {});

// Drags the characters from `from` to `to` of the editor and drops them at `dropAt` (outside them) as
// the editor's own drag of its selection does: in an ExactTextEdit, by dropDataAt with the data the editor
// makes of its selection; in another editor, Qt's drag data of the selection and the drop's one undo step
// that takes the selection out and puts the data in where the mouse let go. False, with nothing dropped,
// when the mouse cannot be put at `dropAt`.
bool dropSelectionAt(QPlainTextEdit* editor, int from, int to, int dropAt);

struct RandomTextEditsRun {
    QPlainTextEdit* editor = nullptr;
    // Puts a text received from the server into the screen.
    std::function<void(const QString&)> setText;
    // The text the screen would send.
    std::function<QString()> sentText;
    // Colours the text as the screen does, when it does (may be empty).
    std::function<void()> colour;
    // The end new lines take in a text received with none, as the screen has it.
    QString defaultEnd = QStringLiteral("\n");
    // When more than zero, the editor shows a line longer than this many characters in pieces, and the
    // texts hold such lines.
    int pieceLength = 0;
    // Now and then between two edits, the window is made narrower or wider and the font smaller or larger;
    // where lines wrap, the rows then shown must be those of the lines held whole.
    bool resizes = false;
    unsigned seed = 1;
    int texts = 10;
    int editsPerText = 30;
};

// Random texts with mixed ends, U+00A0 and U+2028 edited at random: typing, Return, Backspace and
// Delete (across line ends too), typing over a selection, Cut, Paste, dragging a selection elsewhere,
// Undo and Redo, with colouring in between. With pieces, runs of keys typed one by one grow a line past
// two pieces now and then, selections longer than a piece are dragged, and a new caret falls near a seam
// as often as not. Between two keys the events
// posted meanwhile are delivered or not, at random. Each text's edits end with every step undone, which
// must give back the text received, and every step redone, which must give back the text they ended with.
// Empty when every text sent was the model's; otherwise the first difference, with the seed, the text
// received and the edits made. RANDOM_TEXT_EDITS_SEED in the environment runs another seed.
QString runRandomTextEdits(const RandomTextEditsRun& run);

// Control characters and the special spaces spelt out, so that a failure shows where two texts differ.
QString speltText(const QString& text);
