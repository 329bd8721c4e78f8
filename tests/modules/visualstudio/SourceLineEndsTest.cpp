// A source page's text as Save sends it, after edits made with the keys and the clipboard: it reads back
// as exactly the lines the page shows, every line the user left alone keeps its own end, and a new line
// takes the file's most used end.
#include "VisualStudioFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "support/RandomTextEdits.h"
#include "support/RedoKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <limits>
#include <random>

// Named, as the test programs are built several files to one unit.
namespace source_line_ends {

using namespace Qt::Literals::StringLiterals;

// Control characters spelt out, so that a failed comparison shows where texts differ.
std::string spelt(const QString& text) {
    QString shown = text;
    shown.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s);
    return shown.toStdString();
}

std::string listed(const QStringList& lines) {
    return lines.join(u'|').toStdString();
}

struct Line {
    QString text;
    QString end; // null: a new line, or the last
};
using Lines = QList<Line>;

// A text read as the PC reads it back: cut at "\r\n", a lone "\r" and "\n".
Lines readBack(const QString& text) {
    Lines lines{Line{}};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n') {
            lines.last().text += c;
            continue;
        }
        const bool pair = c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n';
        lines.last().end = pair ? u"\r\n"_s : QString(c);
        at += pair ? 1 : 0;
        lines.append(Line{});
    }
    return lines;
}

QStringList textsOf(const Lines& lines) {
    QStringList texts;
    for (const Line& line : lines)
        texts.append(line.text);
    return texts;
}

// The lines the page shows, read raw.
QStringList shown(const SourceContentViewController& page) {
    QStringList lines;
    for (QTextBlock block = page.source()->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

// What the user did, on the page and on a model of the lines with the ends they should keep.
struct Edit {
    enum Kind {
        Type,
        ReturnAtEnd,
        ReturnAtStart,
        ReturnInside,
        DeleteLines,
        Backspace,
        Delete,
        PasteBefore,
        Empty
    };
    Kind kind;
    qsizetype line;
    qsizetype count = 1; // lines deleted or pasted
};

// The file's lines with the ends each should be sent with, edited line by line as the user sees it.
class Model {
public:
    explicit Model(const QString& text) : lines_(readBack(text)) {
        lines_.last().end.clear();
        const QStringList styles{u"\r\n"_s, u"\n"_s, u"\r"_s};
        qsizetype best = 0;
        for (const QString& style : styles) {
            const auto uses = std::count_if(lines_.cbegin(), lines_.cend(),
                                            [&](const Line& line) { return line.end == style; });
            if (uses > best) {
                best = uses;
                mostUsed_ = style;
            }
        }
    }

    void apply(const Edit& edit, const QString& typed) {
        Line& line = lines_[edit.line];
        switch (edit.kind) {
        case Edit::Type:
            line.text += typed;
            break;
        case Edit::ReturnAtEnd:
            lines_.insert(edit.line + 1, Line{});
            break;
        case Edit::ReturnAtStart:
        case Edit::ReturnInside: {
            // On an empty line Return leaves the line above its end, wherever it is pressed.
            if (line.text.isEmpty()) {
                apply(Edit{Edit::ReturnAtEnd, edit.line}, typed);
                break;
            }
            const qsizetype half = edit.kind == Edit::ReturnAtStart ? 0 : line.text.size() / 2;
            lines_.insert(edit.line, Line{line.text.left(half), QString()});
            lines_[edit.line + 1].text.remove(0, half);
            break;
        }
        case Edit::DeleteLines:
            lines_.remove(edit.line, edit.count);
            break;
        case Edit::Backspace: {
            // Into the line above: a line emptied this way goes, the other keeps its end.
            Line& above = lines_[edit.line - 1];
            if (!line.text.isEmpty() || above.text.isEmpty())
                above.end = line.end;
            above.text += line.text;
            lines_.remove(edit.line);
            break;
        }
        case Edit::Delete:
            apply(Edit{Edit::Backspace, edit.line + 1}, typed);
            break;
        case Edit::PasteBefore:
            for (qsizetype i = 0; i < edit.count; ++i)
                lines_.insert(edit.line + i, Line{typed + QString::number(i), QString()});
            break;
        case Edit::Empty:
            line.text.clear();
            break;
        }
    }

    // The text Save should send: a new line with the most used end, and an empty line's LF after a lone
    // CR as CR LF, so that the two read back as two lines.
    QString expected() const {
        QString text;
        QString before;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            text += lines_[i].text;
            if (i == lines_.size() - 1)
                break;
            QString end = lines_[i].end.isNull() ? mostUsed_ : lines_[i].end;
            if (end == u"\n"_s && lines_[i].text.isEmpty() && before == u"\r"_s)
                end = u"\r\n"_s;
            text += end;
            before = end;
        }
        return text;
    }

    const Lines& lines() const { return lines_; }

private:
    Lines lines_;
    QString mostUsed_ = u"\r\n"_s;
};

// The same edit with the keys and the clipboard on the page.
void apply(SourceContentViewController& page, const Edit& edit, const QString& typed) {
    QPlainTextEdit* source = page.source();
    QTextDocument* document = source->document();
    QTextCursor cursor(document->findBlockByNumber(int(edit.line)));
    const auto keyAt = [&](QTextCursor::MoveOperation where, Qt::Key key) {
        cursor.movePosition(where);
        source->setTextCursor(cursor);
        QTest::keyClick(source, key);
    };
    switch (edit.kind) {
    case Edit::Type:
        cursor.movePosition(QTextCursor::EndOfBlock);
        source->setTextCursor(cursor);
        QTest::keyClicks(source, typed);
        break;
    case Edit::ReturnAtEnd:
        keyAt(QTextCursor::EndOfBlock, Qt::Key_Return);
        break;
    case Edit::ReturnAtStart:
        keyAt(QTextCursor::StartOfBlock, Qt::Key_Return);
        break;
    case Edit::ReturnInside:
        cursor.setPosition(cursor.block().position() + (cursor.block().length() - 1) / 2);
        source->setTextCursor(cursor);
        QTest::keyClick(source, Qt::Key_Return);
        break;
    case Edit::DeleteLines:
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(edit.count));
        source->setTextCursor(cursor);
        QTest::keyClick(source, Qt::Key_Delete);
        break;
    case Edit::Empty:
        if (cursor.block().length() == 1)
            break;
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        source->setTextCursor(cursor);
        QTest::keyClick(source, Qt::Key_Delete);
        break;
    case Edit::Backspace:
        keyAt(QTextCursor::StartOfBlock, Qt::Key_Backspace);
        break;
    case Edit::Delete:
        keyAt(QTextCursor::EndOfBlock, Qt::Key_Delete);
        break;
    case Edit::PasteBefore: {
        QString lines;
        for (qsizetype i = 0; i < edit.count; ++i)
            lines += typed + QString::number(i) + u"\n"_s;
        QApplication::clipboard()->setText(lines);
        source->setTextCursor(cursor);
        source->paste();
        break;
    }
    }
}

class SourceLineEndsTest : public VisualStudioFixture {
protected:
    // Puts the text on a page and makes the edits there and on the model; false when a step failed.
    void check(const QString& text, const QList<Edit>& edits, const QString& typed = u"x"_s) {
        SourceContentViewController page;
        page.setText(text);
        page.view()->show();
        ASSERT_EQ(spelt(page.text()), spelt(text)) << "unedited";
        Model model(text);
        for (const Edit& edit : edits) {
            apply(page, edit, typed);
            model.apply(edit, typed);
            ASSERT_EQ(listed(shown(page)), listed(textsOf(model.lines())))
                << "the page shows the lines the model has after edit " << edit.kind << " at " << edit.line;
        }
        const QString sent = page.text();
        EXPECT_EQ(listed(textsOf(readBack(sent))), listed(shown(page))) << "reads back as the lines shown";
        EXPECT_EQ(spelt(sent), spelt(model.expected()));
    }
};

TEST_F(SourceLineEndsTest, theLinesSentReadBackAsShownEachWithItsOwnEnd) {
    struct Case {
        const char* what;
        QString received;
        QList<Edit> edits;
        QString expected;
    };
    const Case cases[] = {
        {"Return after a line ending in a lone CR",
         u"A\rB\nC\nD\n"_s,
         {{Edit::ReturnAtEnd, 0}},
         u"A\r\r\nB\nC\nD\n"_s},
        {"a line deleted between a lone CR and an empty line",
         u"A\rB\n\nC\n"_s,
         {{Edit::DeleteLines, 1}},
         u"A\r\r\nC\n"_s},
        {"the first of two equal lines deleted",
         u"}\n}\r\nx\r\n"_s,
         {{Edit::DeleteLines, 0}},
         u"}\r\nx\r\n"_s},
        {"the first of two equal lines emptied, then joined to the second",
         u"}\n}\r\nx\r\n"_s,
         {{Edit::Empty, 0}, {Edit::Delete, 0}},
         u"}\r\nx\r\n"_s},
        {"Return at a line's start", u"a\r\nb\nc\r\n"_s, {{Edit::ReturnAtStart, 1}}, u"a\r\n\r\nb\nc\r\n"_s},
        {"Return at a line's end", u"a\r\nb\nc\r\n"_s, {{Edit::ReturnAtEnd, 1}}, u"a\r\nb\n\r\nc\r\n"_s},
        {"Return inside a line", u"a\r\nbc\nd\r\n"_s, {{Edit::ReturnInside, 1}}, u"a\r\nb\r\nc\nd\r\n"_s},
        {"two lines joined keep the lower one's end",
         u"a\nb\r\nc\n"_s,
         {{Edit::Backspace, 1}},
         u"ab\r\nc\n"_s},
        {"an empty line backspaced away", u"a\r\n\nb\n"_s, {{Edit::Backspace, 1}}, u"a\r\nb\n"_s},
        {"lines pasted before a line", u"a\rb\nc\n"_s, {{Edit::PasteBefore, 1, 2}}, u"a\rx0\nx1\nb\nc\n"_s},
        {"Return after the last line", u"a\rb"_s, {{Edit::ReturnAtEnd, 1}}, u"a\rb\r"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c.received, c.edits);
        SourceContentViewController page;
        page.setText(c.received);
        page.view()->show();
        for (const Edit& edit : c.edits)
            apply(page, edit, u"x"_s);
        EXPECT_EQ(spelt(page.text()), spelt(c.expected));
    }
}

// Lines of code ending in CR LF, LF or CR by turns, a few with equal texts.
QString mixedText(int lines, unsigned seed) {
    std::mt19937 random(seed);
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s};
    const QStringList texts{u"}"_s, QString(), u"{"_s, u"int a;"_s};
    QString text;
    for (int i = 0; i < lines; ++i) {
        const unsigned pick = random() % 8;
        text += (pick < unsigned(texts.size()) ? texts[pick] : u"line %1"_s.arg(i)) + ends[random() % 3];
    }
    return text;
}

TEST_F(SourceLineEndsTest, manyLinesAddedAndRemovedFarApartLeaveTheOtherLinesTheirEnds) {
    {
        SCOPED_TRACE("300 lines deleted at line 101 and at line 1,501");
        check(mixedText(2000, 1), {{Edit::DeleteLines, 100, 300}, {Edit::DeleteLines, 1200, 300}});
    }
    {
        SCOPED_TRACE("300 lines pasted twice");
        check(mixedText(2000, 2), {{Edit::PasteBefore, 100, 300}, {Edit::PasteBefore, 1800, 300}});
    }
    SCOPED_TRACE("600 lines pasted into 20,000");
    check(mixedText(20000, 3), {{Edit::PasteBefore, 5000, 600}, {Edit::Type, 15000}});
}

TEST_F(SourceLineEndsTest, randomEditsOnRandomTextsKeepEveryUntouchedLinesEnd) {
    std::mt19937 random(40);
    for (unsigned text = 0; text < 20; ++text) {
        SCOPED_TRACE(text);
        const QString received =
            mixedText(20 + int(random() % 20), text) + (text % 2 ? u"tail"_s : QString());
        QList<Edit> edits;
        qsizetype lines = readBack(received).size();
        for (int step = 0; step < 25; ++step) {
            const auto kind = Edit::Kind(random() % 9);
            const qsizetype line = qsizetype(random() % lines);
            if ((kind == Edit::Backspace && line == 0) || (kind == Edit::Delete && line == lines - 1) ||
                (kind == Edit::DeleteLines && line == lines - 1))
                continue;
            Edit edit{kind, line, 1};
            if (kind == Edit::DeleteLines)
                edit.count = 1 + qsizetype(random()) % std::min<qsizetype>(3, lines - 1 - line);
            if (kind == Edit::PasteBefore)
                edit.count = 1 + random() % 3;
            edits.append(edit);
            lines += kind == Edit::DeleteLines                         ? -edit.count
                     : kind == Edit::PasteBefore                       ? edit.count
                     : kind == Edit::Backspace || kind == Edit::Delete ? -1
                     : kind == Edit::Type || kind == Edit::Empty       ? 0
                                                                       : 1;
        }
        check(received, edits);
    }
}

} // namespace source_line_ends

namespace source_line_ends_keys {

using namespace Qt::Literals::StringLiterals;
using source_line_ends::listed;
using source_line_ends::readBack;
using source_line_ends::shown;
using source_line_ends::spelt;
using source_line_ends::textsOf;

// An empty line's LF right after a lone CR goes as CR LF: read back, such a line may have either end.
bool sameEnd(const source_line_ends::Lines& now, qsizetype at, const source_line_ends::Lines& was,
             qsizetype wasAt) {
    const auto either = [](const source_line_ends::Lines& lines, qsizetype line) {
        return lines[line].end == u"\r\n"_s && lines[line].text.isEmpty() && line > 0 &&
               lines[line - 1].end == u"\r"_s;
    };
    const auto lineFeed = [](const QString& end) { return end == u"\n"_s || end == u"\r\n"_s; };
    return now[at].end == was[wasAt].end || (either(now, at) && lineFeed(was[wasAt].end)) ||
           (either(was, wasAt) && lineFeed(now[at].end));
}

QString randomText(std::mt19937& random) {
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s, u"\r\r\n"_s};
    const QStringList texts{u"}"_s, QString(), u"{"_s, u"a\u2028b"_s, u"c\u0085d"_s, u"int a;"_s, u"x y z"_s};
    QString text;
    const int lines = int(random() % 12);
    for (int i = 0; i < lines; ++i)
        text += texts[random() % texts.size()] + ends[random() % ends.size()];
    if (random() % 2)
        text += u"tail"_s;
    return text;
}

class SourceLineEndsKeysTest : public VisualStudioFixture {};

// Keys at random on texts with every kind of end: the text sent reads back as the lines shown, lines
// above and below what the keys reached keep their ends, and Undo and Redo give back the text sent at
// that step, ends and all.
TEST_F(SourceLineEndsKeysTest, randomKeysWithUndoAndRedoKeepEveryUntouchedLinesEnd) {
    std::mt19937 random(4040);
    for (int round = 0; round < 150; ++round) {
        const QString received = randomText(random);
        SCOPED_TRACE(spelt(received));
        SourceContentViewController page;
        page.setText(received);
        page.view()->show();
        QPlainTextEdit* source = page.source();
        source->setFocus();
        QTextDocument* document = source->document();
        ASSERT_EQ(spelt(page.text()), spelt(received));
        QList<QString> states{received.isNull() ? u""_s : received};
        std::string log;
        for (int step = 0; step < 40; ++step) {
            const QString before = page.text();
            const int stepsBefore = document->availableUndoSteps();
            const source_line_ends::Lines was = readBack(before);
            QTextCursor cursor = source->textCursor();
            const int kind = int(random() % 14);
            int from = std::min(cursor.anchor(), cursor.position());
            int to = std::max(cursor.anchor(), cursor.position());
            bool undoing = false;
            bool edits = true;
            switch (kind) {
            case 0: { // caret somewhere
                cursor.setPosition(int(random() % document->characterCount()));
                source->setTextCursor(cursor);
                edits = false;
                log += " caret" + std::to_string(cursor.position());
                break;
            }
            case 1: { // select with Shift+arrows
                const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                const Qt::Key key = keys[random() % 4];
                const int times = 1 + int(random() % 4);
                for (int i = 0; i < times; ++i)
                    QTest::keyClick(source, key, Qt::ShiftModifier);
                edits = false;
                log += " shift" + std::to_string(int(key)) + "x" + std::to_string(times);
                break;
            }
            case 2:
                QTest::keyClicks(source, u"ab"_s);
                log += " type";
                break;
            case 3:
                QTest::keyClick(source, Qt::Key_Return);
                log += " return";
                break;
            case 4:
                if (from == to)
                    from = std::max(0, from - 1);
                QTest::keyClick(source, Qt::Key_Backspace);
                log += " backspace";
                break;
            case 5:
                if (from == to)
                    to = std::min(document->characterCount() - 1, to + 1);
                QTest::keyClick(source, Qt::Key_Delete);
                log += " delete";
                break;
            case 6:
                QTest::keyClick(source, Qt::Key_X, Qt::ControlModifier);
                log += " cut";
                break;
            case 7:
                if (random() % 2)
                    QApplication::clipboard()->setText(random() % 2 ? u"p\r\nq\rr\n"_s : u"\n"_s);
                QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
                log += " paste";
                break;
            case 8:
            case 9:
                QTest::keyClick(source, Qt::Key_Z, Qt::ControlModifier);
                undoing = true;
                log += " undo";
                break;
            case 10:
                redo_keys::press(source, 1);
                undoing = true;
                log += " redo";
                break;
            case 11:
                redo_keys::press(source, 0);
                undoing = true;
                log += " redo (Ctrl+Y where bound)";
                break;
            case 12:
                QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(source, u"new"_s);
                from = 0;
                to = std::numeric_limits<int>::max();
                log += " all";
                break;
            case 13: {
                // Type over a selection that spans lines.
                cursor.setPosition(int(random() % document->characterCount()));
                cursor.setPosition(int(random() % document->characterCount()), QTextCursor::KeepAnchor);
                source->setTextCursor(cursor);
                from = std::min(cursor.anchor(), cursor.position());
                to = std::max(cursor.anchor(), cursor.position());
                QTest::keyClicks(source, u"o"_s);
                log += " over" + std::to_string(from) + "-" + std::to_string(to);
                break;
            }
            }
            SCOPED_TRACE(log);
            const QString sent = page.text();
            const source_line_ends::Lines now = readBack(sent);
            ASSERT_EQ(listed(textsOf(now)), listed(shown(page))) << "reads back as the lines shown";
            const int steps = document->availableUndoSteps();
            log += "@" + std::to_string(steps);
            if (undoing) {
                // A step may end in a command that changes no text: the last text seen at or before it.
                qsizetype known = std::min<qsizetype>(steps, states.size() - 1);
                while (states[known].isNull())
                    --known;
                ASSERT_EQ(spelt(sent), spelt(states[known])) << "undo or redo gives back the ends";
                continue;
            }
            // Keys that changed nothing leave what can be redone.
            if (!edits || document->isRedoAvailable())
                continue;
            states.resize(stepsBefore + 1);
            states.resize(steps + 1);
            states[steps] = sent.isNull() ? u""_s : sent;
            // Lines wholly above or below what the keys reached keep their own ends.
            if (before == sent)
                continue;
            qsizetype firstTouched = 0;
            for (qsizetype pos = 0, i = 0; i < was.size(); ++i) {
                pos += was[i].text.size() + 1;
                if (pos > from) {
                    firstTouched = i;
                    break;
                }
            }
            qsizetype lastTouched = was.size() - 1;
            for (qsizetype pos = 0, i = 0; i < was.size(); ++i) {
                pos += was[i].text.size() + 1;
                if (pos > to) {
                    lastTouched = i;
                    break;
                }
            }
            for (qsizetype i = 0; i < firstTouched && i < now.size() - 1; ++i)
                ASSERT_TRUE(sameEnd(now, i, was, i)) << "line " << i << " above the edit: " << spelt(sent);
            const qsizetype shift = now.size() - was.size();
            for (qsizetype i = lastTouched + 1; i < was.size() - 1; ++i)
                ASSERT_TRUE(sameEnd(now, i + shift, was, i))
                    << "line " << i << " below the edit: " << spelt(sent);
        }
    }
}

} // namespace source_line_ends_keys

namespace source_line_ends_keys {

// Keys pressed with the caret at `caret`, Shift+Left pressed `select` times first.
struct Keys {
    int caret;
    int select;
    QList<QKeyCombination> keys;
    QString typed;
};

TEST_F(SourceLineEndsKeysTest, undoRedoAndALineBreakTypedOverItselfGiveEachLineItsEnd) {
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    struct Case {
        const char* what;
        QString received;
        Keys keys;
        QString expected;
    };
    const Case cases[] = {
        {"typing over lines, undone", u"A\r\nBB\rCC\nD\n"_s, {6, 4, {undo}, u"o"_s}, u"A\r\nBB\rCC\nD\n"_s},
        {"a line cut, undone",
         u"a\r\nb\nc\r\n"_s,
         {2, 0, {Qt::ShiftModifier | Qt::Key_Down, Qt::ControlModifier | Qt::Key_X, undo}, {}},
         u"a\r\nb\nc\r\n"_s},
        {"a line cut, undone and redone",
         u"a\r\nb\nc\r\n"_s,
         {2, 0, {Qt::ShiftModifier | Qt::Key_Down, Qt::ControlModifier | Qt::Key_X, undo, redo}, {}},
         u"a\r\nc\r\n"_s},
        {"two lines joined, undone",
         u"a\n\rb\r\nc\n"_s,
         {2, 0, {QKeyCombination(Qt::Key_Backspace), undo}, {}},
         u"a\n\rb\r\nc\n"_s},
        {"Return typed over a line break",
         u"x\r\n\r\nb\nz\r\n"_s,
         {3, 1, {QKeyCombination(Qt::Key_Return)}, {}},
         u"x\r\n\r\nb\nz\r\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceContentViewController page;
        page.setText(c.received);
        page.view()->show();
        QPlainTextEdit* source = page.source();
        source->setFocus();
        QTextCursor cursor = source->textCursor();
        cursor.setPosition(c.keys.caret);
        source->setTextCursor(cursor);
        for (int i = 0; i < c.keys.select; ++i)
            QTest::keyClick(source, Qt::Key_Left, Qt::ShiftModifier);
        if (!c.keys.typed.isEmpty())
            QTest::keyClicks(source, c.keys.typed);
        for (const QKeyCombination key : c.keys.keys)
            QTest::keyClick(source, key.key(), key.keyboardModifiers());
        EXPECT_EQ(spelt(page.text()), spelt(c.expected));
    }
}

} // namespace source_line_ends_keys

namespace source_line_ends_coloured {

using namespace Qt::Literals::StringLiterals;
using source_line_ends::readBack;
using source_line_ends::spelt;

class SourceLineEndsColouredTest : public VisualStudioFixture {
protected:
    // A page coloured as the workspace colours it once the page is added.
    void colouredPage(SourceContentViewController& page, const QString& text) {
        page.syntax.keywords = {u"class"_s, u"int"_s};
        page.syntax.comments = u"//[^\\r\\n]*"_s;
        page.setText(text);
        page.view()->show();
        page.keywordHighlight();
    }
    void typeAtEndOf(SourceContentViewController& page, int line, const QString& typed) {
        QTextCursor cursor(page.source()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock);
        page.source()->setTextCursor(cursor);
        QTest::keyClicks(page.source(), typed);
    }
};

TEST_F(SourceLineEndsColouredTest, theColouringIsNoEditOfTheLinesItColours) {
    SourceContentViewController page;
    colouredPage(page, u"class A\r\n{\n}\r\nend\r\n"_s);
    typeAtEndOf(page, 3, u"x"_s);
    EXPECT_EQ(spelt(page.text()), spelt(u"class A\r\n{\n}\r\nendx\r\n"_s));
}

TEST_F(SourceLineEndsColouredTest, oneCharacterTypedUnderTwoThousandColouredLinesChangesNoOtherLine) {
    QString received = u"class A\r\n"_s;
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s};
    for (int line = 1; line < 2000; ++line)
        received += u"int v%1;"_s.arg(line) + ends[line * 7 % 3];
    SourceContentViewController page;
    colouredPage(page, received);
    typeAtEndOf(page, 1999, u"x"_s);
    const source_line_ends::Lines was = readBack(received);
    const source_line_ends::Lines now = readBack(page.text());
    ASSERT_EQ(now.size(), was.size());
    int changed = 0;
    for (qsizetype line = 0; line < was.size(); ++line)
        changed += line != 1999 && (now[line].text != was[line].text || now[line].end != was[line].end);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(now[1999].text, was[1999].text + u"x"_s);
    EXPECT_EQ(now[1999].end, was[1999].end);
}

// The page's own editor, coloured at random times as the page colours, with keys, the clipboard, drags,
// Undo and Redo against a model of the lines.
TEST_F(SourceLineEndsColouredTest, randomEditsOnAColouredPageSendTheModelsText) {
    SourceContentViewController page;
    page.syntax.keywords = {u"class"_s, u"int"_s, u"a"_s};
    page.syntax.comments = u"//[^\\r\\n]*"_s;
    page.view()->show();
    page.source()->setFocus();
    RandomTextEditsRun run;
    run.editor = page.source();
    run.defaultEnd = u"\r\n"_s;
    run.setText = [&](const QString& text) {
        page.setText(text);
        page.keywordHighlight();
    };
    run.sentText = [&] { return page.text(); };
    run.colour = [&] { page.keywordHighlight(); };
    run.seed = 117;
    run.texts = 25;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Lines longer than a piece, coloured across their seams.
    run.pieceLength = 64;
    run.seed = 118;
    const QString inPieces = runRandomTextEdits(run);
    EXPECT_TRUE(inPieces.isEmpty()) << inPieces.toStdString();
    // Its edits end with a drag over lines that two Undos just gave back: the toolkit, bringing the caret
    // into view inside the drop's edit, read lines not laid out again and crashed.
    run.seed = 4030;
    const QString dragAfterUndo = runRandomTextEdits(run);
    EXPECT_TRUE(dragAfterUndo.isEmpty()) << dragAfterUndo.toStdString();
}

// A selection longer than a piece of its line, dragged across two seams with the mouse on a coloured page,
// moves: the text the page sends has it once, where it was let go, on another line or its own.
TEST_F(SourceLineEndsColouredTest, aLongSelectionDraggedAcrossSeamsIsSentMoved) {
    const QString kinds = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString line;
    for (int i = 0; i < 5000; ++i)
        line += kinds.at(i % kinds.size());
    const QString received = u"S0\n"_s + line + u"\nEND\n"_s;
    const int from = 1022;
    const int to = from + 1034;
    const struct {
        const char* what;
        int dropAt;
    } cases[] = {{"further along its line", 2091}, {"on the line after", 5005}, {"on the line before", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SourceContentViewController page;
        colouredPage(page, received);
        const ExactPlainText* exact = ExactPlainText::of(page.source());
        ASSERT_NE(exact, nullptr);
        ASSERT_GT(exact->seamCount(), 1);
        ASSERT_TRUE(dropSelectionAt(page.source(), exact->documentPosition(from), exact->documentPosition(to),
                                    exact->documentPosition(c.dropAt)));
        page.keywordHighlight();
        ReferenceLines model(received);
        model.move(from, to, c.dropAt);
        EXPECT_EQ(page.text().size(), received.size());
        EXPECT_EQ(spelt(page.text()), spelt(model.expected()));
    }
}

} // namespace source_line_ends_coloured
