/*
 * Runs a MultiTabView inside a shown window and checks its layout, selection, closing and
 * redrawing under the device idiom given as test parameter. A test calls makeStrip, which builds a
 * new TabOwner and strip, then addTabs, which fills it and turns the event loop until the last tab
 * is shown. Adding or closing a tab renumbers the positions at once but puts the selection off, so
 * tests wait with qWaitFor before judging the outcome. What the strip reports lands in the lists
 * of TabOwner, and expectConsistent compares positions, page views and visibility.
 */
#include "IdiomTestSupport.h"
#include "ShellTestSupport.h"
#include "platform/Device.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/controls/UIImageButton.h"
#include "shell/tabs/MultiTabView.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

namespace {

// A screen that owns a tab strip: it records what the strip tells it and closes a tab whose close button
// was tapped, as the query studio does.
class TabOwner : public BaseViewController, public MultiTabProtocol {
public:
    void newTab() override { ++newTabs; }
    // The title is recorded before the close, so closeTaps holds the request even if the strip
    // then refuses it. The page's own index is passed on, which works only while the strip
    // renumbers its pages after each close.
    void deleteTab(const TabPagePtr& page) override {
        closeTaps.append(page->title);
        if (strip)
            strip->deletePage(static_cast<qint64>(page->index));
    }
    void tabSelected(const TabPagePtr& page) override { selected.append(page->title); }
    void tabClosed(const TabPagePtr& page) override { closed.append(page->title); }

    // A guarded pointer: it turns null when the strip is destroyed, and deleteTab then only
    // records the tap.
    QPointer<MultiTabView> strip;
    int newTabs = 0;
    QStringList closeTaps;
    QStringList selected;
    QStringList closed;
};

class TabStripTest : public ThemedFixture, public ::testing::WithParamInterface<Device::Idiom> {
protected:
    // The idiom is overridden before a test builds its strip. Tests choose the parent's width
    // themselves, so the expected geometry is the same for phone and tablet sizes.
    void SetUp() override {
        ThemedFixture::SetUp();
        theme_ = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
        const bool phone = GetParam() == Device::Idiom::Phone;
        Device::setOverrideForTesting(phone ? QSizeF(390, 700) : QSizeF(1024, 768), GetParam());
    }
    // The owner goes first, so its views are destroyed while the device override they were built
    // under still stands.
    void TearDown() override {
        owner.reset();
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    // A second call in one test replaces the owner, so a strip pointer kept from the first call
    // must not be used afterwards; read owner->strip or the new return value.
    MultiTabView* makeStrip(int parentWidth, bool addButton = true, bool sticky = true,
                            QPointF position = QPointF()) {
        owner = std::make_unique<TabOwner>();
        // A child of a shown window, so that resizes reach it at once.
        owner->view()->setParent(&host);
        owner->view()->setGeometry(0, 0, parentWidth, 300);
        host.resize(1200, 800);
        host.show();
        // setParent leaves a widget hidden, so the view needs its own show; without it isVisible
        // would be false for the page views inside.
        owner->view()->show();
        owner->strip = new MultiTabView(owner.get(), position, addButton, sticky);
        return owner->strip;
    }

    // Adds tabs "Tab 0", "Tab 1", ... and waits until the last one is shown.
    void addTabs(int count) {
        MultiTabView* strip = owner->strip;
        const qint64 first = strip->tabPages().size();
        // Numbers go on from the tabs already there. Title and position agree only until an
        // earlier tab is closed: once Tab 1 is gone, Tab 2 stands at position 1.
        for (qint64 i = first; i < first + count; ++i) {
            auto* page = new ViewController;
            page->setTitle(QStringLiteral("Tab %1").arg(i));
            page->view()->setObjectName(page->title());
            strip->addPage(page, page->title());
        }
        const qint64 last = strip->tabPages().size() - 1;
        // The selection comes only after the strip has reloaded, so this runs the event loop for
        // up to two seconds. A failed ASSERT leaves just this helper; the test that called it goes
        // on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->currentIndex() == last; }, 2000));
    }

    QString shownTitle() const {
        const TabPagePtr page = owner->strip->tabPage();
        return page ? page->title : QString();
    }

    // Positions are current, only the shown tab's view is in the parent's view, and the strip hides
    // exactly when it is empty.
    void expectConsistent() {
        MultiTabView* strip = owner->strip;
        const QList<TabPagePtr>& pages = strip->tabPages();
        for (qint64 i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i]->index, static_cast<quint64>(i)) << pages[i]->title.toStdString();
            QWidget* view = pages[i]->tabpageController()->view();
            const bool shown = pages[i] == strip->tabPage();
            EXPECT_EQ(view->parentWidget() == owner->view(), shown) << pages[i]->title.toStdString();
            EXPECT_EQ(view->isVisible(), shown) << pages[i]->title.toStdString();
        }
        EXPECT_EQ(strip->currentIndex(), strip->tabPage() ? pages.indexOf(strip->tabPage()) : -1);
        EXPECT_EQ(strip->isHidden(), pages.isEmpty());
    }

    static QColor background(CollectionViewCell* cell) { return cell->backgroundColor(); }
    static QColor labelColour(CollectionViewCell* cell) {
        return viewWithTag<QLabel>(cell, MultiTabView::labelTag)->palette().color(QPalette::WindowText);
    }

    std::shared_ptr<Theme> theme_;
    QWidget host;
    std::unique_ptr<TabOwner> owner;
};

TEST_P(TabStripTest, stripAndAddButtonSitBelowTheSafeAreaAndTheStripHidesWhileEmpty) {
    struct Case {
        const char* name;
        bool addButton;
        QMarginsF insets;
        QPointF position;
        QRect strip;
        QRect button;
    };
    // Without insets the button's 30 leaves 570 for the strip, and without the button all 600
    // remain. In the third case the left inset 44 plus the position's 10 gives x 54, the top inset
    // 20 plus 40 gives y 60, and the width is 600 - 44 - 30 = 526.
    const Case cases[] = {
        {"add button fills the gap at the right", true, {}, {}, {0, 0, 570, 30}, {570, 0, 30, 30}},
        {"without add button the strip is full width", false, {}, {}, {0, 0, 600, 30}, {}},
        {"safe area and position move the strip",
         true,
         {44, 20, 0, 0},
         {10, 40},
         {54, 60, 526, 30},
         {526, 60, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device::setSafeAreaInsetsForTesting(c.insets);
        MultiTabView* strip = makeStrip(600, c.addButton, true, c.position);
        EXPECT_EQ(strip->geometry(), c.strip);
        EXPECT_TRUE(strip->isHidden());
        if (c.addButton) {
            ASSERT_NE(strip->addImageButton(), nullptr);
            EXPECT_EQ(strip->addImageButton()->geometry(), c.button);
            EXPECT_EQ(strip->addImageButton()->accessibleName(), "New tab");
            EXPECT_FALSE(strip->addImageButton()->isHidden());
        } else {
            EXPECT_EQ(strip->addImageButton(), nullptr);
        }
        addTabs(1);
        EXPECT_FALSE(strip->isHidden());
        // Tab views fill the parent below the strip.
        const QWidget* view = strip->tabPage()->tabpageController()->view();
        // QRect::bottom() is the last row inside, so one more is the first row below. In the third
        // case that is 90, which leaves a view 600 - 44 = 556 wide and 300 - 90 = 210 high.
        EXPECT_EQ(view->geometry(),
                  QRect(c.strip.x(), c.strip.bottom() + 1, 600 - static_cast<int>(c.insets.left()),
                        300 - (c.strip.bottom() + 1)));
    }
}

TEST_P(TabStripTest, tabsShareTheStripButAreAtLeast100WideAndTheStripScrolls) {
    struct Case {
        int parentWidth;
        bool addButton;
        int tabs;
        float width;
        bool scrolls;
    };
    // Tabs share the strip's width but get no less than 100. A parent of 430 less 30 for the add
    // button leaves 400: five tabs would get 80, so they take 100 each, need 500 and scroll, while
    // three get 133.333. In 768 two tabs share 738 and get 369 each.
    for (const Case& c : {Case{430, true, 5, 100.0f, true}, Case{768, true, 2, 369.0f, false},
                          Case{400, false, 3, 400.0f / 3.0f, false}, Case{430, true, 3, 133.333f, false},
                          Case{400, false, 1, 400.0f, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 tabs in %2").arg(c.tabs).arg(c.parentWidth).toStdString());
        MultiTabView* strip = makeStrip(c.parentWidth, c.addButton);
        addTabs(c.tabs);
        const QSizeF size = strip->sizeForItem(strip, 0);
        EXPECT_NEAR(size.width(), c.width, 0.001);
        EXPECT_EQ(size.height(), 30);
        EXPECT_EQ(strip->horizontalScrollBar()->maximum() > 0, c.scrolls);
        if (c.scrolls) {
            // Asks for more than the largest offset so that the strip rests at its very end; the
            // last cell must then finish flush with the viewport, whose last column is width - 1.
            strip->setContentOffset(QPointF(strip->contentSize().width(), 0));
            EXPECT_EQ(strip->cellForItem(c.tabs - 1)->geometry().right(), strip->viewport()->width() - 1);
        }
    }
}

TEST_P(TabStripTest, aNewTabIsLabelledAndShownOnlyAfterTheStripReloaded) {
    MultiTabView* strip = makeStrip(600);
    addTabs(1);
    auto* page = new ViewController;
    strip->addPage(page);
    // The page is listed with its title and position at once; just its selection is put off. With
    // no title passed, the strip calls it "New".
    const TabPagePtr added = strip->tabPages().last();
    EXPECT_EQ(added->title, "New");
    EXPECT_EQ(added->index, 1u);
    // Not yet: the selection waits for the reload.
    EXPECT_EQ(shownTitle(), "Tab 0");
    EXPECT_EQ(page->view()->parentWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->tabPage() == added; }, 2000));
    EXPECT_EQ(strip->currentPage(), page);
    EXPECT_EQ(owner->selected, QStringList({"Tab 0", "New"}));
    expectConsistent();
    EXPECT_EQ(CellAccessible::spokenText(strip->cellForItem(1)), "New");
}

// After every close the strip shows the right page and the positions are current.
TEST_P(TabStripTest, closingShowsTheRightPage) {
    // Closes the position the strip reports as shown at that moment.
    constexpr int kShownPosition = -100;
    struct Case {
        const char* name;
        int tabs;
        bool sticky;
        int shown;
        // Positions passed to deletePage one after another with no event loop turn between, so
        // each counts in the list left by the closes before it.
        QList<int> closes;
        const char* shownAfter;
        int tabsAfter;
        // Delayed selections the closes lead to.
        int selections;
    };
    // Closing the shown tab picks the one before it, or the new first if it was the first. With
    // {1, 1} on five tabs, Tab 1 goes, Tab 2 moves to position 1 and goes next, so Tabs 0, 3 and 4
    // remain. With {3, 0} on four, Tab 2 is chosen, and closing Tab 0 moves it to position 1
    // without losing the choice.
    const Case cases[] = {
        {"closing the shown third of four selects the second", 4, true, 2, {2}, "Tab 1", 3, 1},
        {"closing the first while the third shows keeps it", 4, false, 2, {0}, "Tab 2", 3, 1},
        {"closing the shown first selects the new first", 4, false, 0, {0}, "Tab 1", 3, 1},
        {"closing a later tab keeps the shown one", 4, true, 1, {3}, "Tab 1", 3, 1},
        {"closing the shown last tab selects the one before", 3, true, 2, {2}, "Tab 1", 2, 1},
        {"two closes in a row use the new positions", 5, false, 4, {1, 1}, "Tab 4", 3, 2},
        {"a sticky strip keeps its last tab", 1, true, 0, {0}, "Tab 0", 1, 0},
        {"closing the last tab empties the strip", 1, false, 0, {0}, "", 0, 0},
        {"a position past the end does nothing", 3, true, 1, {3}, "Tab 1", 3, 0},
        {"a negative position does nothing", 3, true, 1, {-1}, "Tab 1", 3, 0},
        {"a close before the delayed selection keeps the tab chosen", 4, false, 3, {3, 0}, "Tab 2", 2, 2},
        {"the old position of a closed shown tab does nothing",
         4,
         false,
         3,
         {3, kShownPosition},
         "Tab 2",
         3,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiTabView* strip = makeStrip(600, true, c.sticky);
        addTabs(c.tabs);
        strip->selectTab(c.shown);
        ASSERT_EQ(shownTitle(), QStringLiteral("Tab %1").arg(c.shown));
        const QPointer<QWidget> closedView = strip->currentPage()->view();
        // Counted after selectTab, so that the wait below measures only the selections the closes
        // lead to.
        const qsizetype selections = owner->selected.size();
        // kShownPosition is looked up at its turn in the loop, not beforehand: once position 3 of
        // four is closed and the delayed selection is still to come, currentIndex() must name none
        // of the three tabs left.
        for (int position : c.closes)
            strip->deletePage(position == kShownPosition ? strip->currentIndex() : position);
        // Cases without a selection are judged at once. The others wait for the exact number, as
        // the title may be right before the last delayed selection has come.
        if (c.selections > 0) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return owner->selected.size() == selections + c.selections; }, 2000));
        }
        EXPECT_EQ(strip->tabPages().size(), c.tabsAfter);
        EXPECT_EQ(shownTitle(), QString::fromLatin1(c.shownAfter));
        expectConsistent();
        if (c.tabsAfter == 0) {
            EXPECT_EQ(strip->currentPage(), nullptr);
            // The closed tab took its controller and view with it.
            EXPECT_TRUE(closedView.isNull());
        }
        EXPECT_EQ(owner->closed.size(), c.tabs - c.tabsAfter);
    }
}

// Positions are renumbered for tabs whose cells are off screen too, so an owner closing a tab it kept
// closes that tab.
TEST_P(TabStripTest, tabsOffScreenAreRenumberedOnClose) {
    // The strip is 400 wide and holds four tabs of 100, so at offset 0 tabs 4 to 7 are off screen
    // and cell 7 does not exist.
    MultiTabView* strip = makeStrip(430);
    addTabs(8);
    const TabPagePtr last = strip->tabPages().last();
    strip->setContentOffset(QPointF(0, 0));
    ASSERT_EQ(strip->cellForItem(7), nullptr);
    strip->deletePage(1);
    EXPECT_EQ(last->index, 6u);
    // Tab 7 is the shown tab, so closing it picks Tab 6, which stands before it at position 5 by
    // now.
    strip->deletePage(static_cast<qint64>(last->index));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return strip->tabPage() && strip->tabPage()->title == "Tab 6"; }, 2000));
    EXPECT_EQ(owner->closed, QStringList({"Tab 1", "Tab 7"}));
    expectConsistent();
}

TEST_P(TabStripTest, loadingAPositionOutsideTheStripChangesNothing) {
    MultiTabView* strip = makeStrip(600);
    addTabs(3);
    ViewController* shown = strip->currentPage();
    for (qint64 position : {qint64(3), qint64(-1), qint64(99)}) {
        strip->loadPage(position);
        strip->selectTab(position);
        EXPECT_EQ(strip->currentPage(), shown);
        EXPECT_EQ(strip->currentIndex(), 2);
    }
    // One report for each of the three tabs added; the six calls with a position outside add none.
    EXPECT_EQ(owner->selected.size(), 3);
    expectConsistent();
}

TEST_P(TabStripTest, closeButtonsAskTheOwnerAndTheStickyFirstTabHasNone) {
    MultiTabView* strip = makeStrip(600);
    addTabs(3);
    UIImageButton* first = strip->closeButtonForTab(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(first->geometry().isEmpty());
    UIImageButton* second = strip->closeButtonForTab(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isHidden());
    // The button keeps its size, set in from the tab's edge and centred on its height, clear of the title.
    EXPECT_EQ(second->size(), QSize(15, 15));
    EXPECT_GE(second->x(), 6);
    // Compares the gap above the button with the gap below. A height of 15 in 30 leaves 15 to
    // split, so the gaps are 7 and 8 and a difference of 1 must pass.
    EXPECT_LE(std::abs(second->y() - (MultiTabView::stripHeight - second->geometry().bottom() - 1)), 1);
    const auto* title = second->parentWidget()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->geometry().intersects(second->geometry()));
    EXPECT_EQ(second->accessibleName(), "Close Tab 1");
    // The tap reaches deleteTab of the owner, which closes the page through deletePage. Three
    // selections from addTabs and the delayed one after this close make the 4 awaited below.
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(owner->closeTaps, QStringList({"Tab 1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->selected.size() == 4; }, 2000));
    EXPECT_EQ(shownTitle(), "Tab 2");
    EXPECT_EQ(strip->tabPages().size(), 2);

    QTest::mouseClick(strip->addImageButton(), Qt::LeftButton);
    EXPECT_EQ(owner->newTabs, 1);
    expectConsistent();

    // Without a sticky first tab every tab can be closed by its button.
    makeStrip(600, true, false);
    addTabs(2);
    ASSERT_NE(owner->strip->closeButtonForTab(0), nullptr);
    EXPECT_FALSE(owner->strip->closeButtonForTab(0)->isHidden());
}

TEST_P(TabStripTest, tappingATabShowsItAndRedrawsBothCells) {
    MultiTabView* strip = makeStrip(600);
    addTabs(3);
    QTest::mouseClick(strip->cellForItem(0), Qt::LeftButton);
    EXPECT_EQ(shownTitle(), "Tab 0");
    EXPECT_EQ(owner->selected.last(), "Tab 0");
    EXPECT_TRUE(sameColor(background(strip->cellForItem(0)), theme_->toolbarColor()));
    EXPECT_TRUE(sameColor(labelColour(strip->cellForItem(0)), theme_->labelColor()));
    for (qint64 other : {1, 2}) {
        EXPECT_TRUE(sameColor(background(strip->cellForItem(other)), theme_->dimmedToolbarColor()));
        EXPECT_TRUE(sameColor(labelColour(strip->cellForItem(other)), theme_->toolbarColor()));
    }
    expectConsistent();
}

// A page added and shown at once (as an opened file is) is chosen again when the strip's own delayed
// selection comes: the page stays up and what is typed in it keeps the focus.
TEST_P(TabStripTest, choosingTheShownTabAgainKeepsItsPageAndTheFocusInIt) {
    MultiTabView* strip = makeStrip(600);
    addTabs(1);
    auto* page = new ViewController;
    auto* editor = new QLineEdit(page->view());
    // addPage puts its selection off and selectLastTab makes the same one at once, so the tab is
    // chosen twice; the count of 2 awaited below is this pair.
    strip->addPage(page, QStringLiteral("Opened"));
    strip->selectLastTab();
    ASSERT_EQ(shownTitle(), "Opened");
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    int hidden = 0;
    // Counts Hide events, because a page hidden and shown again would look unchanged at the end.
    // The filter returns false so that the view still handles its events, and being local it is
    // gone, and with it its registration, before TearDown destroys the view.
    struct HideCounter : QObject {
        int* count;
        explicit HideCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            *count += event->type() == QEvent::Hide ? 1 : 0;
            return false;
        }
    } counter(&hidden);
    page->view()->installEventFilter(&counter);

    // The selection the strip put off when the page was added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->selected.count(QStringLiteral("Opened")) == 2; }, 2000));

    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(page->view()->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    expectConsistent();
}

TEST_P(TabStripTest, followsTheParentsSizeAndKeepsTheShownTabDrawnSelected) {
    MultiTabView* strip = makeStrip(600);
    addTabs(2);
    owner->view()->resize(800, 500);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 770, 30));
    EXPECT_EQ(strip->addImageButton()->geometry(), QRect(770, 0, 30, 30));
    EXPECT_EQ(strip->currentPage()->view()->geometry(), QRect(0, 30, 800, 470));
    // Tab 0 is outside the parent's view at this point, yet its view is resized too, so it already
    // fits when it is next shown.
    EXPECT_EQ(strip->tabPages().first()->tabpageController()->view()->geometry(), QRect(0, 30, 800, 470));
    EXPECT_NEAR(strip->sizeForItem(strip, 0).width(), 385, 0.001);
    EXPECT_TRUE(sameColor(background(strip->cellForItem(1)), theme_->toolbarColor()));
    EXPECT_TRUE(sameColor(background(strip->cellForItem(0)), theme_->dimmedToolbarColor()));
}

TEST_P(TabStripTest, refreshTitleAndResetTabs) {
    MultiTabView* strip = makeStrip(600);
    addTabs(2);
    // The new title is set on the page alone, so the label's text must come from there and not
    // from the controller's title.
    strip->tabPage()->title = QStringLiteral("Renamed");
    strip->refreshTitle();
    EXPECT_EQ(viewWithTag<QLabel>(strip->cellForItem(1), MultiTabView::labelTag)->text(), "Renamed");
    QPointer<QWidget> shownView = strip->currentPage()->view();
    // Removes every tab, the sticky first one included, which deletePage would keep as the last.
    strip->resetTabs();
    EXPECT_TRUE(strip->tabPages().isEmpty());
    EXPECT_EQ(strip->currentPage(), nullptr);
    EXPECT_TRUE(strip->isHidden());
    // The tabs owned their controllers, and those their views.
    EXPECT_TRUE(shownView.isNull());
    strip->selectLastTab();
    EXPECT_EQ(strip->tabPage(), nullptr);
}

// A TEST_P body runs only for the parameters an instantiation supplies; here they are the idioms
// SetUp reads with GetParam.
PELLORIN_IN_BOTH_IDIOMS(TabStripTest);

} // namespace
