#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

// Failing expectations show texts and row places readably.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const IndexPath& path, std::ostream* out) {
    *out << "(" << path.section << ", " << path.row << ")";
}

namespace {

// Sections of titled rows kept as text; every cell made or reused is counted.
class RowsSource : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections;
    QStringList headers;
    QStringList footers;
    QHash<QString, double> heights;
    int made = 0;
    QList<IndexPath> selected;
    QList<IndexPath> accessories;
    QList<std::pair<IndexPath, IndexPath>> moves;
    QList<IndexPath> deletes;
    bool movable = false;
    std::optional<qint64> refusedRow;
    // Rows shown without a selection: a tap does nothing visible there.
    QSet<QString> plain;

    qint64 numberOfSectionsInTableView(TableView*) override { return sections.size(); }
    qint64 numberOfRowsInSection(TableView*, qint64 section) override { return sections.at(section).size(); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(sections.at(path.section).at(path.row));
        cell->setShowsReorderControl(true);
        cell->setSelectionStyle(plain.contains(cell->textLabel()->text())
                                    ? TableViewCell::SelectionStyle::None
                                    : TableViewCell::SelectionStyle::Blue);
        return cell;
    }
    QString titleForHeaderInSection(TableView*, qint64 section) override { return headers.value(section); }
    QString titleForFooterInSection(TableView*, qint64 section) override { return footers.value(section); }
    bool canMoveRowAtIndexPath(TableView*, const IndexPath&) override { return movable; }
    void moveRowAtIndexPath(TableView*, const IndexPath& from, const IndexPath& to) override {
        moves.append({from, to});
        const QString row = sections[from.section].takeAt(from.row);
        sections[to.section].insert(to.row, row);
    }
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle, const IndexPath& path) override {
        deletes.append(path);
        sections[path.section].removeAt(path.row);
        table->deleteRowsAtIndexPaths({path}, TableView::RowAnimation::Fade);
    }

    std::optional<IndexPath> willSelectRowAtIndexPath(TableView*, const IndexPath& path) override {
        if (refusedRow && path.row == *refusedRow)
            return std::nullopt;
        return path;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { selected.append(path); }
    void accessoryButtonTappedForRowWithIndexPath(TableView*, const IndexPath& path) override {
        accessories.append(path);
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath& path) override {
        return heights.value(sections.at(path.section).at(path.row), AutomaticDimension);
    }
    double heightForHeaderInSection(TableView*, qint64) override { return 20; }
    double heightForFooterInSection(TableView*, qint64) override { return 10; }
};

QStringList rows(const QString& prefix, int count) {
    QStringList made;
    for (int i = 0; i < count; ++i)
        made << QStringLiteral("%1%2").arg(prefix).arg(i);
    return made;
}

QStringList shownTexts(const TableView& table) {
    QStringList texts;
    for (const IndexPath& path : table.indexPathsForVisibleRows())
        texts << table.cellForRowAtIndexPath(path)->textLabel()->text();
    return texts;
}

class TableViewTest : public ::testing::Test {
protected:
    void show(QSize size = {320, 300}) {
        table.setDataSource(&source);
        table.setDelegate(&source);
        table.resize(size);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        table.reloadData();
    }

    RowsSource source;
    TableView table{TableView::Style::Grouped};
};

// Frames come from the delegate's heights; only the rows that meet the viewport get a cell, and cells
// scrolled away are reused for the rows coming in.
TEST_F(TableViewTest, makesCellsForTheVisibleRowsOnlyAndReusesThem) {
    source.sections = {rows("a", 500), rows("b", 3)};
    source.heights.insert(QStringLiteral("a1"), 30);
    show();
    EXPECT_EQ(table.contentSize().height(), 20 + 499 * 44 + 30 + 10 + 20 + 3 * 44 + 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}), QRectF(0, 20 + 44 + 30, 320, 44));
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}).top(), 20 + 499 * 44 + 30 + 10 + 20);
    const qint64 visible = table.visibleCells().size();
    EXPECT_LE(visible, 8);
    EXPECT_EQ(source.made, visible);
    EXPECT_EQ(shownTexts(table).first(), QStringLiteral("a0"));

    table.setContentOffset(table.rectForRowAtIndexPath({0, 100}).topLeft());
    EXPECT_EQ(shownTexts(table).first(), QStringLiteral("a100"));
    table.scrollToRowAtIndexPath({1, 2}, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(shownTexts(table).last(), QStringLiteral("b2"));
    // Scrolling across the whole table made hardly any cell beyond the first screenful.
    EXPECT_LE(source.made, visible + 2);
    EXPECT_EQ(table.indexPathForRowAtPoint(table.rectForRowAtIndexPath({1, 1}).center()), (IndexPath{1, 1}));
    EXPECT_FALSE(table.indexPathForRowAtPoint(QPointF(5, 5)).has_value());
}

// Section titles show as labels in the header and footer space; a section without one shows none.
TEST_F(TableViewTest, showsSectionTitlesAndFooters) {
    source.sections = {rows("a", 1), rows("b", 1)};
    source.headers = {QStringLiteral("Connection"), QString()};
    source.footers = {QString(), QStringLiteral("Saved on this device")};
    show();
    QStringList labels;
    for (QLabel* label : table.viewport()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisible())
            labels << label->text();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Connection", "Saved on this device"}));
}

// A tap selects the row and tells the delegate; the delegate may refuse it; the accessory button
// reports its row; a selected row keeps its selection across a reload of another row.
TEST_F(TableViewTest, tapsSelectRowsThroughTheDelegate) {
    source.sections = {rows("a", 4)};
    source.refusedRow = 3;
    show();
    TableViewCell* second = table.cellForRowAtIndexPath({0, 1});
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 1}}));
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(second->isSelected());

    QTest::mouseClick(table.cellForRowAtIndexPath({0, 3}), Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(source.selected.size(), 1);

    table.cellForRowAtIndexPath({0, 2})->setAccessoryType(
        TableViewCell::AccessoryType::DetailDisclosureButton);
    auto* info = table.cellForRowAtIndexPath({0, 2})->findChild<QToolButton*>();
    ASSERT_NE(info, nullptr);
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(source.accessories, (QList<IndexPath>{{0, 2}}));

    table.reloadRowsAtIndexPaths({{0, 0}}, TableView::RowAnimation::None);
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 1})->isSelected());
    table.deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    EXPECT_FALSE(second->isSelected());
}

// Screen readers name a row by its texts and press it as a tap.
TEST_F(TableViewTest, screenReadersNameAndPressRows) {
    source.sections = {rows("a", 3)};
    show();
    TableViewCell* cell = table.cellForRowAtIndexPath({0, 1});
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("a1"));
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 1}}));
    EXPECT_TRUE(row->state().selected);

    // A row that acts as a button (a form's Save) is one to readers, pressed the same way.
    TableViewCell* save = table.cellForRowAtIndexPath({0, 2});
    save->setActsAsButton(true);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(save);
    EXPECT_EQ(button->role(), QAccessible::Button);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 1}, {0, 2}}));

    // A disabled table takes no press from a reader, as it takes no tap.
    table.setEnabled(false);
    QAccessible::queryAccessibleInterface(table.cellForRowAtIndexPath({0, 0}))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 1}, {0, 2}}));
}

// A screen reader meets the section titles, rows and footers in the order they stand, top to bottom,
// after scrolling has reused cells out of order and a reload has put the titles back (titles are lowered
// behind the rows, which would otherwise list them all first).
TEST_F(TableViewTest, screenReadersMeetTitlesAndRowsInScreenOrder) {
    source.sections = {rows("a", 3), rows("b", 30), rows("c", 2)};
    source.headers = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    source.footers = {QStringLiteral("After first"), QString(), QString()};
    show({320, 300});
    table.setContentOffset(table.rectForRowAtIndexPath({1, 20}).topLeft());
    table.setContentOffset({0, 0});
    source.sections[0] = rows("x", 3);
    table.reloadData();

    QAccessibleInterface* viewport = QAccessible::queryAccessibleInterface(table.viewport());
    ASSERT_NE(viewport, nullptr);
    QStringList read;
    for (int i = 0; i < viewport->childCount(); ++i) {
        QAccessibleInterface* child = viewport->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(viewport->indexOfChild(child), i);
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (widget && widget->isVisible())
            read << child->text(QAccessible::Name);
    }
    QList<QWidget*> shown;
    for (QObject* object : table.viewport()->children())
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isVisible())
            shown << widget;
    std::sort(shown.begin(), shown.end(),
              [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    QStringList onScreen;
    for (QWidget* widget : std::as_const(shown))
        onScreen << QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    ASSERT_GE(onScreen.size(), 6);
    EXPECT_EQ(onScreen.mid(0, 6), (QStringList{"First", "x0", "x1", "x2", "After first", "Second"}));
    EXPECT_EQ(read, onScreen);
}

// Tab stops at the rows a tap acts on, top to bottom after scrolling has reused cells out of order, and
// goes on to the rows below the screen; rows without a selection are passed by. Enter and Space tap the
// row that has the keyboard.
TEST_F(TableViewTest, tabReachesTappableRowsInScreenOrderAndEnterOrSpaceTapsThem) {
    source.sections = {rows("a", 40)};
    source.plain.insert(QStringLiteral("a12"));
    show({320, 300});
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.setContentOffset(table.rectForRowAtIndexPath({0, 10}).topLeft());
    // The window gave the keyboard to something as it came up; the table takes it as from a Tab.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    table.setFocus(Qt::TabFocusReason);

    // Past the rows on screen the next ones scroll in.
    QStringList stops;
    for (int i = 0; i < 12; ++i) {
        const auto* row = qobject_cast<TableViewCell*>(QApplication::focusWidget());
        stops << (row ? row->textLabel()->text() : QStringLiteral("not a row"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(stops, (QStringList{"a10", "a11", "a13", "a14", "a15", "a16", "a17", "a18", "a19", "a20", "a21",
                                  "a22"}));
    EXPECT_TRUE(table.viewport()->rect().contains(QApplication::focusWidget()->geometry()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 23}, {0, 22}}));
}

// A row scrolled away while it had the keyboard stays only while it has it: once the keyboard has gone to a
// field beside the table, Tab back into the table comes to the first row on screen, not to the row above.
TEST_F(TableViewTest, aRowScrolledAwayWithTheKeyboardIsNoTabStopOnceTheKeyboardHasLeftIt) {
    source.sections = {rows("a", 40)};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* list = new TableView(TableView::Style::Grouped);
    layout->addWidget(field);
    layout->addWidget(list);
    list->setDataSource(&source);
    list->setDelegate(&source);
    window.resize(320, 340);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->reloadData();
    TableViewCell* first = list->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), first);
    list->setContentOffset(list->rectForRowAtIndexPath({0, 10}).topLeft());
    ASSERT_EQ(QApplication::focusWidget(), first);

    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    const auto* row = qobject_cast<TableViewCell*>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("a10"));
    EXPECT_TRUE(list->viewport()->rect().contains(row->geometry()));
}

// The list reloads while an alert over it has the keyboard (a saved item's "updated" message): when the
// alert goes, the keyboard comes back to the row it was on, as after a reload with the keyboard on it,
// whichever cell the reload left that row in.
TEST_F(TableViewTest, aReloadWhileAnotherWindowHasTheKeyboardKeepsItForTheRowItWasOn) {
    for (const int row : {0, 1, 3}) {
        SCOPED_TRACE(row);
        source.sections = {rows("a", 30)};
        show({320, 300});
        table.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
        TableViewCell* cell = table.cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr);
        cell->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), cell);

        QWidget alert;
        alert.resize(100, 100);
        alert.show();
        alert.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&alert));
        source.sections = {rows("a", 4)};
        table.reloadData();
        alert.hide();
        table.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
        const auto* focused = qobject_cast<TableViewCell*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->textLabel()->text(), QStringLiteral("a%1").arg(row));
        EXPECT_EQ(table.indexPathForCell(focused), (IndexPath{0, row}));
    }
}

// Up and Down go from row to row past the rows that take no keyboard, scrolling the next one in, and
// stop at the ends; a click puts the keyboard on the row clicked.
TEST_F(TableViewTest, arrowsMoveTheKeyboardFromRowToRowAndAClickPutsItOnTheRow) {
    source.sections = {rows("a", 30), rows("b", 3)};
    source.plain.insert(QStringLiteral("a5"));
    show({320, 300});
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    TableViewCell* third = table.cellForRowAtIndexPath({0, 3});
    ASSERT_NE(third, nullptr);
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), third);
    // The click shows no ring; the first key pressed on the row does, even one that moves nothing.
    const QImage clicked = third->grab().toImage();
    QTest::keyClick(third, Qt::Key_Left);
    ASSERT_EQ(QApplication::focusWidget(), third);
    EXPECT_NE(third->grab().toImage(), clicked);
    const auto focusedText = [] {
        const auto* row = qobject_cast<TableViewCell*>(QApplication::focusWidget());
        return row ? row->textLabel()->text() : QStringLiteral("not a row");
    };
    struct Case {
        Qt::Key key;
        int times;
        QString to;
    };
    for (const Case& c :
         {Case{Qt::Key_Down, 2, "a6"}, Case{Qt::Key_Up, 1, "a4"}, Case{Qt::Key_Down, 26, "b1"},
          Case{Qt::Key_Down, 5, "b2"}, Case{Qt::Key_Up, 3, "a29"}}) {
        for (int i = 0; i < c.times; ++i)
            QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focusedText(), c.to);
        EXPECT_TRUE(table.viewport()->rect().contains(QApplication::focusWidget()->geometry()))
            << c.to.toStdString();
    }
    // Moving is no tap: only the click selected.
    EXPECT_EQ(source.selected, (QList<IndexPath>{{0, 3}}));
    EXPECT_EQ(table.contentOffset().y(), table.verticalScrollBar()->value());
}

// The keyboard stays with the row, not with the cell: given back to a cell that a reload made show another
// row (a pushed screen popped, a popover closed), it goes on to the row it was on.
TEST_F(TableViewTest, theKeyboardGivenBackAfterAReloadComesToItsRowNotToItsOldCell) {
    source.sections = {rows("a", 30)};
    show({320, 300});
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    TableViewCell* cell = table.cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    cell->setFocus(Qt::TabFocusReason);
    // The keyboard goes elsewhere (a pushed screen), and a reload hands the cells out again.
    QLabel elsewhere(QStringLiteral("elsewhere"), &table);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    elsewhere.setFocus(Qt::OtherFocusReason);
    table.reloadData();
    const std::optional<IndexPath> now = table.indexPathForCell(cell);
    ASSERT_TRUE(now.has_value());
    ASSERT_NE(*now, (IndexPath{0, 1}));
    // Given back to its old cell, it comes to its row.
    cell->setFocus(Qt::PopupFocusReason);
    const auto* row = qobject_cast<TableViewCell*>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->textLabel()->text(), QStringLiteral("a1"));
    // Tab goes where it is sent, whatever row the cell shows.
    TableViewCell* other = table.cellForRowAtIndexPath({0, 4});
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), other);
}

// Inserts and deletes move the other rows' cells to their new places without asking for them again;
// only the rows that come in or are reloaded are asked for.
TEST_F(TableViewTest, batchedUpdatesKeepTheOtherRowsCells) {
    source.sections = {rows("a", 3), rows("b", 2)};
    show({320, 600});
    TableViewCell* a2 = table.cellForRowAtIndexPath({0, 2});
    TableViewCell* b1 = table.cellForRowAtIndexPath({1, 1});
    const quint64 asked = table.requestedCells();

    source.sections[0].removeAt(0);
    source.sections[0].append(QStringLiteral("a3"));
    source.sections.insert(1, {QStringLiteral("new")});
    table.beginUpdates();
    table.deleteRowsAtIndexPaths({{0, 0}}, TableView::RowAnimation::Fade);
    table.insertRowsAtIndexPaths({{0, 2}}, TableView::RowAnimation::Fade);
    table.insertSections({1}, TableView::RowAnimation::Fade);
    table.endUpdates();

    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1}), a2);
    EXPECT_EQ(table.cellForRowAtIndexPath({2, 1}), b1);
    EXPECT_EQ(shownTexts(table), (QStringList{"a1", "a2", "a3", "new", "b0", "b1"}));
    // The new row and the new section's row only.
    EXPECT_EQ(table.requestedCells() - asked, 2u);

    source.sections.removeAt(1);
    table.deleteSections({1}, TableView::RowAnimation::Fade);
    EXPECT_EQ(table.cellForRowAtIndexPath({1, 1}), b1);
    EXPECT_EQ(shownTexts(table), (QStringList{"a1", "a2", "a3", "b0", "b1"}));
}

// In editing mode movable rows show the grip; a drag asks the delegate for the target and tells the
// data source, and the table shows the row at its new place; the delete control commits a delete.
TEST_F(TableViewTest, editingMovesAndDeletesRows) {
    source.sections = {rows("a", 4)};
    source.movable = true;
    show();
    table.setEditing(true, false);
    TableViewCell* first = table.cellForRowAtIndexPath({0, 0});
    EXPECT_TRUE(first->isEditing());
    // Taps select nothing while editing unless the table allows it.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_TRUE(source.selected.isEmpty());

    // Dragged by the grip from the first place to the third.
    const QPoint grip(first->width() - 10, 20);
    QTest::mousePress(first, Qt::LeftButton, {}, grip);
    const QPoint target = table.viewport()->mapFromParent(
        table.mapFromContent(table.rectForRowAtIndexPath({0, 2}).center()).toPoint());
    QMouseEvent move(QEvent::MouseMove, QPointF(first->mapFromGlobal(table.viewport()->mapToGlobal(target))),
                     QPointF(table.viewport()->mapToGlobal(target)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(first, &move);
    QTest::mouseRelease(first, Qt::LeftButton, {},
                        first->mapFromGlobal(table.viewport()->mapToGlobal(target)));
    ASSERT_EQ(source.moves.size(), 1);
    EXPECT_EQ(source.moves.first(), std::make_pair(IndexPath{0, 0}, IndexPath{0, 2}));
    EXPECT_EQ(shownTexts(table), (QStringList{"a1", "a2", "a0", "a3"}));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 2}), first);

    auto* remove = table.cellForRowAtIndexPath({0, 3})->findChild<QToolButton*>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Delete"));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(source.deletes, (QList<IndexPath>{{0, 3}}));
    EXPECT_EQ(shownTexts(table), (QStringList{"a1", "a2", "a0"}));

    table.setEditing(false, false);
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 0})->isEditing());
    EXPECT_FALSE(remove->isVisible());
}

// A bottom inset lengthens what can be scrolled by its height; the scroll bar follows.
TEST_F(TableViewTest, contentInsetExtendsTheScrollRange) {
    source.sections = {rows("a", 10)};
    show({320, 300});
    const int range = table.verticalScrollBar()->maximum();
    EXPECT_EQ(range, int(std::ceil(table.contentSize().height() - table.viewport()->height())));
    table.setContentInset(QMarginsF(0, 0, 0, 216));
    EXPECT_EQ(table.verticalScrollBar()->maximum(), range + 216);
    table.setContentOffset(QPointF(0, 10000));
    EXPECT_EQ(table.contentOffset().y(), range + 216);
    table.setContentInset(QMarginsF());
    EXPECT_EQ(table.verticalScrollBar()->maximum(), range);
}

} // namespace
