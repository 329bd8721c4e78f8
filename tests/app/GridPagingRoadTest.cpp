// Grids and tile lists by keyboard and pointer in the real application: after a click on a row or tile,
// Page Up and Page Down move the selection and the keyboard a screen at a time, Home and End to the
// ends, with the row always in sight below the column titles; a click on a row half under the titles
// shows it whole, a click on the titles chooses nothing, and a click on or beside an open menu never
// reaches the rows below it.
#include "AppFixture.h"
#include "shell/popover/TrevanePopoverView.h"
#include "shell/popover/TrevaneTouchView.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class GridPagingRoadTest : public AppFixture {
protected:
    static inline const QString kMachineLogonType =
        QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
    static inline const QString kServiceCalls =
        QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
    static constexpr int kServices = 60;
    static constexpr int kOtherBridges = 30;

    void prepare() override {
        bridge.addReply(
            kMachineLogonType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        QList<QStringList> services;
        for (int i = 0; i < kServices; ++i)
            services.append({serviceName(i), QStringLiteral("Running")});
        bridge.addReply(
            kServiceCalls, QStringLiteral("GetServices"),
            FakeBridge::textTableReply({"Name", "Status"}, services, QStringLiteral("Services"), kServices));
        saveMachine();
        saveLoopbackBridge();
        for (int i = 0; i < kOtherBridges; ++i) {
            BridgePtr other = Bridge::Add();
            other->setServer(QStringLiteral("10.0.1.%1").arg(i));
            other->setPort(9);
            other->setUserid(QStringLiteral("admin"));
            other->setPassword(md5(QStringLiteral("s3cret")));
            ASSERT_TRUE(other->Save());
        }
    }

    static QString serviceName(qint64 row) {
        return QStringLiteral("Svc%1").arg(row, 2, 10, QLatin1Char('0'));
    }
    // The bridges list shows the loopback bridge first, then the others as they were saved.
    static QString bridgeName(qint64 tile) {
        return tile == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("10.0.1.%1").arg(tile - 1);
    }

    CollectionViewController* screen() const {
        return qobject_cast<CollectionViewController*>(window->navigationController()->topViewController());
    }
    CollectionView* grid() const { return screen() ? screen()->collectionView() : nullptr; }

    // A click where a pointer would make it: the window finds what lies under the spot.
    void clickAt(const QPoint& inWindow) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    void clickOn(QWidget* widget, const QPoint& local) { clickAt(widget->mapTo(window.get(), local)); }

    static void pressKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    void openServices() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("FileServer")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Services")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
        ASSERT_NE(waitSaying(serviceName(1), QAccessible::ListItem), nullptr);
        ASSERT_EQ(grid()->numberOfItems(), kServices);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The pinned column titles' bottom edge in the grid's viewport; -1 where there are none.
    int titlesBottom() const {
        CollectionViewCell* titles = grid()->headerView();
        return titles && titles->isVisible() ? titles->geometry().bottom() : -1;
    }

    // Clicks the row or tile left of the middle of what shows of it below the column titles (clear of a
    // tile's Open at its right end), once nothing (the overlay of a load) lies over it.
    void clickItem(qint64 item) {
        QPoint spot;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                CollectionViewCell* cell = grid() ? grid()->cellForItem(item) : nullptr;
                if (!cell)
                    return false;
                const QRect shown = cell->geometry().intersected(
                    QRect(QPoint(0, titlesBottom() + 1), grid()->viewport()->rect().bottomRight()));
                if (shown.isEmpty())
                    return false;
                spot = grid()->viewport()->mapTo(
                    window.get(), QPoint(shown.left() + shown.width() / 3, shown.center().y()));
                QWidget* hit = window->childAt(spot);
                return hit && (hit == cell || cell->isAncestorOf(hit));
            },
            kWait))
            << "no click reaches item " << item;
        clickAt(spot);
    }

    // The keyboard is where a user sees it: on the item's row or tile, which a screen reader hears named
    // as a selected list item, wholly in the view and clear of the column titles, and the screen has it
    // selected.
    void expectKeyboardShownOn(qint64 item, const QString& name) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* cell = qobject_cast<CollectionViewCell*>(QApplication::focusWidget());
                return cell && cell->collectionView() == grid() && cell->item() == item;
            },
            kWait))
            << "wanted " << name.toStdString() << ", the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        auto* cell = qobject_cast<CollectionViewCell*>(QApplication::focusWidget());
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(cell);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::ListItem);
        EXPECT_TRUE(heard->text(QAccessible::Name).contains(name))
            << heard->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(heard->state().focused);
        EXPECT_TRUE(heard->state().selected);
        EXPECT_FALSE(heard->state().invisible);
        EXPECT_FALSE(heard->state().offscreen);
        EXPECT_EQ(screen()->selectedRow, item);
        EXPECT_GT(cell->geometry().top(), titlesBottom()) << name.toStdString();
        EXPECT_LT(cell->geometry().bottom(), grid()->viewport()->height()) << name.toStdString();
    }

    // Once the light-ups have run, the selected item alone is drawn selected: a cell lit for one row and
    // taken for another on the way shows the other row plain.
    void expectOnlyTheSelectionLit() {
        QStringList lit;
        const bool settled = QTest::qWaitFor(
            [&] {
                lit.clear();
                bool right = true;
                for (CollectionViewCell* cell : grid()->visibleCells()) {
                    const bool drawnLit =
                        cell->backgroundColor().rgb() == ThemeColors::RowHighLightColor().rgb();
                    if (drawnLit)
                        lit.append(CellAccessible::spokenText(cell));
                    right = right && cell->isVisible() && drawnLit == (cell->item() == screen()->selectedRow);
                }
                return right;
            },
            kWait);
        EXPECT_TRUE(settled) << "drawn selected: " << lit.join(" | ").toStdString();
    }

    // After a click on the second item: a page on and back, to the far end page by page, past it, Home,
    // before the first, End; a tile keeps its column all the way.
    void walkWithPageKeys(const std::function<QString(qint64)>& nameOf) {
        CollectionView* view = grid();
        ASSERT_NE(view, nullptr);
        const qint64 last = view->numberOfItems() - 1;
        ASSERT_NO_FATAL_FAILURE(clickItem(1));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(1, nameOf(1)));
        const int column = view->cellForItem(1)->geometry().left();
        const int perLine = static_cast<int>(view->viewport()->width() / view->cellForItem(1)->width());

        pressKey(Qt::Key_PageDown);
        const qint64 aPageOn = view->selectedItem();
        // More than a line on, and no further than what stood on the screen.
        EXPECT_GT(aPageOn, 1 + perLine);
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(aPageOn, nameOf(aPageOn)));
        EXPECT_EQ(view->cellForItem(aPageOn)->geometry().left(), column);
        pressKey(Qt::Key_PageUp);
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(1, nameOf(1)));

        qint64 reached = 1;
        for (int presses = 0; presses < 40; ++presses) {
            pressKey(Qt::Key_PageDown);
            if (view->selectedItem() == reached)
                break;
            ASSERT_GT(view->selectedItem(), reached);
            reached = view->selectedItem();
            ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(reached, nameOf(reached)));
        }
        // The last line may be short: the page ends on its nearest item, the last one.
        EXPECT_EQ(reached, last);
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(last, nameOf(last)));

        struct Step {
            Qt::Key key;
            qint64 to;
        };
        for (const Step& step : {Step{Qt::Key_Home, 0}, Step{Qt::Key_PageUp, 0}, Step{Qt::Key_End, last},
                                 Step{Qt::Key_PageDown, last}, Step{Qt::Key_Home, 0}}) {
            SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
            pressKey(step.key);
            ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(step.to, nameOf(step.to)));
        }
        expectOnlyTheSelectionLit();
    }

    // The wheel over the grid takes the clicked item far out of sight: the keyboard waits on the grid,
    // heard by its name, and the next Down goes on from the item, back in sight.
    void wheelAwayAndGoOnDown(qint64 item, const std::function<QString(qint64)>& nameOf) {
        CollectionView* view = grid();
        ASSERT_NE(view, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickItem(item));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(item, nameOf(item)));

        // Notch by notch, as a wheel over the rows reaches the viewport (a row's labels take none).
        const QPointF spot = view->viewport()->rect().center();
        for (int notch = 0; notch < 60 && view->cellForItem(item); ++notch) {
            QWheelEvent wheel(spot, view->viewport()->mapToGlobal(spot), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        }
        ASSERT_EQ(view->cellForItem(item), nullptr) << view->contentOffset().y();
        EXPECT_EQ(QApplication::focusWidget(), view);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->object(), view);
        EXPECT_FALSE(heard->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(heard->state().focused);

        pressKey(Qt::Key_Down);
        const qint64 below = view->itemBeside(item, Qt::Key_Down);
        ASSERT_GT(below, item);
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(below, nameOf(below)));
        expectOnlyTheSelectionLit();
    }

    // The open popover's touch view (over the whole screen) and panel; null when none is open.
    TrevaneTouchView* openPopover() const {
        for (TrevaneTouchView* touch : window->findChildren<TrevaneTouchView*>())
            if (touch->isVisible())
                return touch;
        return nullptr;
    }
};

TEST_P(GridPagingRoadTest, pageKeysHomeAndEndWalkTheBridgeTilesFromTheTileClicked) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_NE(waitSaying(bridgeName(1), QAccessible::ListItem), nullptr);
    ASSERT_EQ(grid()->numberOfItems(), kOtherBridges + 1);
    walkWithPageKeys(&GridPagingRoadTest::bridgeName);
    shoot("grid", "bridges-home-key");
}

TEST_P(GridPagingRoadTest, pageKeysHomeAndEndWalkTheServicesFromTheRowClicked) {
    ASSERT_NO_FATAL_FAILURE(openServices());
    walkWithPageKeys(&GridPagingRoadTest::serviceName);
    pressKey(Qt::Key_End);
    shoot("grid", "services-end-key");
}

TEST_P(GridPagingRoadTest, aTileWheeledOutOfSightKeepsTheKeyboardAndDownGoesOnFromIt) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_NE(waitSaying(bridgeName(1), QAccessible::ListItem), nullptr);
    wheelAwayAndGoOnDown(1, &GridPagingRoadTest::bridgeName);
}

TEST_P(GridPagingRoadTest, aRowWheeledOutOfSightKeepsTheKeyboardAndDownGoesOnFromIt) {
    ASSERT_NO_FATAL_FAILURE(openServices());
    wheelAwayAndGoOnDown(3, &GridPagingRoadTest::serviceName);
    shoot("grid", "services-down-after-the-wheel");
}

TEST_P(GridPagingRoadTest, aClickOnARowHalfUnderTheTitlesShowsItWholeAndAClickOnTheTitlesChoosesNothing) {
    ASSERT_NO_FATAL_FAILURE(openServices());
    CollectionView* view = grid();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(titlesBottom(), 0);
    const int rowHeight = view->cellForItem(0)->height() + 1;
    // Scrolls (as the wheel or the scroll bar does) until half the row lies under the titles.
    const auto halfUnderTheTitles = [&](qint64 row) {
        view->verticalScrollBar()->setValue(int(row) * rowHeight + rowHeight / 2);
        CollectionViewCell* cell = view->cellForItem(row);
        ASSERT_NE(cell, nullptr);
        ASSERT_LT(cell->geometry().top(), titlesBottom());
        ASSERT_GT(cell->geometry().bottom(), titlesBottom());
    };

    struct Case {
        const char* keyboardBefore;
        qint64 row;
    };
    // From another row, and on the row itself, which the wheel then took half under the titles.
    for (const Case& c : {Case{"another row", 10}, Case{"the row", 14}}) {
        SCOPED_TRACE(c.keyboardBefore);
        view->verticalScrollBar()->setValue(int(c.row - 2) * rowHeight);
        ASSERT_NO_FATAL_FAILURE(
            clickItem(QLatin1String(c.keyboardBefore) == QLatin1String("the row") ? c.row : c.row + 3));
        ASSERT_NO_FATAL_FAILURE(halfUnderTheTitles(c.row));
        ASSERT_NO_FATAL_FAILURE(clickItem(c.row));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(c.row, serviceName(c.row)));
    }
    expectOnlyTheSelectionLit();
    shoot("grid", "services-row-out-from-under-titles");

    // The titles over rows 12 and 13: neither is chosen, and the keyboard stays on row 14 below them.
    ASSERT_NO_FATAL_FAILURE(halfUnderTheTitles(13));
    QAccessibleInterface* nameTitle = waitFor(QStringLiteral("Name"), QAccessible::StaticText);
    ASSERT_NE(nameTitle, nullptr);
    const QRect titleRect = nameTitle->rect();
    clickAt(window->mapFromGlobal(titleRect.center()));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(14, serviceName(14)));
    EXPECT_FALSE(view->cellForItem(13)->isSelected());
}

TEST_P(GridPagingRoadTest, aClickOnAnOpenMenuOrBesideItNeverReachesTheRowsBelow) {
    ASSERT_NO_FATAL_FAILURE(openServices());
    CollectionView* view = grid();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickItem(2));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(2, serviceName(2)));
    const QRect rows(grid()->viewport()->mapTo(window.get(), QPoint(0, titlesBottom() + 1)),
                     grid()->viewport()->mapTo(window.get(), grid()->viewport()->rect().bottomRight()));

    struct Case {
        const char* where;
        bool onThePanel;
    };
    for (const Case& c : {Case{"on the menu", true}, Case{"beside the menu", false}}) {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Search")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openPopover() != nullptr; }, kWait));
        TrevaneTouchView* touch = openPopover();
        auto* panel = touch->findChild<TrevanePopoverView*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        const QRect panelRect(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
        QPoint spot;
        if (c.onThePanel) {
            // The menu's First: on a grid of one page it only closes the menu.
            QAccessibleInterface* first = waitFor(QStringLiteral("First"), QAccessible::ListItem);
            ASSERT_NE(first, nullptr)
                << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
            spot = window->mapFromGlobal(first->rect().center());
            ASSERT_TRUE(panelRect.contains(spot));
        } else {
            // Over a row near the top, clear of the panel.
            spot = QPoint(rows.left() + rows.width() / 3, rows.top() + 45);
            ASSERT_FALSE(panelRect.contains(spot));
        }
        // A row lies under the spot, yet the menu (or its touch view) is what the pointer meets.
        ASSERT_TRUE(rows.contains(spot)) << c.where;
        QWidget* hit = window->childAt(spot);
        ASSERT_TRUE(hit && (hit == touch || touch->isAncestorOf(hit)));
        const QPoint inGrid = grid()->viewport()->mapFrom(window.get(), spot);
        qint64 under = -1;
        for (CollectionViewCell* cell : grid()->visibleCells())
            if (cell->isVisible() && cell->geometry().contains(inGrid))
                under = cell->item();
        ASSERT_GE(under, 0);
        ASSERT_NE(under, 2);

        clickAt(spot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openPopover() == nullptr; }, kWait));
        EXPECT_EQ(screen()->selectedRow, 2);
        EXPECT_FALSE(grid()->cellForItem(under) && grid()->cellForItem(under)->isSelected());
        // The keyboard is back on the row it was on before the menu opened.
        ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(2, serviceName(2)));
    }
}

TEST_P(GridPagingRoadTest, aClickBesideAFormPopoverLeavesItOpenAndTheTilesBelowUntouched) {
    if (!tablet())
        GTEST_SKIP() << "a phone pushes its forms";
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_NE(waitSaying(bridgeName(1), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(clickItem(1));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(1, bridgeName(1)));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    ASSERT_NE(waitFor(QStringLiteral("Bridge Server"), QAccessible::EditableText), nullptr);
    TrevaneTouchView* touch = openPopover();
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
    auto* panel = touch->findChild<TrevanePopoverView*>();
    ASSERT_NE(panel, nullptr);
    // The fourth tile, on the left of the second line, lies beside the centred form.
    CollectionViewCell* beside = grid()->cellForItem(3);
    ASSERT_NE(beside, nullptr);
    const QPoint spot = beside->mapTo(window.get(), QPoint(20, beside->height() / 2));
    ASSERT_FALSE(QRect(panel->mapTo(window.get(), QPoint(0, 0)), panel->size()).contains(spot));
    QWidget* focusInForm = QApplication::focusWidget();
    ASSERT_TRUE(focusInForm && touch->isAncestorOf(focusInForm));

    clickAt(spot);
    // A form with a Close button takes no tap beside it: it stays, with the keyboard, and nothing below
    // is chosen.
    EXPECT_EQ(openPopover(), touch);
    EXPECT_EQ(QApplication::focusWidget(), focusInForm);
    EXPECT_EQ(screen()->selectedRow, 1);
    EXPECT_FALSE(beside->isSelected());

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Close")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPopover() == nullptr; }, kWait));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardShownOn(1, bridgeName(1)));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, GridPagingRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
