#pragma once

// A double click on a word and a drag on from it with the button held, run alike in an editor whose lines
// are in pieces and in a bare editor holding them whole, at the same width and font: the selection after
// each move, in the user's count.
#include "platform/text/JoinedRowsLayout.h"
#include "support/WrappedRows.h"

#include <QPlainTextEdit>
#include <QPoint>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <vector>

namespace word_drags {

// Where the mouse goes: the caret's place at the user's `place`, moved by `shift` pixels.
struct DragTo {
    const char* what;
    int place;
    QPoint shift;
};

inline QPoint pointAt(const QPlainTextEdit& editor, int place, QPoint shift = {}) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(wrapped_rows::documentPosition(editor, place));
    const QRect caret = JoinedRowsLayout::cursorRect(&editor, cursor);
    return QPoint(caret.left(), caret.center().y()) + shift;
}

// The selection after the double click at `word`'s place and after each move along `path`. The points are
// read from `shown`.
inline std::vector<wrapped_rows::Place> wordDrag(QPlainTextEdit& editor, const QPlainTextEdit& shown,
                                                 int word, const std::vector<DragTo>& path) {
    wrapped_rows::putCaret(editor, 0);
    QWidget* viewport = editor.viewport();
    const QPoint start = pointAt(shown, word);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, start);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, start);
    std::vector<wrapped_rows::Place> places{wrapped_rows::placeOf(editor)};
    for (const DragTo& to : path) {
        QTest::mouseMove(viewport, pointAt(shown, to.place, to.shift));
        places.push_back(wrapped_rows::placeOf(editor));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(shown, path.back().place, path.back().shift));
    return places;
}

// The drag selects in `pieced` what it selects in `whole`, move by move.
inline void expectWordDragsAlike(QPlainTextEdit& pieced, QPlainTextEdit& whole, int word,
                                 const std::vector<DragTo>& path) {
    const auto got = wordDrag(pieced, whole, word, path);
    const auto wanted = wordDrag(whole, whole, word, path);
    for (size_t step = 0; step < got.size(); ++step) {
        EXPECT_TRUE(got[step] == wanted[step])
            << (step == 0 ? "the double click" : path[step - 1].what) << " from the word at " << word
            << ": anchor " << got[step].anchor << " caret " << got[step].caret
            << ", on the line whole anchor " << wanted[step].anchor << " caret " << wanted[step].caret;
    }
}

} // namespace word_drags
