/*
 * Checks the toolbar from a set of bits to the action a tap sends. Bits go in with setButtonBits,
 * and createButtons, ShowToolBar or showTopBar then makes the buttons for them. A press calls the
 * delegate's slot named after the action, where ActionRecorder notes the name and the button's
 * tag. The rows table holds the expected result for each button, and its order is also the
 * expected order on the bar. The later tests put the bar in a real window of phone or tablet width
 * to check fitting, overflow, keyboard focus and the focus ring; those about the keyboard need
 * that window active first.
 */
#include "shell/toolbar/ToolBar.h"
#include "ShellTestSupport.h"
#include "framework/data/BaseDataController.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ToolbarLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTag.h"
#include "shell/theme/Colors.h"
#include "shell/theme/Theme.h"
#include "shell/toolbar/ImageButton.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Answers every toolbar action and remembers which one came, with the button's tag.
class ActionRecorder : public QObject {
    Q_OBJECT
public:
    // Calls in the order they came. Tests clear the list before a press, so that a size of 1 means
    // this press sent exactly one action.
    QList<QPair<QString, int>> calls;

public slots:
// Makes a slot that notes its own name: a tap on the add button appends "add" with tag 1. The name
// is both the slot that is called and the text that is compared, so the two cannot drift apart.
#define RECORD(name)                                                                                         \
    void name(QObject* button) {                                                                             \
        calls.append({QStringLiteral(#name), viewTag(qobject_cast<QWidget*>(button))});                      \
    }
    // Each action in the rows table needs a slot of that name here. Without one the tap would be
    // noted nowhere and the check for one call would fail.
    RECORD(add)
    RECORD(edit)
    RECORD(remove)
    RECORD(refresh)
    RECORD(next)
    RECORD(search)
    RECORD(query)
    RECORD(script)
    RECORD(mail)
    RECORD(home)
    RECORD(dependent)
    RECORD(reference)
    RECORD(start)
    RECORD(stop)
    RECORD(history)
    RECORD(note) RECORD(unlock) RECORD(undo) RECORD(checkin) RECORD(checkout) RECORD(pause) RECORD(restart)
        RECORD(suspend) RECORD(help) RECORD(size) RECORD(calendar) RECORD(detail) RECORD(settings)
            RECORD(addeditdelete) RECORD(save) RECORD(open) RECORD(video) RECORD(quickstart)
                RECORD(expandcollapse) RECORD(sort) RECORD(columns) RECORD(order) RECORD(chart) RECORD(share)
                    RECORD(filter) RECORD(apply) RECORD(sendicloud) RECORD(database)
#undef RECORD
};

// What one button must look like and send. Image and action names can differ, as with "delete" and
// remove or "tick" and apply.
struct Row {
    // Printed when a check fails; the position itself is the index in the array.
    int order;
    // The bit that asks for this button. It is unique in the table, unlike the tag.
    quint32 bit;
    const char* image;
    const char* action;
    // Equals the bit except for filter (bit 41, tag 39) and mail (bit 9, tag 40), which share
    // their tags with chart and share. A tag therefore does not identify a button; the action name
    // does.
    int tag;
    // What the base data controller leaves in lastClickedButton. It need not be the tag: filter
    // has tag 39 but records 41.
    int recorded; // -1: the base data controller has no such action
};

// The toolbar table, in the order the buttons appear.
const Row rows[] = {
    {1, 12, "home", "home", 12, 12},
    {2, 4, "refresh", "refresh", 4, -1},
    {3, 30, "addeditdelete", "addeditdelete", 30, 30},
    {4, 1, "add", "add", 1, 1},
    {5, 2, "edit", "edit", 2, 2},
    {6, 3, "delete", "remove", 3, 3},
    {7, 32, "open", "open", 32, 32},
    {8, 31, "save", "save", 31, 31},
    {9, 6, "next", "next", 6, -1},
    {10, 7, "search", "search", 7, 7},
    {11, 41, "filter", "filter", 39, 41},
    {12, 36, "sort", "sort", 36, 36},
    {13, 5, "query", "query", 5, -1},
    {14, 8, "script", "script", 8, 8},
    {15, 10, "dependency", "dependent", 10, 10},
    {16, 11, "reference", "reference", 11, 11},
    {17, 13, "size", "size", 13, 13},
    {18, 39, "chart", "chart", 39, 39},
    {19, 14, "start", "start", 14, 14},
    {20, 15, "stop", "stop", 15, 15},
    {21, 17, "history", "history", 17, 17},
    {22, 16, "note", "note", 16, 16},
    {23, 18, "unlock", "unlock", 18, 18},
    {24, 19, "undo", "undo", 19, 19},
    {25, 20, "checkin", "checkin", 20, -1},
    {26, 21, "checkout", "checkout", 21, 21},
    {27, 22, "pause", "pause", 22, 22},
    {28, 23, "restart", "restart", 23, 23},
    {29, 24, "suspend", "suspend", 24, 24},
    {30, 25, "help", "help", 25, 25},
    {31, 26, "calendar", "calendar", 26, 26},
    {32, 27, "detail", "detail", 27, 27},
    {33, 28, "settings", "settings", 28, 28},
    {34, 9, "mail", "mail", 40, 40},
    {35, 40, "share", "share", 40, 40},
    {36, 34, "quickstart", "quickstart", 34, 34},
    {37, 33, "video", "video", 33, 33},
    {38, 35, "expandcollapse", "expandcollapse", 35, 35},
    {39, 37, "columnselect", "columns", 37, 37},
    {40, 38, "order", "order", 38, 38},
    {41, 42, "tick", "apply", 42, 42},
    {42, 43, "sendicloud", "sendicloud", 43, 43},
    {43, 44, "databaset", "database", 44, 44},
};

// Starts from an empty set. The order of the arguments has no effect, since the buttons come out
// in the order of the table.
BitManager bitsOf(std::initializer_list<quint32> bits) {
    BitManager set(BitManager::ButtonCount);
    for (quint32 bit : bits)
        set.setBit(bit);
    return set;
}

// Drops the spacers and keeps the order, so with all table bits set, button i belongs to rows[i].
QList<ImageButton*> buttonsIn(const QList<QWidget*>& items) {
    QList<ImageButton*> buttons;
    for (QWidget* item : items) {
        if (auto* button = qobject_cast<ImageButton*>(item))
            buttons.append(button);
    }
    return buttons;
}

using ToolBarTest = ThemedFixture;

// A navigation filling a shown window of that size, as the main window holds it.
struct NavigationWindow {
    // Adding the navigation to the layout makes it a child of the window, which then deletes it.
    // Without margins the bar gets the full window width, which the tests at 390 points count on.
    explicit NavigationWindow(QSize size) : navigation(new NavigationController) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigation);
        window.resize(size);
        window.show();
    }
    // Waits until the window is active with a new empty screen at the root, which it returns; null when
    // the window never became active.
    ViewController* activeRootScreen() {
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        // A widget has keyboard focus only in an active window, so the keyboard tests have to get
        // past this wait before they set focus.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        auto* screen = new ViewController;
        navigation->setRootViewController(screen);
        return screen;
    }
    QWidget window;
    NavigationController* navigation;
};

TEST_F(ToolBarTest, everyRowOfTheTableMakesItsButtonAndSendsItsAction) {
    useTheme(QStringLiteral("Blue"), QStringLiteral("Blue"));
    // Keeps the two tables the same length, so a button added to the toolbar fails here until it
    // has a row above.
    ASSERT_EQ(size_t(ToolBar::buttonDefinitions().size()), std::size(rows));
    ActionRecorder recorder;
    BaseDataController controller;
    ToolBar toolbar(&recorder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.image);
        // The previous round ended with the base data controller as delegate, so the recorder is
        // put back first.
        toolbar.setDelegate(&recorder);
        toolbar.setButtonBits(bitsOf({row.bit}));
        QList<QWidget*> items = toolbar.createButtons();
        // One bit gives one item: spacers stand between buttons, and a single button needs none.
        ASSERT_EQ(items.size(), 1);
        auto* button = qobject_cast<ImageButton*>(items.first());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->imageName(), row.image);
        EXPECT_EQ(viewTag(button), row.tag);
        // The tag is on the inner tool button too, the widget that is actually clicked.
        EXPECT_EQ(viewTag(button->button()), row.tag);
        EXPECT_FALSE(button->button()->icon().isNull());
        recorder.calls.clear();
        QTest::mouseClick(button->button(), Qt::LeftButton);
        ASSERT_EQ(recorder.calls.size(), 1);
        EXPECT_EQ(recorder.calls.first().first, row.action);
        EXPECT_EQ(recorder.calls.first().second, row.tag);
        // The buttons were put in no bar, so the test deletes those from both createButtons calls
        // itself.
        delete button;

        // Through the base data controller: the recorded number, or an ignored tap.
        toolbar.setDelegate(&controller);
        // No row records 999, so finding it unchanged after the tap proves that the controller
        // ignored the action.
        controller.lastClickedButton = 999;
        button = qobject_cast<ImageButton*>(toolbar.createButtons().first());
        QTest::mouseClick(button->button(), Qt::LeftButton);
        EXPECT_EQ(controller.lastClickedButton, row.recorded < 0 ? 999u : quint64(row.recorded));
        delete button;
    }
}

TEST_F(ToolBarTest, allButtonsComeInTheTablesOrderWithSpacersBetween) {
    BitManager all(BitManager::ButtonCount);
    for (const Row& row : rows)
        all.setBit(row.bit);
    // Bits 0 and 29 have no row in the table. They are set to show that they add neither a button
    // nor a spacer.
    all.setBit(0);
    all.setBit(29);
    ToolBar toolbar(nullptr);
    toolbar.setButtonBits(all);
    const QList<QWidget*> items = toolbar.createButtons();
    // The 43 buttons have 42 spacers between them, 85 items in all.
    ASSERT_EQ(items.size(), qsizetype(2 * std::size(rows) - 1));
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Odd places are spacers and even ones are buttons, so item 4 is rows[2], addeditdelete.
        if (i % 2 == 1) {
            EXPECT_EQ(items[i]->objectName(), "fixedSpace");
            EXPECT_EQ(items[i]->maximumWidth(), 10);
        } else {
            auto* button = qobject_cast<ImageButton*>(items[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->imageName(), rows[i / 2].image) << "position " << rows[i / 2].order;
        }
    }
    // The items were never put on a bar, so they are deleted here.
    qDeleteAll(items);
}

TEST_F(ToolBarTest, bottomToolbarShowsHomeRefreshAddEditDeleteThenAFlexibleSpace) {
    NavigationController navigation;
    auto* screen = new ViewController;
    navigation.setRootViewController(screen);
    ToolBar toolbar(nullptr);
    toolbar.setButtonBits(bitsOf({1, 2, 3, 4, 12}));
    toolbar.ShowToolBar(screen);
    EXPECT_FALSE(navigation.isToolbarHidden());
    const QList<QWidget*> items = screen->toolbarItems();
    // Five buttons, four spacers between them and the flexible space at the end make ten.
    ASSERT_EQ(items.size(), 10);
    QStringList names;
    for (ImageButton* button : buttonsIn(items))
        names.append(button->imageName());
    EXPECT_EQ(names, QStringList({"home", "refresh", "add", "edit", "delete"}));
    EXPECT_EQ(items.last()->objectName(), "flexibleSpace");
    EXPECT_EQ(items.last()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The buttons stand in the navigation's toolbar.
    EXPECT_EQ(navigation.toolbar()->layout()->count(), 10);

    // Showing an empty set must hide the bar again, even though the same screen had buttons a
    // moment ago.
    toolbar.setButtonBits(BitManager(BitManager::ButtonCount));
    toolbar.ShowToolBar(screen);
    EXPECT_TRUE(navigation.isToolbarHidden());
}

TEST_F(ToolBarTest, topBarButtonsStandInTheNavigationBarAndKnowIt) {
    NavigationController navigation;
    auto* screen = new ViewController;
    navigation.setRootViewController(screen);
    ToolBar toolbar(nullptr);
    toolbar.setButtonBits(bitsOf({7, 28}));
    toolbar.showTopBar(screen);
    QWidget* right = screen->rightBarButtonItem();
    ASSERT_TRUE(right);
    // The right item is one widget that holds the buttons, so they are searched for among its
    // children.
    const QList<ImageButton*> buttons = right->findChildren<ImageButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (ImageButton* button : buttons)
        EXPECT_TRUE(button->topbar());
    EXPECT_EQ(navigation.navigationBar()->rightItem(), right);
}

TEST_F(ToolBarTest, iconsAreTintedInTheButtonTitleColour) {
    const auto theme = useTheme(QStringLiteral("White"), QStringLiteral("Red"));
    ToolBar toolbar(nullptr);
    // getHomeButton hands over a button with no bar to hold it, so the unique_ptr deletes it.
    std::unique_ptr<ImageButton> button(toolbar.getHomeButton());
    const QImage icon = button->button()->icon().pixmap(QSize(24, 24)).toImage();
    // Guards against an icon with no opaque pixel, for which the loop would compare nothing and
    // still pass.
    bool inked = false;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            // Half-transparent pixels at the edges of the shape may lose colour precision, so full
            // opacity is required before comparing.
            if (pixel.alpha() == 255) {
                inked = true;
                EXPECT_TRUE(sameColor(pixel, Colors::ThemeRed()));
            }
        }
    }
    EXPECT_TRUE(inked);
}

// At a phone's width the whole table of buttons does not fit: those on the bar stand inside the window
// with hit areas of the minimum width, the rest go behind the overflow button, whose menu names each by
// its action and sends the same action with the same button as a tap would.
TEST_F(ToolBarTest, buttonsThatDoNotFitAPhoneGoBehindANamedOverflowButtonThatSendsTheirActions) {
    NavigationWindow shown(QSize(390, 700));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
    QWidget& window = shown.window;
    NavigationController* navigation = shown.navigation;
    auto* screen = new ViewController;
    navigation->setRootViewController(screen);
    ActionRecorder recorder;
    ToolBar toolbar(&recorder);
    BitManager all(BitManager::ButtonCount);
    for (const Row& row : rows)
        all.setBit(row.bit);
    toolbar.setButtonBits(all);
    toolbar.ShowToolBar(screen);
    QToolButton* more = navigation->toolbarOverflowButton();
    ASSERT_NE(more, nullptr);
    // The overflow button appears once the bar has been laid out, and until then the visibility of
    // the other buttons is not settled.
    QTRY_VERIFY(more->isVisible());
    EXPECT_EQ(more->accessibleName(), QStringLiteral("More"));

    const QList<ImageButton*> buttons = buttonsIn(screen->toolbarItems());
    // The screen still lists all 43 buttons. Those that do not fit are hidden, not removed, so the
    // indexes keep matching the table.
    ASSERT_EQ(buttons.size(), qsizetype(std::size(rows)));
    QList<const Row*> hidden;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(rows[i].image);
        if (!buttons[i]->isVisible()) {
            hidden.append(&rows[i]);
            continue;
        }
        // The shown ones lead: none follows a hidden one.
        EXPECT_TRUE(hidden.isEmpty());
        QToolButton* button = buttons[i]->button();
        // The button's position is relative to its parent, so it is mapped to the window before
        // the two are compared.
        const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window.rect().contains(shown)) << shown.x() << "+" << shown.width();
        EXPECT_GE(shown.width(), int{ToolbarLayout::minimumHitWidth});
    }
    ASSERT_FALSE(hidden.isEmpty());
    const QList<QAction*> entries = more->menu()->actions();
    // The menu has one entry for each hidden button, in the same order, so entry e belongs to
    // hidden[e].
    ASSERT_EQ(entries.size(), hidden.size());
    for (qsizetype e = 0; e < entries.size(); ++e) {
        SCOPED_TRACE(hidden[e]->image);
        // The caption is looked up by bit because tags repeat: 39 is both filter and chart.
        EXPECT_EQ(entries[e]->text(), ToolBar::buttonCaption(hidden[e]->bit));
        recorder.calls.clear();
        entries[e]->trigger();
        ASSERT_EQ(recorder.calls.size(), 1);
        EXPECT_EQ(recorder.calls.first().first, hidden[e]->action);
        // The tag comes from the button handed to the slot, so this shows that the entry passes
        // the hidden button and not itself.
        EXPECT_EQ(recorder.calls.first().second, hidden[e]->tag);
    }
}

// The keyboard presses toolbar buttons as a tap does: Enter or Space on a shown one, and on a phone the
// overflow button's menu opens with Enter and its entries are chosen with the arrows.
TEST_F(ToolBarTest, enterAndSpacePressToolbarButtonsAndTheOverflowMenu) {
    NavigationWindow shown(QSize(390, 700));
    ViewController* screen = shown.activeRootScreen();
    ASSERT_NE(screen, nullptr);
    ActionRecorder recorder;
    ToolBar toolbar(&recorder);
    BitManager all(BitManager::ButtonCount);
    for (const Row& row : rows)
        all.setBit(row.bit);
    toolbar.setButtonBits(all);
    toolbar.ShowToolBar(screen);
    QToolButton* more = shown.navigation->toolbarOverflowButton();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return more->isVisible(); }, 5000));
    const QList<ImageButton*> buttons = buttonsIn(screen->toolbarItems());
    ASSERT_TRUE(buttons.first()->isVisible());

    // Each round clears the calls and sets the focus again, so both keys are tested from the same
    // start.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        recorder.calls.clear();
        buttons.first()->button()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(buttons.first()->button(), key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls.size() == 1; }, 5000)) << key;
        EXPECT_EQ(recorder.calls.first().first, rows[0].action);
    }

    // The first hidden button is the first entry: Down to it in the open menu, Enter presses it.
    qsizetype firstHidden = 0;
    // The loop needs a hidden button to stop at. The visible overflow button, awaited above, means
    // that there is one.
    while (buttons[firstHidden]->isVisible())
        ++firstHidden;
    recorder.calls.clear();
    bool menuShown = false;
    // Connected before the menu opens. The signal comes just before the menu is shown, so the keys
    // are put off with a zero timer until the event loop runs again. Sent after the keyClick
    // below, they could come too late, as an open menu may hold that call until it closes.
    QObject::connect(more->menu(), &QMenu::aboutToShow, more->menu(), [&] {
        menuShown = true;
        QTimer::singleShot(0, more->menu(), [&] {
            QTest::keyClick(more->menu(), Qt::Key_Down);
            QTest::keyClick(more->menu(), Qt::Key_Return);
        });
    });
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.calls.size() == 1; }, 5000));
    // Shows that the action came by way of the menu and not straight from the overflow button.
    EXPECT_TRUE(menuShown);
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls.first().first, rows[firstHidden].action);
}

// The arrows on the bottom toolbar move from button to button, round from the last shown one (the
// overflow button on a phone) to the first, and never leave the bar for the screen above it.
TEST_F(ToolBarTest, arrowsMoveAlongTheToolbarAndStayInIt) {
    for (const QSize size : {QSize(390, 700), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        NavigationWindow shown(size);
        ViewController* screen = shown.activeRootScreen();
        ASSERT_NE(screen, nullptr);
        // A button outside the bar gives the arrow keys somewhere to escape to; without it,
        // staying in the bar would prove little.
        auto* above = new QToolButton(screen->view());
        above->setText(QStringLiteral("Above"));
        above->show();
        ActionRecorder recorder;
        ToolBar toolbar(&recorder);
        // On a phone every button: the most of them go behind the overflow button.
        BitManager bits = bitsOf({12, 4, 1, 2, 3, 7});
        if (size.width() < 768)
            for (const Row& row : rows)
                bits.setBit(row.bit);
        toolbar.setButtonBits(bits);
        toolbar.ShowToolBar(screen);
        // The places the focus can stop at, from left to right: the visible buttons, then the
        // overflow button if it is shown.
        QList<QWidget*> stops;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The list is built anew at each poll, because buttons may still be shown or
                // hidden while the bar is being laid out.
                stops.clear();
                for (ImageButton* button : buttonsIn(screen->toolbarItems()))
                    if (button->isVisible())
                        stops.append(button->button());
                QToolButton* more = shown.navigation->toolbarOverflowButton();
                const bool overflowing = more && more->isVisible();
                if (overflowing)
                    stops.append(more);
                // Three stops are the least with which the first, the last and the one before the
                // last are all different. On the phone the overflow button must be there as well.
                return stops.size() >= 3 && (overflowing || size.width() >= 768);
            },
            5000));
        if (size.width() < 768) {
            ASSERT_EQ(stops.last(), shown.navigation->toolbarOverflowButton());
        }

        stops.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked;
        // Right and Down both go forward, so they take turns. With stops A, B and C the walk is B,
        // C, A: as many presses as stops end where they began.
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Right);
            walked.append(QApplication::focusWidget());
        }
        EXPECT_EQ(walked, stops.mid(1) + stops.first(1));
        // The focus is back on the first stop, so Left has to go round to the last, and Up then
        // steps back by one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), stops.last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), stops.at(stops.size() - 2));
        // Moving the focus must not press the buttons it passes.
        EXPECT_TRUE(recorder.calls.isEmpty());
    }
}

// A toolbar button that Tab reaches shows a ring in the button title colour along its edge: the
// highlight colour of other rings hardly shows on the coloured bar.
TEST_F(ToolBarTest, aButtonTheKeyboardReachesShowsARingInTheButtonTitleColour) {
    NavigationWindow shown(QSize(1024, 768));
    ViewController* screen = shown.activeRootScreen();
    ASSERT_NE(screen, nullptr);
    ActionRecorder recorder;
    ToolBar toolbar(&recorder);
    toolbar.setButtonBits(bitsOf({12, 4}));
    toolbar.ShowToolBar(screen);
    QToolButton* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ImageButton*> buttons = buttonsIn(screen->toolbarItems());
            button = buttons.isEmpty() ? nullptr : buttons.first()->button();
            return button && button->isVisible();
        },
        5000));
    const QColor ring = Theme::current()->buttonTitleColor();
    // How many pixels of the button's top and bottom edges are drawn in the ring's colour.
    const auto ringedEdge = [&] {
        // Counts four rows, two near the top and two near the bottom, leaving out the outermost
        // row on each side.
        const QImage image = button->grab().toImage();
        int ringed = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y : {1, 2, image.height() - 3, image.height() - 2})
                if (sameColor(image.pixelColor(x, y), ring))
                    ++ringed;
        return ringed;
    };
    // The icon is drawn in the same colour and may already put pixels in these rows, so the count
    // without focus is the baseline.
    const int before = ringedEdge();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    // A full line along one edge adds about one button width, so the gain has to come from more
    // than one line: a button 30 wide must gain more than 30 of at most 120 pixels.
    EXPECT_GT(ringedEdge(), before + button->width());
}

// The fullest list set of the screens (ten buttons) fits a phone by closing the gaps, each button's hit
// area at least the minimum width; a tablet shows the same buttons at their own size with the gaps.
TEST_F(ToolBarTest, tenButtonsCloseUpOnAPhoneAndKeepTheirGapsOnATablet) {
    for (const QSize size : {QSize(390, 700), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        NavigationWindow shown(size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
        QWidget& window = shown.window;
        NavigationController* navigation = shown.navigation;
        auto* screen = new ViewController;
        navigation->setRootViewController(screen);
        ToolBar toolbar(nullptr);
        // Ten buttons of 30 points with nine gaps of 10 come to 300 + 90 = 390 points, the whole
        // width of the phone, which leaves nothing for margins.
        toolbar.setButtonBits(bitsOf({4, 7, 12, 27, 35, 40, 14, 15, 22, 23}));
        toolbar.ShowToolBar(screen);
        const QList<ImageButton*> buttons = buttonsIn(screen->toolbarItems());
        ASSERT_EQ(buttons.size(), 10);
        QTRY_VERIFY(buttons.last()->button()->isVisible());
        // The overflow button may not exist at all or may just be hidden; either is right when
        // everything fits.
        EXPECT_FALSE(navigation->toolbarOverflowButton() && navigation->toolbarOverflowButton()->isVisible());
        const bool phone = size.width() < 768;
        for (ImageButton* item : buttons) {
            QToolButton* button = item->button();
            const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(shown)) << item->imageName().toStdString();
            if (phone)
                EXPECT_GE(shown.width(), int{ToolbarLayout::minimumHitWidth});
            else
                EXPECT_EQ(shown.width(), 30);
        }
        // Gaps of 10 points between 30-point buttons, closed up on the phone.
        const int pitch = buttons[1]->x() - buttons[0]->x();
        if (phone)
            EXPECT_LT(pitch, 40);
        else
            EXPECT_EQ(pitch, 40);
    }
}

TEST_F(ToolBarTest, aDelegateThatIsGoneIgnoresTheTap) {
    auto* recorder = new ActionRecorder;
    ToolBar toolbar(recorder);
    std::unique_ptr<ImageButton> button(toolbar.getAddButton());
    // The delegate goes after the button was made, so the button cannot rely on the delegate it
    // had at the start. The click must find it gone and send nothing.
    delete recorder;
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The toolbar notices that its delegate was deleted and returns null, not a dangling pointer.
    EXPECT_EQ(toolbar.delegate(), nullptr);
}

} // namespace

#include "ToolBarTest.moc"
