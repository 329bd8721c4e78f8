// An input method reading the text around the caret (to suggest or correct words) is asked at every caret
// move: on a line of a million characters it gets a stretch around the caret, with the caret and the
// selection's anchor told within it, not the whole line each time; on an ordinary line it gets Qt's answer.
#include "platform/text/ExactTextEdit.h"

#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

struct Surrounding {
    QString text;
    int caret = -1;
    int anchor = -1;
};

Surrounding askedOf(const ExactTextEdit& editor) {
    return {editor.inputMethodQuery(Qt::ImSurroundingText).toString(),
            editor.inputMethodQuery(Qt::ImCursorPosition).toInt(),
            editor.inputMethodQuery(Qt::ImAnchorPosition).toInt()};
}

QString numbered(qsizetype length) {
    QString line;
    for (int i = 0; line.size() < length; ++i)
        line += QStringLiteral("w%1\u00a0\U0001F600 ").arg(i);
    line.truncate(length);
    return line;
}

TEST(ExactTextEditInputMethodTest, anInputMethodIsHandedTheStretchAroundTheCaretOfALongLine) {
    const QString line = numbered(1'000'000);
    const QString text = QStringLiteral("first\n") + line + QStringLiteral("\nlast");
    ExactTextEdit editor;
    editor.setPlainText(text);
    const int lineStart = 6;
    struct Case {
        const char* name;
        int anchor; // in the long line
        int caret;
    };
    const int reach = ExactTextEdit::SurroundingReach;
    for (const Case& c : {Case{"caret in the middle", 500'000, 500'000}, Case{"caret at the start", 0, 0},
                          Case{"caret at the end", int(line.size()), int(line.size())},
                          Case{"near selection", 499'990, 500'000}, Case{"far selection", 10, 600'000},
                          Case{"far selection backwards", 900'000, 3}}) {
        SCOPED_TRACE(c.name);
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(lineStart + c.anchor);
        cursor.setPosition(lineStart + c.caret, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);

        const Surrounding asked = askedOf(editor);
        EXPECT_LE(asked.text.size(), 2 * reach);
        EXPECT_GE(asked.text.size(), reach - 1);
        // The stretch is the line's own text where the caret says it is.
        const int from = lineStart + c.caret - asked.caret - lineStart;
        EXPECT_EQ(asked.text, line.mid(from, asked.text.size()));
        EXPECT_GE(asked.caret, 0);
        EXPECT_LE(asked.caret, asked.text.size());
        EXPECT_FALSE(asked.text.front().isLowSurrogate());
        EXPECT_FALSE(asked.text.back().isHighSurrogate());
        EXPECT_EQ(asked.anchor, qBound(0, c.anchor - from, int(asked.text.size())));
    }
}

TEST(ExactTextEditInputMethodTest, anOrdinaryLineIsHandedWholeAsQtHandsIt) {
    ExactTextEdit editor;
    const QString line = numbered(2 * ExactTextEdit::SurroundingReach);
    editor.setPlainText(QStringLiteral("first\n") + line);
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(6 + 100);
    cursor.setPosition(6 + 1500, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    const Surrounding asked = askedOf(editor);
    EXPECT_EQ(asked.text, line);
    EXPECT_EQ(asked.caret, 1500);
    EXPECT_EQ(asked.anchor, 100);
}

} // namespace
