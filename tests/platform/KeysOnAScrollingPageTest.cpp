// An editor on a page that scrolls, as the query studio lays one out: the keys the editor takes (page keys
// with Shift or without, Up and Down also at its first and last rows, Home and End, Ctrl+Home and Ctrl+End,
// Shift+Return) leave the page where it is, with lines in pieces or not, wrapped or not, editable or
// read-only, typed or sent on unaccepted by another handler; the keys it leaves (Tab, Escape, a shortcut)
// still go on.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "support/DesktopFonts.h"
#include "support/WrappedRows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace keys_on_a_scrolling_page {

using namespace Qt::Literals::StringLiterals;

// The page's column under the editor, which notes every key that reaches it, but a modifier's own press.
class Column : public QWidget {
public:
    QStringList reached;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            reached.append(QKeySequence(event->keyCombination()).toString());
        QWidget::keyPressEvent(event);
    }
};

// Short statements with lines of 1,500 to 6,000 characters among them, or the short ones alone.
QString statements(bool longLines) {
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines.append(u"-- short line %1 select col%1 from t%1"_s.arg(i));
    for (const int length : {1504, 2108, 4205, 6010}) {
        if (longLines)
            lines.append(wrapped_rows::wordsOfManyLengths(length));
        for (int i = 0; i < 6; ++i)
            lines.append(u"select %1"_s.arg(i));
    }
    return lines.join(u'\n');
}

// A window whose scroll area holds a column taller than it, the editor near its top and a button after it,
// scrolled part way down so that a scroll either way shows.
struct ScrollingPage {
    QScrollArea area;
    Column* column = new Column;
    ExactTextEdit* editor = new ExactTextEdit(column);
    QPushButton* after = new QPushButton(u"After"_s, column);
    int scrolled = 0;

    ScrollingPage(const QString& text, QPlainTextEdit::LineWrapMode wrap, bool readOnly) {
        area.setFocusPolicy(Qt::NoFocus);
        area.setWidgetResizable(false);
        area.resize(600, 420);
        column->resize(560, 1200);
        editor->setGeometry(8, 68, 540, 300);
        after->setGeometry(8, 380, 100, 30);
        editor->setFont(desktop_fonts::fontOfTheAppsEditors());
        editor->setTabChangesFocus(true);
        editor->setLineWrapMode(wrap);
        new ExactPlainText(editor);
        ExactPlainText::of(editor)->setText(text);
        if (readOnly) {
            editor->setReadOnly(true);
            editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        area.setWidget(column);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        editor->setFocus();
        area.verticalScrollBar()->setValue(40);
        scrolled = area.verticalScrollBar()->value();
    }

    QPoint editorPlace() const { return editor->mapTo(&area, QPoint()); }
};

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

std::string nameOf(const Press& press) {
    return QKeySequence(press.key | press.modifiers).toString().toStdString();
}

// A key typed, or sent on by a handler that got it and left it unaccepted.
enum class Road { Typed, SentOnUnaccepted };

void send(QWidget* editor, const Press& press, Road road) {
    if (road == Road::Typed) {
        QTest::keyClick(editor, press.key, press.modifiers);
        return;
    }
    QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers);
    event.ignore();
    QCoreApplication::sendEvent(editor, &event);
}

struct Setting {
    const char* name;
    bool longLines;
    QPlainTextEdit::LineWrapMode wrap;
    bool readOnly;
};

const Setting kSettings[] = {
    {"long lines, wrapped", true, QPlainTextEdit::WidgetWidth, false},
    {"long lines, unwrapped", true, QPlainTextEdit::NoWrap, false},
    {"long lines, wrapped, read-only", true, QPlainTextEdit::WidgetWidth, true},
    {"long lines, unwrapped, read-only", true, QPlainTextEdit::NoWrap, true},
    {"short lines, wrapped", false, QPlainTextEdit::WidgetWidth, false},
    {"short lines, unwrapped", false, QPlainTextEdit::NoWrap, false},
};

TEST(KeysOnAScrollingPageTest, keysTheEditorTakesLeaveThePageWhereItIs) {
    const Press home{Qt::Key_Home, Qt::ControlModifier};
    const Press end{Qt::Key_End, Qt::ControlModifier};
    const Press pageDown{Qt::Key_PageDown};
    const Press pageUp{Qt::Key_PageUp};
    const Press selectPageDown{Qt::Key_PageDown, Qt::ShiftModifier};
    const Press selectPageUp{Qt::Key_PageUp, Qt::ShiftModifier};
    const Press down{Qt::Key_Down};
    const Press up{Qt::Key_Up};
    const Press lineEnd{Qt::Key_End};
    const Press lineStart{Qt::Key_Home};
    const Press newLine{Qt::Key_Return, Qt::ShiftModifier};
    struct KeysCase {
        const char* name;
        std::vector<Press> keys;
        bool edits = false;
    };
    // Down from the top to the thirteenth line, the first long one where there are long lines.
    std::vector<Press> toLongLine(12, down);
    toLongLine.insert(toLongLine.begin(), home);
    const auto then = [](std::vector<Press> keys, std::initializer_list<Press> more) {
        keys.insert(keys.end(), more);
        return keys;
    };
    const std::vector<KeysCase> cases{
        {"PageDown from the top, then Down", {home, pageDown, pageDown, down}},
        {"PageDown past the end, then Down on the last row",
         {home, pageDown, pageDown, pageDown, pageDown, pageDown, pageDown, pageDown, pageDown, down}},
        {"PageUp past the start, then Up on the first row",
         {end, pageUp, pageUp, pageUp, pageUp, pageUp, pageUp, pageUp, pageUp, up}},
        {"Shift+PageDown, then Shift+PageUp",
         {home, selectPageDown, selectPageDown, selectPageUp, selectPageUp, selectPageUp}},
        {"Down on the last row", {end, down, down}},
        {"Up on the first row", {home, up, up}},
        {"Ctrl+End after a page down", {home, pageDown, end, home}},
        {"End and Home along the thirteenth line", then(toLongLine, {lineEnd, lineStart, lineEnd, down, up})},
        {"Shift+Return at the thirteenth line's end", then(toLongLine, {lineEnd, newLine}), true},
    };
    for (const Setting& setting : kSettings) {
        for (const Road road : {Road::Typed, Road::SentOnUnaccepted}) {
            SCOPED_TRACE(road == Road::Typed ? "typed" : "sent on unaccepted");
            SCOPED_TRACE(setting.name);
            ScrollingPage page(statements(setting.longLines), setting.wrap, setting.readOnly);
            ASSERT_EQ(ExactPlainText::of(page.editor)->seamCount() > 0, setting.longLines);
            ASSERT_GT(page.scrolled, 0);
            const QPoint place = page.editorPlace();
            for (const KeysCase& test : cases) {
                if (test.edits && setting.readOnly)
                    continue;
                SCOPED_TRACE(test.name);
                for (const Press& press : test.keys) {
                    SCOPED_TRACE(nameOf(press));
                    const int caret = page.editor->textCursor().position();
                    send(page.editor, press, road);
                    EXPECT_EQ(page.area.verticalScrollBar()->value(), page.scrolled);
                    EXPECT_EQ(page.editorPlace().y(), place.y());
                    EXPECT_EQ(page.column->reached.join(u' ').toStdString(), "");
                    EXPECT_TRUE(page.editor->hasFocus());
                    page.column->reached.clear();
                    page.area.verticalScrollBar()->setValue(page.scrolled);
                    if (press.key == Qt::Key_PageDown && caret == 0) {
                        EXPECT_GT(page.editor->textCursor().position(), 0);
                    }
                }
            }
        }
    }
}

TEST(KeysOnAScrollingPageTest, keysTheEditorLeavesStillGoOn) {
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
        ScrollingPage page(statements(setting.longLines), setting.wrap, setting.readOnly);
        QShortcut shortcut(QKeySequence(Qt::Key_F5), &page.area);
        QSignalSpy activated(&shortcut, &QShortcut::activated);
        QTest::keyClick(page.editor, Qt::Key_PageDown);

        // A shortcut of the window is its own.
        QTest::keyClick(page.editor, Qt::Key_F5);
        EXPECT_EQ(activated.count(), 1);
        // A key the editor has no use for reaches the page, however it comes.
        send(page.editor, {Qt::Key_Escape}, Road::Typed);
        send(page.editor, {Qt::Key_Escape}, Road::SentOnUnaccepted);
        EXPECT_EQ(page.column->reached.join(u' ').toStdString(), "Esc Esc");
        // Tab goes on to the next control.
        QTest::keyClick(page.editor, Qt::Key_Tab);
        EXPECT_TRUE(page.after->hasFocus());
    }
}

} // namespace keys_on_a_scrolling_page
