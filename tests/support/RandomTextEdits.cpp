#include "RandomTextEdits.h"
#include "support/DragsOver.h"
#include "support/RedoKeys.h"
#include "support/WrappedRows.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/WrappedPiecesLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace {

using namespace Qt::Literals::StringLiterals;

// Opens the editor's own drag data and drop insertion, which it keeps to itself and to its subclasses.
struct EditorDragAndDrop : QPlainTextEdit {
    using QPlainTextEdit::createMimeDataFromSelection;
    using QPlainTextEdit::insertFromMimeData;
};

QString mostUsedOf(const QList<ReferenceLines::Line>& lines, const QString& defaultEnd) {
    const QStringList styles{u"\r\n"_s, u"\n"_s, u"\r"_s};
    QString best = defaultEnd;
    qsizetype most = 0;
    for (const QString& style : styles) {
        const auto uses = std::count_if(lines.cbegin(), lines.cend(),
                                        [&](const ReferenceLines::Line& line) { return line.end == style; });
        if (uses > most) {
            most = uses;
            best = style;
        }
    }
    return best;
}

} // namespace

ReferenceLines::ReferenceLines(const QString& text, const QString& defaultEnd) {
    lines_.append(Line{});
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator) {
            lines_.last().text += c;
            continue;
        }
        const bool pair = c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n';
        lines_.last().end = pair ? u"\r\n"_s : QString(c);
        at += pair ? 1 : 0;
        lines_.append(Line{});
    }
    mostUsed_ = mostUsedOf(lines_, defaultEnd);
}

ReferenceLines::Place ReferenceLines::placeOf(int position) const {
    qsizetype left = position;
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        if (left <= lines_[line].text.size())
            return {line, left};
        left -= lines_[line].text.size() + 1;
    }
    return {lines_.size() - 1, lines_.last().text.size()};
}

int ReferenceLines::characterCount() const {
    qsizetype count = -1;
    for (const Line& line : lines_)
        count += line.text.size() + 1;
    return int(count);
}

void ReferenceLines::replace(int from, int to, const QString& inserted) {
    const Place start = placeOf(from);
    const Place stop = placeOf(to);
    const Line first = lines_[start.line];
    const Line last = lines_[stop.line];
    QStringList pieces = inserted.split(u'\n');
    pieces.first().prepend(first.text.left(start.column));
    pieces.last().append(last.text.mid(stop.column));
    QList<Line> made;
    for (const QString& piece : pieces)
        made.append(Line{piece, QString()});
    if (made.size() == 1) {
        const bool asFirst =
            start.line != stop.line && made[0].text == first.text && made[0].text != last.text;
        made[0].end = asFirst ? first.end : last.end;
    } else if (start.line == stop.line && start.column == first.text.size() &&
               made.first().text == first.text) {
        made.first().end = first.end;
    } else {
        made.last().end = last.end;
        if (start.line != stop.line && made.first().text == first.text)
            made.first().end = first.end;
    }
    lines_.remove(start.line, stop.line - start.line + 1);
    for (qsizetype i = 0; i < made.size(); ++i)
        lines_.insert(start.line + i, made[i]);
    // Nothing ends the text: an end the last line took over was taken out with the text.
    lines_.last().end = QString();
}

void ReferenceLines::move(int from, int to, int dropAt) {
    // One character or line end each; a line end carries the end it goes with.
    struct Token {
        QChar c;
        bool lineEnd = false;
        QString end;
    };
    QList<Token> tokens;
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        for (const QChar c : lines_[line].text)
            tokens.append(Token{c, false, QString()});
        if (line + 1 < lines_.size())
            tokens.append(Token{QChar(), true, lines_[line].end});
    }
    const QList<Token> moved = tokens.mid(from, to - from);
    tokens.remove(from, to - from);
    const int at = dropAt > from ? dropAt - (to - from) : dropAt;
    for (qsizetype i = 0; i < moved.size(); ++i)
        tokens.insert(at + i, moved[i]);
    lines_ = {Line{}};
    for (const Token& token : tokens) {
        if (token.lineEnd) {
            lines_.last().end = token.end;
            lines_.append(Line{});
        } else {
            lines_.last().text += token.c;
        }
    }
}

QStringList ReferenceLines::endsSent() const {
    QStringList ends;
    QString before;
    for (qsizetype i = 0; i + 1 < lines_.size(); ++i) {
        QString end = lines_[i].end.isNull() ? mostUsed_ : lines_[i].end;
        if (end == u"\n"_s && lines_[i].text.isEmpty() && before == u"\r"_s)
            end = u"\r\n"_s;
        ends.append(end);
        before = end;
    }
    ends.append(QString());
    return ends;
}

QString ReferenceLines::expected() const {
    const QStringList ends = endsSent();
    QString text;
    for (qsizetype i = 0; i < lines_.size(); ++i)
        text += lines_[i].text + ends[i];
    return text;
}

QStringList ReferenceLines::texts() const {
    QStringList texts;
    for (const Line& line : lines_)
        texts.append(line.text);
    return texts;
}

namespace {

// Brings the place `position` into the editor's view by its scroll bars alone, leaving the selection as it
// is, as a drag's autoscroll does. False when it cannot be brought there.
bool scrollIntoView(QPlainTextEdit* editor, int position) {
    QTextCursor over(editor->document());
    over.setPosition(position);
    const QRect view = editor->viewport()->rect();
    for (int tries = 0; tries < 200; ++tries) {
        const QRect at = editor->cursorRect(over);
        if (view.contains(at.center()))
            return true;
        QScrollBar* rows = editor->verticalScrollBar();
        const int off = at.center().y() - view.center().y();
        if (!view.contains(QPoint(view.center().x(), at.center().y())))
            rows->setValue(rows->value() +
                           (off > 0 ? 1 : -1) * std::max(1, std::abs(off) / std::max(1, at.height())));
        QScrollBar* columns = editor->horizontalScrollBar();
        if (at.center().x() < view.left() || at.center().x() > view.right())
            columns->setValue(columns->value() + at.center().x() - view.center().x());
    }
    return false;
}

} // namespace

bool dropDataAt(QPlainTextEdit* editor, const QMimeData* data, int dropAt, Qt::DropAction proposed,
                Qt::KeyboardModifiers modifiers) {
    if (!scrollIntoView(editor, dropAt))
        return false;
    QTextCursor over(editor->document());
    over.setPosition(dropAt);
    const QPoint point = editor->cursorRect(over).center();
    // On a row of pieces, the piece under the point.
    if (WrappedPiecesLayout::cursorAt(editor, point).position() != dropAt)
        return false;
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    drags_over::dragOver(*editor, data, point, actions, modifiers);
    // Where no drag is under way the toolkit proposes a copy whatever the drag would.
    drags_over::letGoAt(*editor, data, point, actions, proposed, modifiers);
    return true;
}

bool dropSelectionAt(QPlainTextEdit* editor, int from, int to, int dropAt) {
    QTextCursor selection(editor->document());
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    if (dynamic_cast<ExactTextEdit*>(editor)) {
        // The editor's own drag carries the data it makes of its selection.
        const std::unique_ptr<QMimeData> dragged(
            (editor->*(&EditorDragAndDrop::createMimeDataFromSelection))());
        return dropDataAt(editor, dragged.get(), dropAt, Qt::MoveAction);
    }
    const std::unique_ptr<QMimeData> dragged((editor->*(&EditorDragAndDrop::createMimeDataFromSelection))());
    // The drag passes over the editor on its way to the drop.
    QTextCursor over(editor->document());
    over.setPosition(dropAt);
    const QPoint point = editor->cursorRect(over).center();
    QDragMoveEvent moving(point, Qt::MoveAction | Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor->viewport(), &moving);
    editor->setTextCursor(selection);
    // A drop lands where the mouse is, in view: the view shows the line it goes to once the selection is
    // out, as the editor cannot yet lay out the lines the drop is changing.
    QTextDocument* document = editor->document();
    const int removedLines = document->findBlock(to).blockNumber() - document->findBlock(from).blockNumber();
    const int dropLine = document->findBlock(dropAt).blockNumber() - (dropAt > to ? removedLines : 0);
    editor->verticalScrollBar()->setValue(dropLine);
    QTextCursor insertion(editor->document());
    insertion.setPosition(dropAt);
    {
        // The editor's own drop puts its caret at the drop unheard, and never mid-edit: the lines it would
        // lay out there are not laid out yet. The selection taken out stays the one the drop began with.
        const QSignalBlocker unheard(editor);
        editor->setTextCursor(insertion);
    }
    insertion.beginEditBlock();
    selection.removeSelectedText();
    // A drop puts its text in as it comes, never in pieces, as the editor's own drop does.
    ExactPlainText* exact = ExactPlainText::of(editor);
    const int pieceLength = exact ? exact->pieceLength() : 0;
    if (exact)
        exact->setPieceLength(std::numeric_limits<int>::max());
    (editor->*(&EditorDragAndDrop::insertFromMimeData))(dragged.get());
    if (exact)
        exact->setPieceLength(pieceLength);
    insertion.endEditBlock();
    return true;
}

QString speltText(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
            shown += u"\\r"_s;
            break;
        case u'\n':
            shown += u"\\n"_s;
            break;
        case 0x00A0:
            shown += u"<nbsp>"_s;
            break;
        case 0x2028:
            shown += u"<ls>"_s;
            break;
        case 0xFEFF:
            shown += u"<bom>"_s;
            break;
        default:
            shown += c;
        }
    }
    return shown;
}

namespace {

// A position the user can put the caret at: never between the halves of a surrogate pair.
int caretPlace(const QTextDocument* document, int position) {
    return position > 0 && document->characterAt(position).isLowSurrogate() ? position - 1 : position;
}

// A line of `length` characters or a little more: words, spaces, punctuation, and characters that must
// not be cut from what they belong to (pairs, combining marks, joiners, flags).
QString longLine(std::mt19937& random, int length) {
    const QStringList units{u"word"_s,
                            u" "_s,
                            u";"_s,
                            u"\u00a0"_s,
                            u"\u2028"_s,
                            u"\U0001F600"_s,
                            u"e\u0301"_s,
                            u"\U0001F469\u200D\U0001F4BB"_s,
                            u"\U0001F1EB\U0001F1F7"_s,
                            u"x"_s};
    QString line;
    while (line.size() < length)
        line += units[random() % units.size()];
    return line;
}

QString receivedText(std::mt19937& random, int pieceLength) {
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s};
    const QStringList texts{u"class A"_s,  u"{"_s,        u"}"_s,       QString(), u"int a;"_s,
                            u"a\u00a0b"_s, u"c\u2028d"_s, u"// note"_s, u"x y"_s};
    QString text;
    const int lines = int(random() % 14);
    for (int i = 0; i < lines; ++i)
        text += (pieceLength > 0 && random() % 3 == 0
                     ? longLine(random, pieceLength + int(random() % (3 * pieceLength)))
                     : texts[random() % texts.size()]) +
                ends[random() % ends.size()];
    if (random() % 2)
        text += u"tail"_s;
    return text;
}

} // namespace

QString runRandomTextEdits(const RandomTextEditsRun& given) {
    RandomTextEditsRun run = given;
    // Another seed to look further, or to repeat one that failed elsewhere.
    if (const QByteArray seed = qgetenv("RANDOM_TEXT_EDITS_SEED"); !seed.isEmpty())
        run.seed = seed.toUInt();
    std::mt19937 random(run.seed);
    // Choices added since the runs' seeds were picked draw on their own, so that each seed still makes the
    // edits it made.
    std::mt19937 further(run.seed ^ 0x5eed5eedU);
    // Sizes draw on their own, so that a run with resizes makes the edits it makes without.
    std::mt19937 sizes(run.seed ^ 0x51e5U);
    // Whether posted events (a queued notice, a tidy left for later) are delivered before the next key: as
    // the event loop of a running program does between two keys, or not, as with keys that came together.
    const auto settle = [&] {
        if (further() % 2)
            QCoreApplication::sendPostedEvents();
    };
    // Between the steps of Undo all and Redo all the screen colours now and then, as it does once an edit
    // ends.
    const auto settleOrColour = [&] {
        settle();
        if (run.colour && further() % 3 == 0) {
            run.colour();
            run.editor->viewport()->repaint();
        }
    };
    QPlainTextEdit* editor = run.editor;
    QTextDocument* document = editor->document();
    // Where the editor shows a long line in pieces, the model counts places as the user does: the seam
    // between two pieces is no character.
    ExactPlainText* exact = ExactPlainText::of(editor);
    if (exact && run.pieceLength > 0)
        exact->setPieceLength(run.pieceLength);
    const auto real = [&](int position) { return exact ? exact->realPosition(position) : position; };
    const auto placeOf = [&](int real) { return exact ? exact->documentPosition(real) : real; };
    const auto seamAfter = [&](int position) {
        const QTextBlock block = document->findBlock(position);
        return exact && position == block.position() + block.length() - 1 &&
               exact->continuesLine(block.blockNumber());
    };
    const auto seamBefore = [&](int position) {
        const QTextBlock block = document->findBlock(position);
        return exact && position == block.position() && exact->continuesLine(block.blockNumber() - 1);
    };
    int pasted = 0;
    // Whether the last edit was a run of keys that grew a line past two pieces.
    bool typedRun = false;
    for (int round = 0; round < run.texts; ++round) {
        const QString received = receivedText(random, run.pieceLength);
        run.setText(received);
        ReferenceLines model(received, run.defaultEnd);
        QList<std::optional<ReferenceLines>> states(document->availableUndoSteps() + 1);
        states.last() = model;
        QStringList made;
        const auto failure = [&](const QString& what, const QString& sent, const QString& expected) {
            return u"seed %1, text %2 received as \"%3\"; edits: %4\n%5\n  sent:     \"%6\"\n  expected: \"%7\""_s
                .arg(run.seed)
                .arg(round)
                .arg(speltText(received), made.join(u", "_s), what, speltText(sent), speltText(expected));
        };
        if (run.sentText() != model.expected())
            return failure(u"unedited"_s, run.sentText(), model.expected());
        // The step the last edit ended in, and whether there was one to redo then.
        int stepsShown = document->availableUndoSteps();
        bool redoShown = document->isRedoAvailable();
        // Rows that differ from those of the lines held whole, or empty.
        const auto rowsDiffer = [&]() -> QString {
            if (editor->lineWrapMode() == QPlainTextEdit::NoWrap || !exact || exact->seamCount() == 0)
                return {};
            const auto whole = wrapped_rows::wholeLinesBeside(*editor, model.texts().join(QLatin1Char('\n')));
            if (QTest::qWaitFor(
                    [&] { return wrapped_rows::rowStarts(*editor) == wrapped_rows::rowStarts(*whole); },
                    1000))
                return {};
            const auto spelt = [](const QList<int>& starts) {
                QStringList numbers;
                for (const int start : starts)
                    numbers.append(QString::number(start));
                return numbers.join(u',');
            };
            QList<int> seams;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                if (exact->continuesLine(block.blockNumber()))
                    seams.append(real(block.position() + block.length() - 1));
            return u"rows at width %1, font %2pt, seams at %3: shown starting at %4, held whole at %5"_s
                .arg(editor->viewport()->width())
                .arg(editor->font().pointSizeF())
                .arg(spelt(seams), spelt(wrapped_rows::rowStarts(*editor)),
                     spelt(wrapped_rows::rowStarts(*whole)));
        };
        for (int edit = 0; edit < run.editsPerText; ++edit) {
            settle();
            if (run.resizes && sizes() % 3 == 0) {
                static constexpr int kWidths[] = {240, 330, 520, 700, 1000};
                QWidget* window = editor->window();
                window->resize(kWidths[sizes() % std::size(kWidths)], window->height());
                if (sizes() % 3 == 0) {
                    QFont font = editor->font();
                    font.setPointSize(7 + int(sizes() % 8));
                    editor->setFont(font);
                }
                if (sizes() % 2) {
                    if (const QString rows = rowsDiffer(); !rows.isEmpty())
                        return failure(rows, run.sentText(), model.expected());
                }
            }
            // Seams moved to where rows end, once the events are handled, go in the last step as changes
            // no one sees: the model holds at the step they end in. None may move while a step can be
            // redone, which that would throw away.
            if (const int settled = document->availableUndoSteps(); settled != stepsShown) {
                if (redoShown)
                    return failure(u"a step to redo was thrown away with no edit"_s, run.sentText(),
                                   model.expected());
                states.resize(std::max<qsizetype>(states.size(), settled + 1));
                states[settled] = model;
                stepsShown = settled;
            }
            const bool afterTypedRun = std::exchange(typedRun, false);
            const int count = model.characterCount();
            QTextCursor cursor = editor->textCursor();
            // A new caret or selection now and then: a few characters, or whole lines.
            if (random() % 3 == 0) {
                int anchor = int(random() % (count + 1));
                if (exact && run.pieceLength > 0 && exact->seamCount() > 0 && further() % 2) {
                    // As often as not within three characters of a seam, where pieces meet.
                    QList<int> seams;
                    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                        if (exact->continuesLine(block.blockNumber()))
                            seams.append(real(block.position() + block.length() - 1));
                    }
                    anchor = std::clamp(seams[further() % seams.size()] + int(further() % 7) - 3, 0, count);
                }
                int position = anchor;
                if (random() % 2) {
                    position = std::clamp(anchor + int(random() % 21) - 10, 0, count);
                } else if (random() % 2) {
                    cursor.setPosition(anchor);
                    cursor.movePosition(QTextCursor::StartOfBlock);
                    const int start = cursor.position();
                    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                                        1 + int(random() % 3));
                    cursor.setPosition(start);
                    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                                        1 + int(random() % 3));
                    editor->setTextCursor(cursor);
                    position = -1;
                }
                if (position >= 0) {
                    cursor.setPosition(caretPlace(document, placeOf(anchor)));
                    cursor.setPosition(caretPlace(document, placeOf(position)), QTextCursor::KeepAnchor);
                    editor->setTextCursor(cursor);
                }
            }
            cursor = editor->textCursor();
            const int placeFrom = cursor.selectionStart();
            const int placeTo = cursor.selectionEnd();
            const int from = real(placeFrom);
            const int to = real(placeTo);
            const int stepsBefore = document->availableUndoSteps();
            QString what;
            switch (random() % 12) {
            case 0:
            case 1: {
                const QStringList typed{u"a"_s, u"b"_s, u" "_s, u"\u00a0"_s, u"{"_s, u"class"_s};
                QString text = typed[random() % typed.size()];
                // Now and then a run of keys that grows the line past two pieces, which is cut as it grows.
                if (run.pieceLength > 0 && random() % 3 == 0) {
                    const QStringList keys{u"word"_s, u" "_s, u"\u00a0"_s, u";"_s, u"x"_s, u"("_s};
                    const int length = 2 * run.pieceLength + int(random() % (2 * run.pieceLength));
                    text.clear();
                    while (text.size() < length)
                        text += keys[random() % keys.size()];
                }
                QTest::keyClicks(editor, text);
                // Each key is an edit of its own, the first one over the selection.
                model.replace(from, to, text.left(1));
                for (qsizetype i = 1; i < text.size(); ++i)
                    model.replace(from + int(i), from + int(i), text.mid(i, 1));
                what = u"type \"%1\" at %2-%3"_s.arg(speltText(text)).arg(from).arg(to);
                typedRun = text.size() > 2 * run.pieceLength && run.pieceLength > 0;
                break;
            }
            case 2:
                QTest::keyClick(editor, Qt::Key_Return);
                model.replace(from, to, u"\n"_s);
                what = u"Return at %1-%2"_s.arg(from).arg(to);
                break;
            case 3: {
                // A character of two units goes whole; a combining mark goes on its own. The one before a
                // seam goes.
                int before = placeFrom;
                while (before > 0 && seamBefore(before))
                    --before;
                const int stepBack = before > 0 ? real(caretPlace(document, before - 1)) : 0;
                QTest::keyClick(editor, Qt::Key_Backspace);
                if (from != to)
                    model.replace(from, to, {});
                else if (from > 0)
                    model.replace(stepBack, from, {});
                what = u"Backspace at %1-%2"_s.arg(from).arg(to);
                break;
            }
            case 4: {
                // Delete takes what the caret would step over: a character with its combining marks.
                int after = placeFrom;
                while (seamAfter(after))
                    ++after;
                QTextCursor next(document);
                next.setPosition(after);
                next.movePosition(QTextCursor::NextCharacter);
                // Read before the key: the cursor follows the document's changes.
                const int stepOver = real(next.position());
                QTest::keyClick(editor, Qt::Key_Delete);
                if (from != to)
                    model.replace(from, to, {});
                else if (from < count)
                    model.replace(from, stepOver, {});
                what = u"Delete at %1-%2"_s.arg(from).arg(to);
                break;
            }
            case 5: {
                // Pasted lines read as no line there was, so that which line is new is never in doubt. Text
                // from another program brings its own line ends, each of which starts a line here, and
                // characters of its own.
                const QStringList characters{u"\u00a0"_s, u"\u2028"_s, u"\u0085"_s, u"\U0001F600"_s,
                                             u"e\u0301"_s};
                const QStringList ends{u"\n"_s, u"\r\n"_s, u"\r"_s};
                QString clip = u"p%1"_s.arg(++pasted);
                // A long line now and then, which goes in as pieces.
                if (run.pieceLength > 0 && random() % 3 == 0)
                    clip += longLine(random, run.pieceLength + int(random() % (3 * run.pieceLength)));
                QString lines = clip;
                const int more = int(random() % 3);
                for (int i = 0; i < more; ++i) {
                    const QString character = characters[random() % characters.size()];
                    const QString line = u"q%1-%2"_s.arg(pasted).arg(i);
                    clip += character + ends[random() % ends.size()] + line;
                    lines += character + u"\n"_s + line;
                }
                QApplication::clipboard()->setText(clip);
                if (random() % 2)
                    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                else
                    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
                model.replace(from, to, lines);
                what = u"paste \"%1\" at %2-%3"_s.arg(speltText(clip)).arg(from).arg(to);
                break;
            }
            case 6:
                QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
                if (from != to)
                    model.replace(from, to, {});
                what = u"Cut at %1-%2"_s.arg(from).arg(to);
                break;
            case 7: {
                int dragFrom = placeFrom;
                int dragTo = placeTo;
                // With pieces, now and then a selection longer than a piece, across a seam or more.
                if (run.pieceLength > 0 && further() % 2) {
                    const int length = run.pieceLength + int(further() % (2 * run.pieceLength));
                    if (count <= length)
                        continue;
                    const int start = int(further() % (count - length + 1));
                    dragFrom = caretPlace(document, placeOf(start));
                    dragTo = caretPlace(document, placeOf(start + length));
                }
                const int realFrom = real(dragFrom);
                const int realTo = real(dragTo);
                if (realFrom == realTo)
                    continue;
                // Dropped before or after the selection, at a line's start as often as not.
                int dropAt = caretPlace(
                    document, placeOf(random() % 2 ? int(random() % (realFrom + 1))
                                                   : realTo + int(random() % (count - realTo + 1))));
                if (random() % 2) {
                    QTextCursor drop(document);
                    drop.setPosition(dropAt);
                    drop.movePosition(QTextCursor::StartOfBlock);
                    dropAt = drop.position();
                }
                const int realDrop = real(dropAt);
                if ((dropAt >= dragFrom && dropAt <= dragTo) || (realDrop >= realFrom && realDrop <= realTo))
                    continue;
                if (!dropSelectionAt(editor, dragFrom, dragTo, dropAt))
                    continue;
                model.move(realFrom, realTo, realDrop);
                what = u"drag %1-%2 to %3"_s.arg(realFrom).arg(realTo).arg(realDrop);
                break;
            }
            case 8:
            case 9:
                QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
                what = u"Undo"_s;
                break;
            case 10:
                redo_keys::press(editor, unsigned(random()));
                what = u"Redo"_s;
                break;
            case 11:
                if (!run.colour)
                    continue;
                run.colour();
                editor->viewport()->repaint();
                what = u"colour"_s;
                break;
            }
            made.append(what);
            const int steps = document->availableUndoSteps();
            if (what == u"Undo"_s || what == u"Redo"_s) {
                // The keys of a run are one step with the cuts made as the line grew: Undo goes to before
                // them, never to a cut inside them.
                if (afterTypedRun && what == u"Undo"_s && (steps >= states.size() || !states[steps]))
                    return failure(u"Undo after keys typed in a run stopped inside them"_s, run.sentText(),
                                   model.expected());
                if (steps >= states.size() || !states[steps]) {
                    // A step no edit here ended in: nothing to check it against.
                    made.append(u"(unknown step)"_s);
                    break;
                }
                model = *states[steps];
            } else if (what != u"colour"_s && !document->isRedoAvailable()) {
                states.resize(std::min<qsizetype>(states.size(), stepsBefore + 1));
                states.resize(steps + 1);
                states[steps] = model;
            }
            QStringList shown;
            if (exact) {
                shown = exact->textBetween(0, document->characterCount() - 1).split(u'\n');
            } else {
                for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                    shown.append(block.text());
            }
            if (shown != model.texts())
                return failure(u"the editor shows other lines than the model: the driver went wrong"_s,
                               shown.join(u'|'), model.texts().join(u'|'));
            const QString sent = run.sentText();
            if (sent != model.expected())
                return failure(u"after edit %1"_s.arg(made.size()), sent, model.expected());
            stepsShown = document->availableUndoSteps();
            redoShown = document->isRedoAvailable();
        }
        // Every step undone gives back the text received, and every step redone after that the text the
        // edits ended with: no step on the way may cut the history short.
        const QString last = run.sentText();
        const int lastStep = document->availableUndoSteps();
        for (int presses = 0; document->isUndoAvailable() && presses < 100000; ++presses) {
            settleOrColour();
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        }
        settleOrColour();
        made.append(u"Undo all"_s);
        const QString original = ReferenceLines(received, run.defaultEnd).expected();
        if (run.sentText() != original)
            return failure(u"after Undo all"_s, run.sentText(), original);
        for (int presses = 0;
             document->availableUndoSteps() < lastStep && document->isRedoAvailable() && presses < 100000;
             ++presses) {
            settleOrColour();
            redo_keys::press(editor, unsigned(further()));
        }
        settleOrColour();
        made.append(u"Redo all"_s);
        if (run.sentText() != last)
            return failure(
                u"after Redo all, at step %1 of %2"_s.arg(document->availableUndoSteps()).arg(lastStep),
                run.sentText(), last);
    }
    return {};
}
