#pragma once

// An editor showing lines in pieces beside a plain one holding them whole, at the same width and font, the
// scroll bars shown for good so that neither's view changes size as the text grows: keys pressed on both,
// and what each leaves, caret, anchor and view, in the user's count.
#include "support/PiecesEditor.h"
#include "support/WrappedRows.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace pieces {

// Lines cut into pieces of `piece` characters, in an editor of `size`.
struct BesideOptions {
    QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth;
    int piece = 64;
    QSize size{420, 230};
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The plain editor's view made as high as the one in pieces, so that both scroll as far.
    bool sameViewHeight = true;
};

// 40 short lines, one long line of words with tabs now and then, 60 short lines.
inline QString longLineOfWordsAmongShortOnes(int longLength) {
    QStringList words;
    for (int i = 0; i < 1200; ++i)
        words.append(QStringLiteral("word%1").arg(i % 97) + (i % 23 == 7 ? QStringLiteral("\t") : QString()));
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("short line %1\n").arg(i);
    text += words.join(u' ').left(longLength) + u'\n';
    for (int i = 40; i < 100; ++i)
        text += QStringLiteral("short line %1\n").arg(i);
    return text;
}

struct PiecesBeside {
    PiecesEditor pieced;
    std::unique_ptr<QPlainTextEdit> whole;

    explicit PiecesBeside(const QString& text, const BesideOptions& options = {})
        : pieced(options.piece, options.size) {
        pieced.setFont(options.font);
        pieced.setLineWrapMode(options.wrap);
        pieced.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pieced.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pieced.exact->setText(text);
        pieced.show();
        whole = wrapped_rows::wholeLinesBeside(pieced, text);
        if (!options.sameViewHeight)
            return;
        (void)QTest::qWaitFor(
            [&] {
                const int taller = whole->viewport()->height() - pieced.viewport()->height();
                if (taller != 0)
                    whole->resize(whole->width(), whole->height() - taller);
                return taller == 0;
            },
            5000);
    }
    // The same rows (the rows of the lines in pieces are cut once events are handled).
    bool rowsAlike() const { return wrapped_rows::rowStarts(pieced) == wrapped_rows::rowStarts(*whole); }
    // The same rows, and as many to scroll by (the editor in pieces is told its size once events are
    // handled).
    bool rowsAndScrollRangeAlike() const {
        return rowsAlike() && pieced.verticalScrollBar()->maximum() == whole->verticalScrollBar()->maximum();
    }
    int scrolled(const QPlainTextEdit& editor) const { return editor.verticalScrollBar()->value(); }
    // Both with `anchor` to `caret` selected (the user's count).
    void place(int anchor, int caret) {
        pieced.select(anchor, caret);
        QTextCursor cursor(whole->document());
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        whole->setTextCursor(cursor);
    }
    // And the view scrolled to `value`.
    void place(int anchor, int caret, int value) {
        place(anchor, caret);
        pieced.verticalScrollBar()->setValue(value);
        whole->verticalScrollBar()->setValue(value);
    }
    // A key on both; what it left queued (rows cut) is done before the next, as between a user's keys.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&pieced, key, modifiers);
        QTest::keyClick(whole.get(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // The user's place of seam `index` (from 0) in the editor in pieces, -1 for none.
    int seamAt(int index) const {
        const ExactPlainText* exact = pieced.exact;
        for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next())
            if (exact->continuesLine(block.blockNumber()) && index-- == 0)
                return exact->realPosition(block.position() + block.length() - 1);
        return -1;
    }
    // The scroll value that shows the caret's row of the plain editor as its view's last row, or its first;
    // -1 for none.
    int viewShowingCaretAtEdge(bool atBottom) {
        QScrollBar* bar = whole->verticalScrollBar();
        const int height = whole->viewport()->height();
        const auto shown = [&](int value) {
            bar->setValue(value);
            const QRect caret = whole->cursorRect();
            return caret.top() >= 0 && caret.bottom() < height;
        };
        // The first value that shows it, going down or going up.
        for (int value = atBottom ? 0 : bar->maximum(); value >= 0 && value <= bar->maximum();
             value += atBottom ? 1 : -1) {
            if (shown(value))
                return value;
        }
        return -1;
    }
    bool placesAlike() const { return wrapped_rows::placeOf(pieced) == wrapped_rows::placeOf(*whole); }
    bool alike() const { return placesAlike() && scrolled(pieced) == scrolled(*whole); }
    // What a failure names: the caret, anchor and view of each.
    std::string apart() const {
        const wrapped_rows::Place got = wrapped_rows::placeOf(pieced);
        const wrapped_rows::Place wanted = wrapped_rows::placeOf(*whole);
        std::ostringstream told;
        told << "caret " << got.caret << " anchor " << got.anchor << " view " << scrolled(pieced)
             << ", on the lines held whole caret " << wanted.caret << " anchor " << wanted.anchor << " view "
             << scrolled(*whole);
        return told.str();
    }
};

// The view as drawn, and the toolkit's caret rectangle at the start of each row in view, alike on both.
inline void expectDrawnAlike(PiecesBeside& beside) {
    EXPECT_EQ(beside.pieced.viewport()->grab().toImage(), beside.whole->viewport()->grab().toImage());
    for (const auto& row : wrapped_rows::shownRows(*beside.whole)) {
        QTextCursor at(beside.whole->document());
        at.setPosition(row.start);
        EXPECT_EQ(beside.pieced.rectAt(row.start).top(), beside.whole->cursorRect(at).top())
            << "row from " << row.start;
    }
}

} // namespace pieces
