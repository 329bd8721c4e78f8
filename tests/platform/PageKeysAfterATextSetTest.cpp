// The first page keys after a whole text is set, by the editor's own call or by a reader (the road a paste
// takes, its pieces cut at their length and only then at the rows as they come into view), land as on the
// lines held whole, and so do the same keys pressed again; the rows the caret then brings into view stand
// as on the lines held whole.
#include "platform/text/ExactPlainText.h"
#include "platform/text/TextEditAccessible.h"
#include "support/DesktopFonts.h"
#include "support/DragsOver.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace page_keys_after_a_text_set {

using namespace Qt::Literals::StringLiterals;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

QString shortLine(int i, int length) {
    return u"-- step %1\tselect x from t where id = 1;"_s.arg(i, 2, 10, QChar(u'0')).left(length);
}

// Words with tabs, a face at the first piece's end, an accent on the second's and a joined face on the
// third's.
QString longLine(int length) {
    static const QStringList words{u"select"_s, u"customer_name,"_s, u"of"_s,  u"the"_s,
                                   u"WHERE"_s,  u"inventory"_s,      u"(1,"_s, u"unremarkable"_s};
    QString line;
    for (int word = 0; line.size() < length; ++word) {
        if (line.size() >= 1023 && line.size() < 1030 && !line.contains(u"\U0001F600"_s))
            line += u"\U0001F600"_s;
        if (line.size() >= 2046 && line.size() < 2052 && !line.contains(QChar(0x301)))
            line += u"e\u0301"_s;
        if (line.size() >= 3068 && line.size() < 3074 && !line.contains(QChar(0x200D)))
            line += u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        line += words.at((word * 5) % words.size()) + (word % 11 == 3 ? u'\t' : u' ');
    }
    line.truncate(length);
    return line;
}

// As a statement pasted into the query studio: 30 short lines, a line of 12,000 from 1,140, 40 short lines,
// one of 6,000 and 30 short ones; 20,812 in all.
QString statements() {
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines.append(shortLine(i, 37));
    lines.append(longLine(12000));
    for (int i = 0; i < 40; ++i)
        lines.append(shortLine(i, i < 9 ? 22 : 23));
    lines.append(longLine(6000));
    for (int i = 0; i < 30; ++i)
        lines.append(shortLine(i, 23));
    return lines.join(u'\n');
}

struct SetCase {
    const char* name;
    bool byReader;
    int caret;
    Qt::Key key;
};

// The query studio's font in a view of 994 by 540. The text set, the view left at its end; the caret put
// at the text's start and then on the long line; the page key; the caret put the same way and the key
// again. After the reader's set the seams stand at the pieces' length until the rows they cut come into
// view: PageUp from 8027 went a row higher than the lines held whole once the seams moved after it (the
// view held by the row under its first pixel, the row before's text bottom), PageDown from 6184 a row
// further (the rows read a pixel lower than they stood). From 9482 the page starts with the last row of the
// line above the long one, as the toolkit starts it, not with the long line's first. The second PageDown
// from 13071 went a row short: the view had gone up to the text's start and down again by the toolkit's
// own scrolls, which move the scroll bar unheard, and was taken to have gone up.
TEST(PageKeysAfterATextSetTest, pageKeysAfterATextSetLandAsOnTheLinesHeldWhole) {
    TextEditAccessible::install();
    const QString text = statements();
    ASSERT_EQ(text.size(), 20812);
    const std::vector<SetCase> cases{
        {"set by a reader, PageUp from the long line's row 51", true, 8027, Qt::Key_PageUp},
        {"set by a reader, PageUp from the long line's row 63", true, 9482, Qt::Key_PageUp},
        {"set by a reader, PageDown from the long line's row 37", true, 6184, Qt::Key_PageDown},
        {"set by a reader, PageDown from the long line's row 45", true, 7154, Qt::Key_PageDown},
        {"set by a reader, PageDown from the long line's row 60", true, 9094, Qt::Key_PageDown},
        {"set, PageUp from the long line's row 51", false, 8027, Qt::Key_PageUp},
        {"set, PageUp from the long line's row 63", false, 9482, Qt::Key_PageUp},
        {"set, PageDown from the long line's row 37", false, 6184, Qt::Key_PageDown},
        {"set, PageDown from the long line's end", false, 13071, Qt::Key_PageDown},
        {"set by a reader, PageDown from the long line's end", true, 13071, Qt::Key_PageDown},
    };
    for (const SetCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(
            each.byReader ? QString() : text,
            {.piece = 1024, .size = {1010, 556}, .font = desktop_fonts::fontOfTheAppsEditors()});
        ASSERT_EQ(beside.pieced.viewport()->size(), QSize(994, 540));
        if (each.byReader) {
            QAccessible::queryAccessibleInterface(&beside.pieced)->setText(QAccessible::Value, text);
            beside.whole->setPlainText(text);
            beside.whole->moveCursor(QTextCursor::End);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        ASSERT_EQ(beside.pieced.exact->text(), text);
        ASSERT_EQ(beside.scrolled(beside.pieced), beside.scrolled(*beside.whole));
        for (const char* which : {"the first key", "the second"}) {
            beside.place(0, 0);
            beside.place(each.caret, each.caret);
            ASSERT_TRUE(beside.alike()) << which << ", before it: " << beside.apart();
            beside.press(each.key);
            EXPECT_TRUE(beside.alike()) << which << ": " << beside.apart();
        }
    }
}

struct View : QPlainTextEdit {
    static QPointF offset(const QPlainTextEdit& of) { return (of.*&View::contentOffset)(); }
};

// After a reader's set, the view goes to the text's end while the rows are cut again, whose heights the
// toolkit is told in steps: it kept a fraction of a pixel in its view's offset from then on, through every
// scroll after, which the rows are drawn rounded away from but a point is read with. The offset holds whole
// pixels as on the lines held whole, and a click at the top pixel of a row in view finds that row.
TEST(PageKeysAfterATextSetTest, theViewsOffsetAfterATextSetByAReaderHoldsWholePixels) {
    TextEditAccessible::install();
    const QString text = statements();
    PiecesBeside beside(QString(),
                        {.piece = 1024, .size = {1010, 556}, .font = desktop_fonts::fontOfTheAppsEditors()});
    QAccessible::queryAccessibleInterface(&beside.pieced)->setText(QAccessible::Value, text);
    beside.whole->setPlainText(text);
    beside.whole->moveCursor(QTextCursor::End);
    ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
    // What the rows' cut left queued done, as before a user's next event.
    QCoreApplication::processEvents();
    const auto fraction = [](const QPlainTextEdit& editor) {
        const qreal y = View::offset(editor).y();
        return y - std::round(y);
    };
    for (const int caret : {13071, 6184, 8027, 0}) {
        SCOPED_TRACE("the caret put at " + std::to_string(caret));
        beside.place(0, 0);
        beside.place(caret, caret);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        EXPECT_EQ(fraction(beside.pieced), fraction(*beside.whole))
            << "a fraction of a pixel in the view's offset";
        const int view = beside.scrolled(beside.pieced);
        for (const wrapped_rows::ShownRow& row : wrapped_rows::shownRows(*beside.whole)) {
            const QPoint top(200, int(std::ceil(row.top)));
            if (top.y() < 0 || top.y() >= beside.whole->viewport()->height())
                continue;
            beside.place(caret, caret, view);
            QTest::mouseClick(beside.pieced.viewport(), Qt::LeftButton, {}, top);
            QTest::mouseClick(beside.whole->viewport(), Qt::LeftButton, {}, top);
            EXPECT_TRUE(beside.placesAlike())
                << "a click at the top pixel of the row from " << row.start << ": " << beside.apart();
        }
    }
}

// Where a word dragged in from elsewhere and let go at `point` goes in, in the user's count; the drop then
// undone.
int droppedAt(QPlainTextEdit& editor, QPoint point) {
    QMimeData data;
    data.setText(u"x"_s);
    drags_over::dragOver(editor, &data, point, Qt::CopyAction);
    drags_over::letGoAt(editor, &data, point, Qt::CopyAction, Qt::CopyAction);
    const int at = wrapped_rows::placeOf(editor).caret - 1;
    editor.undo();
    return at;
}

struct CaretCase {
    const char* name;
    bool setByReader;
    bool caretByReader;
    bool monospace;
    int caret;
};

// The caret put far down the text, by a reader or by a key, brings a piece's first row, on a later row of
// its line, to the view's top by the toolkit's own scroll, which moves the scroll bar unheard: the piece's
// rows stood at its top, a pixel higher than on the lines held whole, and a point on a row's edge found the
// row beside it. A word dragged in and let go on a row shown in part at the view's bottom went in a row
// further: the caret put there for a moment brought that row into view before the drop read the point.
// Each caret is one whose row the toolkit brings to the view's bottom with such a row at the
// top, in the query studio's font or the desktop's fixed font.
TEST(PageKeysAfterATextSetTest, rowsTheCaretBringsIntoViewAfterATextSetStandAsOnTheLinesHeldWhole) {
    TextEditAccessible::install();
    const QString text = statements();
    const std::vector<CaretCase> cases{
        {"set by a reader, the caret put by a reader", true, true, false, 13071},
        {"set by a reader, the caret put by a key", true, false, false, 13071},
        {"set by the editor's call, the caret put by a reader", false, true, false, 6248},
        {"set by the editor's call, the caret put by a key", false, false, false, 6248},
        {"set by a reader, the caret put by a reader, the desktop's fixed font", true, true, true, 13210},
        {"set by a reader, the caret put by a key, the desktop's fixed font", true, false, true, 6763},
        {"set by the editor's call, the caret put by a reader, the desktop's fixed font", false, true, true,
         8747},
        {"set by the editor's call, the caret put by a key, the desktop's fixed font", false, false, true,
         13210},
    };
    for (const CaretCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(QString(), {.piece = 1024,
                                        .size = {1010, 556},
                                        .font = each.monospace ? desktop_fonts::fixedFontOfTheDesktop()
                                                               : desktop_fonts::fontOfTheAppsEditors()});
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&beside.pieced);
        if (each.setByReader)
            reader->setText(QAccessible::Value, text);
        else
            beside.pieced.exact->setText(text);
        beside.whole->setPlainText(text);
        beside.whole->moveCursor(QTextCursor::End);
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        QCoreApplication::processEvents();
        if (each.caretByReader) {
            for (const int at : {0, each.caret}) {
                reader->textInterface()->setCursorPosition(at);
                QTextCursor caret(beside.whole->document());
                caret.setPosition(at);
                beside.whole->setTextCursor(caret);
            }
        } else {
            beside.place(each.caret - 1, each.caret - 1, 0);
            beside.press(Qt::Key_Right);
        }
        ASSERT_TRUE(beside.alike()) << beside.apart();
        EXPECT_EQ(wrapped_rows::shownRows(beside.pieced), wrapped_rows::shownRows(*beside.whole));
        EXPECT_EQ(beside.pieced.viewport()->grab().toImage(), beside.whole->viewport()->grab().toImage());
        const int view = beside.scrolled(beside.pieced);
        for (const wrapped_rows::ShownRow& row : wrapped_rows::shownRows(*beside.whole)) {
            const QRect wanted = wrapped_rows::caretRectAt(*beside.whole, row.start);
            EXPECT_EQ(beside.pieced.rectAt(row.start).top(), wanted.top()) << "the row from " << row.start;
            for (const int y : {wanted.top(), wanted.bottom()}) {
                if (y < 0 || y >= beside.whole->viewport()->height())
                    continue;
                beside.place(each.caret, each.caret, view);
                QTest::mouseClick(beside.pieced.viewport(), Qt::LeftButton, {}, QPoint(200, y));
                QTest::mouseClick(beside.whole->viewport(), Qt::LeftButton, {}, QPoint(200, y));
                EXPECT_TRUE(beside.placesAlike())
                    << "a click at y " << y << " on the row from " << row.start << ": " << beside.apart();
            }
            if (wanted.top() < 0)
                continue;
            beside.place(each.caret, each.caret, view);
            const QPoint top(200, wanted.top());
            EXPECT_EQ(droppedAt(beside.pieced, top), droppedAt(*beside.whole, top))
                << "a drop at the top of the row from " << row.start;
        }
    }
}

} // namespace page_keys_after_a_text_set
