// Clicks now put the keyboard on the grid cell or form row clicked: what was typed into Search stays,
// and once a key is pressed there the user sees where the keyboard is.
#include "AppFixture.h"
#include "platform/ui/SearchBar.h"

#include <QApplication>
#include <QLineEdit>

namespace {

class ClickFocusRoadTest : public AppFixture {
protected:
    void prepare() override {
        saveMachine();
        BridgePtr other = Bridge::Add();
        other->setServer(QStringLiteral("10.0.0.9"));
        other->setPort(9);
        other->setUserid(QStringLiteral("admin"));
        other->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(other->Save());
    }

    SearchBar* searchBar() const { return window->findChild<SearchBar*>(); }
};

TEST_P(ClickFocusRoadTest, aClickOnATileAfterASearchKeepsTheTextAndPutsTheKeyboardOnTheTile) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    SearchBar* bar = searchBar();
    ASSERT_NE(bar, nullptr);
    bar->field()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10.0"));
    ASSERT_EQ(bar->field()->text(), QStringLiteral("10.0"));

    QAccessibleInterface* tile = waitSaying(QStringLiteral("10.0.0.9"), QAccessible::ListItem);
    ASSERT_NE(tile, nullptr);
    auto* cell = qobject_cast<QWidget*>(tile->object());
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == cell; }, kWait))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(bar->field()->text(), QStringLiteral("10.0"));
    EXPECT_TRUE(cell->isVisible());

    // The click shows no ring; the first key pressed on the tile does, so the user sees where it is.
    const QImage clicked = cell->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), cell);
    EXPECT_NE(cell->grab().toImage(), clicked);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ClickFocusRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
