// Every control of the export road's screens has a name a screen reader can say: the share menu, the save
// dialog with its folder form and folder level, the file browser as tiles and as a list, a folder in it
// and the preview of a file.
#include "ExportRoadFixture.h"

namespace {

class ExportAccessibleNamesTest : public ExportRoadFixture {
protected:
    void expectAllNamed(const char* screen) {
        SCOPED_TRACE(screen);
        // Popups fade in and out: the window is read once nothing is still appearing or going.
        (void)QTest::qWaitFor([&] { return AccessibleTree::unnamedControls(window.get()).isEmpty(); }, 1000);
        EXPECT_TRUE(AccessibleTree::unnamedControls(window.get()).isEmpty())
            << AccessibleTree::unnamedControls(window.get()).join(", ").toStdString();
    }
};

TEST_P(ExportAccessibleNamesTest, everyControlOfTheExportAndBrowserScreensHasAName) {
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    press(QStringLiteral("Share"), QAccessible::Button);
    ASSERT_NE(waitSaying(QStringLiteral("Mail XLS"), QAccessible::ListItem), nullptr);
    expectAllNamed("export menu");
    open(QStringLiteral("Save CSV"));
    ASSERT_NE(waitFor(QStringLiteral("File Name"), QAccessible::EditableText), nullptr);
    expectAllNamed("save dialog");

    press(QStringLiteral("Add"), QAccessible::Button);
    QAccessibleInterface* name = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    expectAllNamed("folder form");
    ASSERT_TRUE(AccessibleTree::typeInto(name, kFolder));
    press(QStringLiteral("Save"), QAccessible::Button);
    expectAlert(0, QStringLiteral("Folder Created."));
    ASSERT_TRUE(alerts.answer(0, 0));
    // The form's Save is a button too: the dialog's Save is pressed only once the form has gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
        },
        kWait));
    open(kFolder);
    ASSERT_NE(waitFor(QStringLiteral("Back to Save CSV"), QAccessible::Button), nullptr);
    expectAllNamed("save dialog's folder level");
    press(QStringLiteral("Save"), QAccessible::Button);
    expectAlert(1, QStringLiteral("Successfully Saved."));
    closeSavedAlert();
    ASSERT_FALSE(HasFatalFailure());

    openFileBrowserFromServices();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitSaying(kFolder, QAccessible::ListItem), nullptr);
    expectAllNamed("browser tiles");
    press(QStringLiteral("Expand or Collapse"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("Name"), QAccessible::StaticText), nullptr);
    expectAllNamed("browser list");
    press(QStringLiteral("Expand or Collapse"), QAccessible::Button);
    open(kFolder);
    ASSERT_TRUE(waitForTitle(kFolder)) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Services.csv"), QAccessible::ListItem), nullptr);
    expectAllNamed("browser folder");
    open(QStringLiteral("Services.csv"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services.csv"))) << topTitle().toStdString();
    expectAllNamed("preview");
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ExportAccessibleNamesTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
