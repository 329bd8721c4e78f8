// A Visual Studio source page in the real application, against a bridge on loopback that also plays the
// PC: the code takes Tab as a character, and a screen reader hears the page's text as what has the
// keyboard before and after, never an unnamed part inside it.
#include "AppFixture.h"
#include "KeyboardWalk.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

using namespace KeyboardWalk;

class VisualStudioSourceFocusRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        saveLoopbackBridge();
        // The same loopback server stands for the PC, so the re-pointed calls reach it too.
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(QStringLiteral("Build PC")));
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    VisualStudioViewController* workspace() const {
        return qobject_cast<VisualStudioViewController*>(window->navigationController()->topViewController());
    }
};

TEST_P(VisualStudioSourceFocusRoadTest, theCodeIsHeardWithTheKeyboardBeforeAndAfterATypedTab) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    open(QStringLiteral("Build PC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait));
    press(QStringLiteral("Explorer"), QAccessible::Button);
    for (const char* step : {"C:\\", "Projects", "Pellorin.sln"})
        ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(step)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->solution; }, kWait));
    if (!workspace()->explorerVisible())
        press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Shop")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Program.cs")));
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    auto* editor = qobject_cast<QPlainTextEdit*>(source->object());
    ASSERT_NE(editor, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));

    editor->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntilOn(QStringLiteral("Source"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), source)) << heardFocused(window.get()).toStdString();
    const int before = source->text(QAccessible::Value).count(QLatin1Char('\t'));
    key(window.get(), Qt::Key_Tab);
    EXPECT_EQ(source->text(QAccessible::Value).count(QLatin1Char('\t')), before + 1);
    EXPECT_TRUE(isOn(QStringLiteral("Source"), QAccessible::EditableText))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(heardOn(window.get(), source)) << heardFocused(window.get()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, VisualStudioSourceFocusRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
