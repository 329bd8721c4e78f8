#pragma once

// A wrapped editor's rows and its row keys, read in the user's count, beside a bare editor that holds the
// same text with each line whole, at the same width: what a line in pieces must look and move like.
#include "platform/text/ExactPlainText.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointF>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace wrapped_rows {

// Words of many lengths, as prose or a statement has them, `length` characters in all.
inline QString wordsOfManyLengths(int length) {
    static const QStringList words{
        QStringLiteral("select"),      QStringLiteral("a"),           QStringLiteral("customer_name,"),
        QStringLiteral("of"),          QStringLiteral("the"),         QStringLiteral("WHERE"),
        QStringLiteral("x"),           QStringLiteral("(1,"),         QStringLiteral("2)"),
        QStringLiteral("inventory"),   QStringLiteral("to"),          QStringLiteral("=="),
        QStringLiteral("r\u00e9gime"), QStringLiteral("unremarkable")};
    QString line;
    for (int word = 0; line.size() < length; ++word)
        line += words.at((word * 5) % words.size()) + QLatin1Char(' ');
    line.truncate(length);
    return line;
}

inline int userPosition(const QPlainTextEdit& editor, int position) {
    const ExactPlainText* exact = ExactPlainText::of(&editor);
    return exact ? exact->realPosition(position) : position;
}

inline int documentPosition(const QPlainTextEdit& editor, int real) {
    const ExactPlainText* exact = ExactPlainText::of(&editor);
    return exact ? exact->documentPosition(real) : real;
}

// Where each row the editor shows starts, in the user's count, from the first row to the last, read from
// where the rows are put: a piece that goes on along the row before it starts no row. A block not laid out
// (a piece far beside the view) is a row at its top.
inline QList<int> rowStarts(const QPlainTextEdit& editor) {
    QList<int> starts;
    const QAbstractTextDocumentLayout* layout = editor.document()->documentLayout();
    qreal top = 0;
    qreal last = 0;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        const QTextLayout* rows = block.layout();
        if (rows->lineCount() == 0 && (starts.isEmpty() || top > last + 0.5)) {
            starts.append(userPosition(editor, block.position()));
            last = top;
        }
        for (int row = 0; row < rows->lineCount(); ++row) {
            const qreal y = top + rows->lineAt(row).y();
            if (starts.isEmpty() || y > last + 0.5)
                starts.append(userPosition(editor, block.position() + rows->lineAt(row).textStart()));
            last = y;
        }
        top += bounds.height();
    }
    return starts;
}

// A row in view: where it starts in the user's count, and the y its top is drawn at in the viewport.
struct ShownRow {
    int start = 0;
    qreal top = 0;
    bool operator==(const ShownRow&) const = default;
};

inline void PrintTo(const ShownRow& row, std::ostream* out) {
    *out << row.start << " at " << row.top;
}

// The rows the editor's view shows, as it draws them: from the first block in view, at the view's content
// offset, a block under the one before it. An editor with lines in pieces draws a row of the piece before
// its first block that reaches into view too.
inline std::vector<ShownRow> shownRows(const QPlainTextEdit& editor) {
    struct View : QPlainTextEdit {
        static QPointF offset(const QPlainTextEdit& of) { return (of.*&View::contentOffset)(); }
        static QTextBlock first(const QPlainTextEdit& of) { return (of.*&View::firstVisibleBlock)(); }
    };
    // A row a piece goes on along starts where the row does, in a piece before it.
    const QList<int> starts = rowStarts(editor);
    const auto rowOf = [&](int position) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), position);
        return after == starts.begin() ? position : *(after - 1);
    };
    std::vector<ShownRow> rows;
    const QAbstractTextDocumentLayout* layout = editor.document()->documentLayout();
    const qreal height = editor.viewport()->height();
    qreal top = View::offset(editor).y();
    QTextBlock first = View::first(editor);
    const ExactPlainText* exact = ExactPlainText::of(&editor);
    if (exact && first.isValid() && exact->continuesLine(first.blockNumber() - 1)) {
        first = first.previous();
        top -= layout->blockBoundingRect(first).height();
    }
    for (QTextBlock block = first; block.isValid() && top < height; block = block.next()) {
        const QTextLayout* lines = block.layout();
        for (int row = 0; row < lines->lineCount(); ++row) {
            const QTextLine line = lines->lineAt(row);
            const qreal y = top + line.y();
            // A piece that goes on along the row before it starts no row.
            if ((rows.empty() || y > rows.back().top + 0.5) && y + line.height() > 0 && y < height)
                rows.push_back({rowOf(userPosition(editor, block.position() + line.textStart())), y});
        }
        top += layout->blockBoundingRect(block).height();
    }
    return rows;
}

// The width the editor's rows are laid out at.
inline qreal wrapWidth(const QPlainTextEdit& editor) {
    const QTextBlock first = editor.document()->begin();
    qobject_cast<QPlainTextDocumentLayout*>(editor.document()->documentLayout())->ensureBlockLayout(first);
    return first.layout()->lineCount() > 0 ? first.layout()->lineAt(0).width() : 0;
}

// A bare editor whose view can be made as narrow as another's whatever room its window has.
struct BareEditor : QPlainTextEdit {
    using QPlainTextEdit::setViewportMargins;
    using QPlainTextEdit::viewportMargins;
};

// A bare editor that shows `text` as `like` would, lines whole, at the same width and font.
inline std::unique_ptr<QPlainTextEdit> wholeLinesBeside(const QPlainTextEdit& like, const QString& text) {
    auto whole = std::make_unique<BareEditor>();
    whole->setFont(like.font());
    whole->setLineWrapMode(like.lineWrapMode());
    whole->setWordWrapMode(like.wordWrapMode());
    whole->setTabStopDistance(like.tabStopDistance());
    whole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    whole->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    whole->document()->setDocumentMargin(like.document()->documentMargin());
    whole->setPlainText(text);
    whole->document()->setDefaultFont(like.document()->defaultFont());
    whole->resize(like.width() + 40, like.height());
    whole->show();
    // The same width lines wrap at, whatever frames and scroll bars either has.
    (void)QTest::qWaitFor(
        [&] {
            const int wider = whole->viewport()->width() - like.viewport()->width();
            if (wider != 0)
                whole->setViewportMargins(0, 0, std::max(0, whole->viewportMargins().right() + wider), 0);
            return wider == 0 && wrapWidth(*whole) == wrapWidth(like);
        },
        5000);
    return whole;
}

// The caret and anchor in the user's count.
struct Place {
    int anchor = 0;
    int caret = 0;
    bool operator==(const Place&) const = default;
};

inline Place placeOf(const QPlainTextEdit& editor) {
    const QTextCursor cursor = editor.textCursor();
    return {userPosition(editor, cursor.anchor()), userPosition(editor, cursor.position())};
}

inline void putCaret(QPlainTextEdit& editor, int real) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(documentPosition(editor, real));
    editor.setTextCursor(cursor);
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keys of rows and lines, alone and one after another (a column kept through rows, End twice).
struct KeyRun {
    const char* name;
    std::vector<Key> keys;
};

inline const std::vector<KeyRun>& rowKeyRuns() {
    static const std::vector<KeyRun> runs{
        {"Home", {{Qt::Key_Home, {}}}},
        {"End", {{Qt::Key_End, {}}}},
        {"Shift+Home", {{Qt::Key_Home, Qt::ShiftModifier}}},
        {"Shift+End", {{Qt::Key_End, Qt::ShiftModifier}}},
        {"Up", {{Qt::Key_Up, {}}}},
        {"Down", {{Qt::Key_Down, {}}}},
        {"Shift+Up", {{Qt::Key_Up, Qt::ShiftModifier}}},
        {"Shift+Down", {{Qt::Key_Down, Qt::ShiftModifier}}},
        {"End, End", {{Qt::Key_End, {}}, {Qt::Key_End, {}}}},
        {"Right, Home", {{Qt::Key_Right, {}}, {Qt::Key_Home, {}}}},
        {"Right, Up", {{Qt::Key_Right, {}}, {Qt::Key_Up, {}}}},
        {"End, Down, Down", {{Qt::Key_End, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}}},
        {"Down x3", {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}}},
        {"Up x3", {{Qt::Key_Up, {}}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}}}},
    };
    return runs;
}

// Each run of keys from each of `from` (places in the user's count) lands `pieced` where it lands
// `whole`. Both hold the same text; a failure names the place and the run.
inline void expectKeysLandAlike(QPlainTextEdit& pieced, QPlainTextEdit& whole, const QList<int>& from) {
    for (const int start : from) {
        for (const KeyRun& run : rowKeyRuns()) {
            putCaret(pieced, start);
            putCaret(whole, start);
            for (const Key& key : run.keys) {
                QTest::keyClick(&pieced, key.key, key.modifiers);
                QTest::keyClick(&whole, key.key, key.modifiers);
            }
            const Place got = placeOf(pieced);
            const Place wanted = placeOf(whole);
            EXPECT_TRUE(got == wanted)
                << run.name << " from " << start << ": caret " << got.caret << " anchor " << got.anchor
                << ", on the line whole caret " << wanted.caret << " anchor " << wanted.anchor;
        }
    }
}

// The caret's rectangle at the user's place `real`, as the toolkit gives it.
inline QRect caretRectAt(const QPlainTextEdit& editor, int real) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(documentPosition(editor, real));
    return editor.cursorRect(cursor);
}

// Each place from `from` to `to` (the user's count) shows in `pieced` where it shows in `whole`, and a click
// at the middle of each character between them lands where it lands on `whole`. Both hold the same text,
// scrolled alike. A failure names the place and the character there.
inline void expectCharactersWhereWhole(QPlainTextEdit& pieced, QPlainTextEdit& whole, int from, int to) {
    const QString text = whole.toPlainText();
    for (int place = from; place <= to; ++place) {
        const QRect got = caretRectAt(pieced, place);
        const QRect wanted = caretRectAt(whole, place);
        EXPECT_EQ(std::pair(got.left(), got.top()), std::pair(wanted.left(), wanted.top()))
            << "the caret at " << place << " (" << int(place < text.size() ? text.at(place).unicode() : 0)
            << ")";
    }
    for (int place = from; place < to; ++place) {
        const QRect at = caretRectAt(whole, place);
        const QRect after = caretRectAt(whole, place + 1);
        // Where the character ends a row, its right half is left out.
        if (after.top() != at.top() || after.left() <= at.left() + 1)
            continue;
        const QPoint middle((at.left() + after.left()) / 2, at.center().y());
        const int wanted = userPosition(whole, whole.cursorForPosition(middle).position());
        putCaret(pieced, place == from ? to : from);
        QTest::mouseClick(pieced.viewport(), Qt::LeftButton, {}, middle);
        EXPECT_EQ(userPosition(pieced, pieced.textCursor().position()), wanted)
            << "a click in the middle of " << place << " (" << int(text.at(place).unicode()) << ")";
    }
}

// How many pixels of `area` the viewports of `pieced` and `whole` show differently.
inline int pixelsApart(const QPlainTextEdit& pieced, const QPlainTextEdit& whole, const QRect& area) {
    const QImage shown = pieced.viewport()->grab().toImage().copy(area);
    const QImage wanted = whole.viewport()->grab().toImage().copy(area);
    int apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            apart += shown.pixel(x, y) != wanted.pixel(x, y) ? 1 : 0;
    return apart;
}

// Places about each seam of the pieced editor's lines, in the user's count: either side of it, and the
// starts and ends of the rows about it.
inline QList<int> placesAboutSeams(const QPlainTextEdit& pieced) {
    QList<int> places;
    const ExactPlainText* exact = ExactPlainText::of(&pieced);
    for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next()) {
        if (!exact->continuesLine(block.blockNumber()))
            continue;
        const int seam = userPosition(pieced, block.position() + block.length() - 1);
        for (const int off : {-40, -3, -1, 0, 1, 2, 30})
            if (seam + off >= 0)
                places.append(seam + off);
    }
    return places;
}

} // namespace wrapped_rows
