// The bottom toolbar of a real list screen in a phone's and a tablet's window.
#include "WindowsWindowFixture.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/ui/ToolbarLayout.h"
#include "shell/toolbar/ImageButton.h"

#include <QToolButton>

namespace {

using WindowsToolbarTest = WindowsWindowFixture;

int buttonCount(const ScreenDataPtr& screen) {
    int count = 0;
    for (quint32 bit = 0; bit < BitManager::ButtonCount; ++bit)
        count += screen->buttonBits.getBit(bit) ? 1 : 0;
    return count;
}

// The list screen of the module's table with the most toolbar buttons.
BridgeScreenDataPtr fullestScreen() {
    BridgeScreenDataPtr fullest;
    for (const QString& id : WindowsScreenFactory::screenIds()) {
        const auto screen =
            std::dynamic_pointer_cast<BridgeScreenData>(WindowsScreenFactory::GetScreen(id, nullptr));
        if (screen && !screen->bridgeMethod.isEmpty() &&
            (!fullest || buttonCount(screen) > buttonCount(fullest)))
            fullest = screen;
    }
    return fullest;
}

// Every button of the screen with the most buttons (the services' ten) stands whole inside the window,
// with a hit area of at least the minimum width; none waits behind the overflow button.
TEST_P(WindowsToolbarTest, everyButtonOfTheFullestScreenShowsInsideTheWindow) {
    const BridgeScreenDataPtr fullest = fullestScreen();
    ASSERT_NE(fullest, nullptr);
    EXPECT_GE(buttonCount(fullest), 10);
    bridge.setHandler(fullest->brigeType, fullest->bridgeMethod, [](const QJsonObject&) {
        return tableReply({"Name", "Status"}, {{"Spooler", "Running"}});
    });
    MainCollectionViewController* screen = openRoot(fullest->id);
    ASSERT_EQ(screen->title(), fullest->title);

    const QList<ImageButton*> buttons =
        window->navigationController()->toolbar()->findChildren<ImageButton*>();
    ASSERT_EQ(buttons.size(), buttonCount(fullest));
    for (ImageButton* item : buttons) {
        SCOPED_TRACE(item->imageName().toStdString());
        QToolButton* button = item->button();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, kScreenWait));
        const QRect shown(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(shown)) << shown.x() << "+" << shown.width();
        EXPECT_GE(shown.width(), 30);
        if (GetParam().width() < 768) {
            EXPECT_GE(shown.width(), int{ToolbarLayout::minimumHitWidth});
        }
    }
    QToolButton* more = window->navigationController()->toolbarOverflowButton();
    EXPECT_TRUE(!more || !more->isVisible());
    // Share and Expand, last in the row, are there for a screen reader too.
    for (const char* name : {"Share", "Expand or Collapse"})
        EXPECT_NE(waitFor(QString::fromLatin1(name), QAccessible::Button), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsToolbarTest,
                         ::testing::Values(WindowsWindowFixture::kTablet, WindowsWindowFixture::kPhone),
                         WindowsWindowFixture::idiomName);

} // namespace
