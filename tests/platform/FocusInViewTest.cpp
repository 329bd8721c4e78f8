// A control that takes the keyboard on a scrolling page comes into sight whole, or fills the page with its
// caret showing when it is the taller; it stays in sight when the page resizes.
#include "platform/ui/FocusInView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The page shows 300 of the content's 1400 pixels, so the editor, 600 high, can never fit. Members
// are public because the cases' lambdas reach them through a FocusInViewTest reference, which
// protected access would not allow from a TEST_F class.
class FocusInViewTest : public ::testing::Test {
public:
    void SetUp() override {
        area = new QScrollArea(&window);
        area->setFrameShape(QFrame::NoFrame);
        area->setGeometry(0, 0, 300, 300);
        auto* content = new QWidget;
        content->setFixedSize(280, 1400);
        top = new QPushButton(QStringLiteral("top"), content);
        top->setGeometry(10, 10, 100, 30);
        editor = new QPlainTextEdit(content);
        editor->setGeometry(10, 400, 260, 600);
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("line %1").arg(i);
        editor->setPlainText(lines.join(QLatin1Char('\n')));
        bottom = new QPushButton(QStringLiteral("bottom"), content);
        bottom->setGeometry(10, 1300, 100, 30);
        area->setWidget(content);
        FocusInView::keep(area);
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        // Qt gives a widget the keyboard only in an active window, so the tests must not start
        // before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The part of the page's content the area shows.
    QRect shown() const {
        return QRect(QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
                     area->viewport()->size());
    }
    // Mapped to the content, not the viewport, so it does not change with scrolling and compares
    // directly with shown().
    QRect frameOf(const QWidget* widget) const {
        return QRect(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
    }
    // The widget runs past the shown part at its top and bottom.
    bool fills(const QWidget* widget) const {
        // Edges that coincide count as filled. The editor spans 400 to 999: a view from 500 to 799
        // is filled, one from 120 to 419 is not.
        return frameOf(widget).top() <= shown().top() && shown().bottom() <= frameOf(widget).bottom();
    }
    QRect caret() const {
        const QRect rect = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return QRect(editor->mapTo(area->widget(), rect.topLeft()), rect.size());
    }

    QWidget window;
    QScrollArea* area = nullptr;
    QPushButton* top = nullptr;
    QPlainTextEdit* editor = nullptr;
    QPushButton* bottom = nullptr;
};

TEST_F(FocusInViewTest, aControlGivenTheKeyboardComesIntoSightWholeOrFillsThePageWithItsCaret) {
    struct Case {
        const char* what;
        std::function<void(FocusInViewTest&)> focus;
        std::function<bool(FocusInViewTest&)> inSight;
    };
    // The cases share one page, and their order matters: showing the bottom button, which ends at
    // 1329, leaves the top one out of sight for the second case.
    const QList<Case> cases{
        {"a button below the page", [](FocusInViewTest& t) { t.bottom->setFocus(Qt::TabFocusReason); },
         [](FocusInViewTest& t) { return t.shown().contains(t.frameOf(t.bottom)); }},
        {"a button above the page", [](FocusInViewTest& t) { t.top->setFocus(Qt::BacktabFocusReason); },
         [](FocusInViewTest& t) { return t.shown().contains(t.frameOf(t.top)); }},
        // Its first line peeks in from below: Qt's own scroll would stop there.
        {"a tall editor whose caret is at its start",
         [](FocusInViewTest& t) {
             t.area->verticalScrollBar()->setValue(120);
             t.editor->moveCursor(QTextCursor::Start);
             t.editor->setFocus(Qt::TabFocusReason);
         },
         [](FocusInViewTest& t) { return t.fills(t.editor) && t.shown().contains(t.caret()); }},
        {"a tall editor whose caret is at its end",
         [](FocusInViewTest& t) {
             t.editor->moveCursor(QTextCursor::End);
             t.editor->setFocus(Qt::OtherFocusReason);
         },
         [](FocusInViewTest& t) { return t.fills(t.editor) && t.shown().contains(t.caret()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the keyboard off the last case's control: the two editor cases follow each other,
        // and setFocus on a widget that already has it sends no focus event.
        window.setFocus();
        c.focus(*this);
        // Checked without a turn of the event loop, so the scrolling must be done when setFocus
        // returns.
        EXPECT_TRUE(c.inSight(*this)) << "shows from " << shown().top() << " to " << shown().bottom();
    }
}

TEST_F(FocusInViewTest, theControlWithTheKeyboardStaysInSightWhenThePageShrinks) {
    bottom->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(shown().contains(frameOf(bottom)));
    area->resize(300, 120);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().contains(frameOf(bottom)); }, 5000))
        << "shows from " << shown().top() << " to " << shown().bottom();
    // Back at the top, the 120 pixels shown end well above the editor at 400, so giving it the
    // keyboard has to scroll again.
    area->verticalScrollBar()->setValue(0);
    editor->moveCursor(QTextCursor::End);
    editor->setFocus(Qt::TabFocusReason);
    area->resize(300, 80);
    // At 80 pixels high the view holds a small part of the editor, so what counts is that its
    // caret, at the end of the text, is in it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().contains(caret()); }, 5000));
}

} // namespace
