// The caret of a source page's text, which is taller than the page shows, stays in the user's sight.
#include "VisualStudioFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <vector>

namespace {

class SourcePageCaretTest : public VisualStudioFixture {};

// The part of the text's view the page shows, in the view's coordinates.
QRect textShownPart(const SourceContentViewController& page) {
    const QWidget* view = page.source()->viewport();
    const QWidget* pageView = page.scrollView()->viewport();
    return view->rect().intersected(QRect(view->mapFrom(pageView, QPoint(0, 0)), pageView->size()));
}

bool caretInSight(const SourceContentViewController& page) {
    return textShownPart(page).contains(page.source()->cursorRect());
}

// The first and the last line the user sees whole.
std::pair<int, int> linesInSight(const SourceContentViewController& page) {
    const QRect shown = textShownPart(page);
    int first = -1;
    int last = -1;
    for (QTextBlock block = page.source()->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor line(block);
        if (!shown.contains(page.source()->cursorRect(line)))
            continue;
        if (first < 0)
            first = block.blockNumber();
        last = block.blockNumber();
    }
    return {first, last};
}

void pressOn(SourceContentViewController& page, Qt::Key key,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(page.source(), key, modifiers);
}

// A step of a road, and what the page keys must keep when it is one.
struct CaretStep {
    std::function<void(SourceContentViewController&)> act;
    int page = 0; // 1 down, -1 up
};

struct CaretRoad {
    const char* name;
    std::vector<CaretStep> steps;
};

const CaretStep ctrlEnd{
    [](SourceContentViewController& page) { pressOn(page, Qt::Key_End, Qt::ControlModifier); }};
const CaretStep ctrlHome{
    [](SourceContentViewController& page) { pressOn(page, Qt::Key_Home, Qt::ControlModifier); }};
const CaretStep lineUp{[](SourceContentViewController& page) { pressOn(page, Qt::Key_Up); }};
const CaretStep pageDown{[](SourceContentViewController& page) { pressOn(page, Qt::Key_PageDown); }, 1};
const CaretStep pageUp{[](SourceContentViewController& page) { pressOn(page, Qt::Key_PageUp); }, -1};

std::vector<CaretStep> downs(int count) {
    return std::vector<CaretStep>(
        count, CaretStep{[](SourceContentViewController& page) { pressOn(page, Qt::Key_Down); }});
}

// The page scrolled away from the caret with its own scroll bar, then the user types.
const CaretStep scrollAwayAndType{[](SourceContentViewController& page) {
    page.scrollView()->verticalScrollBar()->setValue(0);
    QTest::keyClicks(page.source(), QStringLiteral("z"));
    pressOn(page, Qt::Key_Return);
}};

// A click on the last row the page shows, before the keyboard's bar comes up at the page's bottom.
const CaretStep clickAtTheBottom{[](SourceContentViewController& page) {
    QWidget* pageView = page.scrollView()->viewport();
    page.source()->clearFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageView->height() == page.view()->height(); }, 2000));
    const QRect shown = textShownPart(page);
    const QPoint bottomRow(shown.center().x(), shown.bottom() - page.source()->fontMetrics().height() / 2);
    QTest::mouseClick(page.source()->viewport(), Qt::LeftButton, {}, bottomRow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageView->height() < page.view()->height(); }, 2000))
        << "the bar comes up";
}};

// An edit that leaves the caret where it was, the page scrolled away from it.
const CaretStep scrollAwayAndDelete{[](SourceContentViewController& page) {
    page.scrollView()->verticalScrollBar()->setValue(0);
    pressOn(page, Qt::Key_Delete);
}};

// As the workspace lays a page out in a window of 1024 by 768: the text about 1010 by 1024 in a page
// that shows some 660 pixels of it.
TEST_F(SourcePageCaretTest, theCaretTheUserMovesOrTypesAtStaysInSightAndPagesLeaveNoLineUnseen) {
    const std::vector<CaretRoad> roads = {
        {"Ctrl+End", {ctrlEnd}},
        {"Ctrl+End, Ctrl+Home", {ctrlEnd, ctrlHome}},
        {"PageDown three times", {pageDown, pageDown, pageDown}},
        {"Ctrl+End, PageUp twice", {ctrlEnd, pageUp, pageUp}},
        {"Down held past the bottom", downs(60)},
        {"typing after scrolling the page away", {ctrlEnd, scrollAwayAndType}},
        {"Delete after scrolling the page away", {ctrlEnd, lineUp, scrollAwayAndDelete}},
        {"a click on the bottom row as the keyboard's bar comes up", {clickAtTheBottom}},
        {"a jump to a line", {{[](SourceContentViewController& page) { page.gotoLine(200); }}}},
        {"a reader's caret set", {{[](SourceContentViewController& page) {
             const int position = page.source()->document()->findBlockByNumber(150).position();
             QAccessible::queryAccessibleInterface(page.source())
                 ->textInterface()
                 ->setCursorPosition(position);
         }}}},
    };
    QStringList lines;
    for (int i = 0; i < 232; ++i)
        lines.append(QStringLiteral("int line%1 = %1;").arg(i));

    for (const CaretRoad& road : roads) {
        SCOPED_TRACE(road.name);
        SourceContentViewController page;
        page.setText(lines.join(QLatin1Char('\n')));
        page.view()->resize(1024, 664);
        page.setContentSize(QSize(1024, 1024));
        page.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.view()));
        ASSERT_LT(textShownPart(page).height(), page.source()->viewport()->height())
            << "the page hides part of the text";
        page.source()->setFocus();
        page.source()->moveCursor(QTextCursor::Start);
        ASSERT_TRUE(caretInSight(page));

        for (const CaretStep& step : road.steps) {
            const auto [firstBefore, lastBefore] = linesInSight(page);
            const int lineBefore = page.source()->textCursor().blockNumber();
            step.act(page);
            const bool inSight = QTest::qWaitFor([&] { return caretInSight(page); }, 2000);
            EXPECT_TRUE(inSight) << "caret on line " << page.source()->textCursor().blockNumber() << " at "
                                 << page.source()->cursorRect().top() << ", shown "
                                 << textShownPart(page).top() << " to " << textShownPart(page).bottom();
            if (!inSight)
                break;
            const auto [firstAfter, lastAfter] = linesInSight(page);
            if (step.page > 0) {
                EXPECT_LE(firstAfter, lastBefore + 1) << "lines went by unseen";
                EXPECT_GT(page.source()->textCursor().blockNumber(), lineBefore);
                EXPECT_GT(lastAfter, lastBefore) << "the page went on";
            } else if (step.page < 0) {
                EXPECT_GE(lastAfter, firstBefore - 1) << "lines went by unseen";
                EXPECT_LT(page.source()->textCursor().blockNumber(), lineBefore);
                EXPECT_LT(firstAfter, firstBefore) << "the page went back";
            }
        }
    }
}

} // namespace
