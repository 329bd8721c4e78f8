// Where lines do not wrap, Up and Down move by the x the caret keeps, as on lines held whole: into, out of
// and between lines in pieces, from any piece of a joined row, through lines too short for the x, in a
// proportional font with tabs and an emoji; what resets the x resets it as there.
#include "platform/text/ExactPlainText.h"
#include "support/DesktopFonts.h"
#include "support/EventuallyAsserts.h"
#include "support/PiecesEditor.h"
#include "support/WrappedRows.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace unwrapped_up_down {

using namespace Qt::Literals::StringLiterals;

constexpr int kPiece = 64;
constexpr int kWait = 5000;

// Words of a proportional font's narrow and wide letters, `length` characters in all.
QString prose(int length, int shift) {
    static const QStringList words{u"alpha"_s, u"be"_s,  u"gamma"_s,     u"Wave"_s,   u"ill"_s,
                                   u"x"_s,     u"MMW"_s, u"epsilonic"_s, u"AVATAR"_s, u"ffi"_s};
    QString line;
    for (int word = shift; line.size() < length; ++word)
        line += words.at((word * 7) % words.size()) + u' ';
    return line.left(length);
}

// Words of a proportional font's letters that no kerning moves, `length` characters in all.
QString unkerned(int length) {
    static const QStringList words{u"minimum"_s, u"lid"_s, u"quill"_s, u"dim"_s,
                                   u"nil"_s,     u"hum"_s, u"mud"_s};
    QString line;
    for (int word = 0; line.size() < length; ++word)
        line += words.at((word * 3) % words.size()) + u' ';
    return line.left(length);
}

// Tabs, an emoji and a mark among the words.
QString tabbed(int length) {
    QString line;
    for (int unit = 0; line.size() < length; ++unit)
        line += unit % 2 == 0 ? u"ill\tWave \U0001F600 be"_s : u"gam\u0301ma\tMMW x "_s;
    return line.left(length);
}

// The lines: those longer than a piece are in pieces.
const QStringList& lines() {
    static const QStringList all{
        u"top line"_s, prose(238, 0), prose(80, 3), u"end"_s, QString(), tabbed(150), u"mm"_s, prose(200, 5),
    };
    return all;
}

int lineStart(int line) {
    int start = 0;
    for (int each = 0; each < line; ++each)
        start += int(lines().at(each).size()) + 1;
    return start;
}

// An editor of the lines in pieces beside a bare one of the lines held whole, both in a proportional font.
struct Beside {
    pieces::PiecesEditor editor{kPiece, {500, 300}};
    std::unique_ptr<QPlainTextEdit> whole;
    QString text = lines().join(u'\n');

    void show() {
        editor.setLineWrapMode(QPlainTextEdit::NoWrap);
        editor.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        editor.exact->setText(text);
        editor.show();
        ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
        const QFontMetrics metrics(editor.font());
        ASSERT_NE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'M'));
        ASSERT_GE(editor.exact->seamCount(), 9);
        whole = wrapped_rows::wholeLinesBeside(editor, text);
        editor.activateWindow();
        editor.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    std::vector<QPlainTextEdit*> both() { return {&editor, whole.get()}; }
    void select(int anchor, int caret) {
        for (QPlainTextEdit* each : both()) {
            QTextCursor cursor(each->document());
            cursor.setPosition(wrapped_rows::documentPosition(*each, anchor));
            cursor.setPosition(wrapped_rows::documentPosition(*each, caret), QTextCursor::KeepAnchor);
            each->setTextCursor(cursor);
        }
    }
    // A key of `keys`: u, d Up, Down; U, D with Shift; l, r Left, Right; h, e Home, End; t types a letter and
    // s a space; c clicks where the caret is.
    void press(char key) {
        for (QPlainTextEdit* each : both()) {
            switch (key) {
            case 'u':
            case 'U':
                QTest::keyClick(each, Qt::Key_Up, key == 'U' ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case 'd':
            case 'D':
                QTest::keyClick(each, Qt::Key_Down, key == 'D' ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case 'l':
                QTest::keyClick(each, Qt::Key_Left);
                break;
            case 'r':
                QTest::keyClick(each, Qt::Key_Right);
                break;
            case 'h':
                QTest::keyClick(each, Qt::Key_Home);
                break;
            case 'e':
                QTest::keyClick(each, Qt::Key_End);
                break;
            case 't':
                QTest::keyClick(each, 'q');
                break;
            case 's':
                QTest::keyClick(each, ' ');
                break;
            case 'c': {
                const QRect caret = each->cursorRect();
                QTest::mouseClick(each->viewport(), Qt::LeftButton, {},
                                  QPoint(caret.left(), caret.center().y()));
                break;
            }
            default:
                FAIL() << "no key " << key;
            }
        }
        // What the key left queued (rows cut, the view drawn) is done before the next, as between a user's
        // keys.
        QCoreApplication::processEvents();
    }
};

std::string placed(const wrapped_rows::Place& place) {
    return "caret " + std::to_string(place.caret) + ", anchor " + std::to_string(place.anchor);
}

// Whether the caret and the anchor stand alike after the keys `walked`.
testing::AssertionResult standAlike(const Beside& beside, const std::string& walked) {
    const wrapped_rows::Place got = wrapped_rows::placeOf(beside.editor);
    const wrapped_rows::Place wanted = wrapped_rows::placeOf(*beside.whole);
    if (got == wanted)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "after " << walked << ": " << placed(got) << "; on the lines held whole " << placed(wanted);
}

TEST(UnwrappedUpDownTest, upAndDownLandByTheKeptXAsOnLinesHeldWhole) {
    struct Case {
        const char* what;
        int line;
        int column;
        const char* keys;
        // The horizontal scroll the keys start at (none: where the caret's place leaves it).
        int scroll = -1;
        // Where a selection starts, as a line and a column; none for the caret alone.
        int anchorLine = -1;
        int anchorColumn = 0;
        bool readOnly = false;
    };
    // On later pieces of the line of tabs.
    const int emoji = int(tabbed(150).indexOf(u"\U0001F600"_s, 70));
    const int tab = int(tabbed(150).indexOf(u'\t', 70));
    const std::vector<Case> cases{
        {"a short line into a line in pieces", 3, 3, "uu"},
        {"a line in pieces into a short one", 2, 12, "d"},
        {"a line in pieces into the line above, a short one", 1, 30, "u"},
        {"between two lines in pieces", 1, 40, "dud"},
        {"a later piece into a line in pieces", 1, 150, "du"},
        {"a later piece into a short line and back", 1, 200, "uddu"},
        {"the last piece of a row", 1, 236, "du"},
        {"through lines too short, and back", 1, 230, "ddddddduuuuuuuu"},
        {"down from the last line and up again", 7, 190, "dduuuuuu"},
        {"up from the first line and down again", 0, 6, "udddd"},
        {"a letter typed resets the x", 1, 200, "ddtuu"},
        {"Left and Right reset the x", 1, 200, "ddlruu"},
        {"Home resets the x", 1, 200, "ddhuu"},
        {"End resets the x", 1, 200, "dddeuuu"},
        {"a click where the caret is resets the x", 1, 200, "ddcuu"},
        {"Shift+Up and Shift+Down", 3, 2, "UUDDDD"},
        {"Shift+Down with a selection", 1, 100, "DDD", -1, 0, 10},
        {"Shift+Up from the first line and Shift+Down from the last", 0, 5, "UDDDDDDDDDUU"},
        {"Shift+Down from the last line of a line in pieces", 7, 120, "DUU"},
        {"after a tab", 5, tab + 1, "udduu"},
        {"after the emoji", 5, emoji + 2, "uddu"},
        {"before the emoji", 5, emoji, "duud"},
        {"before a tab on a later piece", 5, tab, "uddu"},
        {"the horizontal scroll moved", 2, 10, "uddu", 300},
        {"a later piece scrolled into view", 7, 150, "uuduu", 0},
        {"keys that do not select leave the caret", 1, 100, "du", -1, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Beside beside;
        ASSERT_NO_FATAL_FAILURE(beside.show());
        const int caret = lineStart(c.line) + c.column;
        beside.select(c.anchorLine < 0 ? caret : lineStart(c.anchorLine) + c.anchorColumn, caret);
        for (QPlainTextEdit* each : beside.both()) {
            each->setReadOnly(c.readOnly);
            if (c.scroll >= 0)
                each->horizontalScrollBar()->setValue(c.scroll);
        }
        // The keys after a caret gone astray tell nothing more.
        for (const char* key = c.keys; *key != 0; ++key) {
            ASSERT_NO_FATAL_FAILURE(beside.press(*key));
            const testing::AssertionResult alike = standAlike(beside, std::string(c.keys, key + 1));
            EXPECT_TRUE(alike);
            if (!alike)
                break;
        }
        EXPECT_EQ(beside.editor.exact->text(), beside.whole->toPlainText());
    }
}

// Up, Down, Left, Right, Home, End, letters typed and clicks at the caret, at random: after each key the
// caret and the anchor are where they are on the lines held whole.
TEST(UnwrappedUpDownTest, aRandomWalkOfKeysLandsAsOnLinesHeldWhole) {
    constexpr const char kKeys[] = "uuuuuddddddUDlrhettsc";
    for (const unsigned seed : {7u, 31u, 2024u, 4099u, 65537u}) {
        SCOPED_TRACE(seed);
        Beside beside;
        ASSERT_NO_FATAL_FAILURE(beside.show());
        std::mt19937 random(seed);
        beside.select(lineStart(1) + 120, lineStart(1) + 120);
        std::string walked;
        for (int step = 0; step < 400; ++step) {
            char key = kKeys[random() % (sizeof(kKeys) - 1)];
            // Typed over a selection, the lines would go one by one: Right ends the selection instead.
            if ((key == 't' || key == 's') && beside.editor.textCursor().hasSelection())
                key = 'r';
            walked += key;
            ASSERT_NO_FATAL_FAILURE(beside.press(key));
            ASSERT_TRUE(standAlike(beside, walked));
        }
        EXPECT_EQ(beside.editor.exact->text(), beside.whole->toPlainText());
        // The walk went on among lines in pieces to its end.
        EXPECT_GE(beside.editor.exact->seamCount(), 9);
    }
}

// Lines of 200,000 characters of words in a proportional font, one of them kerned throughout, in pieces of
// the editor's own length, the pieces far left of the view never shown: Up and Down between them land as on
// the lines held whole, and the caret shows where it shows there.
TEST(UnwrappedUpDownTest, upAndDownOnLinesOfHundredsOfThousandsOfCharactersLandAsOnLinesHeldWhole) {
    constexpr int kLong = 200'000;
    struct Case {
        const char* what;
        int line;
        int column;
        const char* keys;
        // The horizontal scroll the keys start at, as a share of its range (none: where the caret leaves it).
        double scroll = -1;
        // Where on the line a letter is typed first, pieces before the caret measured already (none: -1).
        int typedAt = -1;
    };
    const std::vector<Case> cases{
        {"far along the first long line down to the second and back", 1, 150'000, "dduu"},
        {"near the end of the second up to the first and back", 3, 199'000, "uudd"},
        {"the view scrolled to the lines' start", 1, 120'000, "dduu", 0},
        {"the view scrolled a third along", 3, 180'000, "uudd", 1.0 / 3},
        {"through the short lines to the text's ends", 1, 90'000, "uddddduuuu"},
        {"a letter typed near the first long line's start", 1, 150'000, "dduu", -1, 300},
        {"a letter typed on the second long line a piece before the caret", 3, 199'000, "uudd", -1, 197'900},
    };
    const QFont font = desktop_fonts::fontOfTheAppsEditors();
    const QString text =
        QStringList{u"top"_s, prose(kLong, 0), u"mid"_s, unkerned(kLong), u"end"_s}.join(u'\n');
    const auto startOf = [&](const QPlainTextEdit& whole, int line) {
        return whole.document()->findBlockByNumber(line).position();
    };
    const auto caretX = [](const QPlainTextEdit& editor) {
        return editor.cursorRect().x() + editor.horizontalScrollBar()->value();
    };
    pieces::PiecesEditor editor{ExactPlainText::DefaultPieceLength, {600, 300}};
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setFont(font);
    editor.exact->setText(text);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    const QFontMetrics metrics(editor.font());
    ASSERT_NE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'M'));
    ASSERT_GE(editor.exact->seamCount(), 2 * (kLong / ExactPlainText::DefaultPieceLength));
    const std::unique_ptr<QPlainTextEdit> whole = wrapped_rows::wholeLinesBeside(editor, text);
    const std::vector<QPlainTextEdit*> both{&editor, whole.get()};
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int start = startOf(*whole, c.line);
        for (QPlainTextEdit* each : both) {
            if (c.typedAt >= 0) {
                wrapped_rows::putCaret(*each, start + c.typedAt);
                QTest::keyClick(each, 'q');
                QCoreApplication::processEvents();
            }
            wrapped_rows::putCaret(*each, start + c.column);
            QCoreApplication::processEvents();
            if (c.scroll >= 0) {
                QScrollBar* bar = each->horizontalScrollBar();
                bar->setValue(int(bar->maximum() * c.scroll));
            }
        }
        QCoreApplication::processEvents();
        for (const char* key = c.keys; *key != 0; ++key) {
            const std::string walked(c.keys, key + 1);
            for (QPlainTextEdit* each : both)
                QTest::keyClick(each, *key == 'u' ? Qt::Key_Up : Qt::Key_Down);
            QCoreApplication::processEvents();
            const wrapped_rows::Place got = wrapped_rows::placeOf(editor);
            const wrapped_rows::Place wanted = wrapped_rows::placeOf(*whole);
            ASSERT_TRUE(got == wanted) << "after " << walked << ": " << placed(got)
                                       << "; on the lines held whole " << placed(wanted);
            EXPECT_NEAR(caretX(editor), caretX(*whole), 1) << "after " << walked;
        }
    }
    EXPECT_EQ(editor.exact->text(), whole->toPlainText());
}

// Past the pieces measured exactly for one key, Up and Down go by the estimated widths the caret is shown
// by: each lands straight under where the caret shows, and back on the line it left where it was.
TEST(UnwrappedUpDownTest, upAndDownOnLinesOfMorePiecesThanAreMeasuredExactlyLandUnderTheCaretAsShown) {
    constexpr int kPiece = 64;
    constexpr int kLong = 40'000;
    const QFont font = desktop_fonts::fontOfTheAppsEditors();
    const QString text = QStringList{prose(kLong, 0), prose(kLong, 7)}.join(u'\n');
    pieces::PiecesEditor editor{kPiece, {600, 300}};
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setFont(font);
    editor.exact->setText(text);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    ASSERT_GE(editor.exact->seamCount(), 2 * (kLong / kPiece) - 2);
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    const qreal widest = QFontMetricsF(editor.font()).maxWidth();
    const auto caretX = [&] { return editor.cursorRect().x() + editor.horizontalScrollBar()->value(); };
    for (const int column : {30'000, 39'000}) {
        SCOPED_TRACE(column);
        wrapped_rows::putCaret(editor, column);
        QCoreApplication::processEvents();
        const int from = editor.realCaret();
        const int x = caretX();
        QTest::keyClick(&editor, Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_GT(editor.realCaret(), kLong);
        EXPECT_NEAR(caretX(), x, widest);
        QTest::keyClick(&editor, Qt::Key_Up);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.realCaret(), from);
        EXPECT_NEAR(caretX(), x, 1);
    }
}

} // namespace unwrapped_up_down
