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
#include <QTest>
#include <QTextCursor>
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

} // namespace pieces
