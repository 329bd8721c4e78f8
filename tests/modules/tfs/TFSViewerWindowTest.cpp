// The source viewer opened from a real source-control list in a phone's and a tablet's window.
#include "TFSFixture.h"
#include "modules/tfs/TFSScreenFactory.h"
#include "support/ModuleWindowFixture.h"

namespace {

// Each test runs with the whole window up, and reaches the screens through their accessible names
// and roles, as a user would.
class TFSViewerWindowTest : public ModuleWindowFixture {
protected:
    void registerModule() override { registerTFSModule(); }
};

TEST_P(TFSViewerWindowTest, aFileOpensInTheViewerWithItsSourceControlButtonsAndHomeGoesToTheFirstScreen) {
    // Both replies are in place before the list is made. The table holds a folder and a file, so
    // pressing Open has to act on the row of a.cs.
    bridge.addReply(tfsType("Server"), QStringLiteral("SourceControl"),
                    tableReply({"Item", "ServerItem", "ItemType"},
                               {{"src", "$/P/src", "Folder"}, {"a.cs", "$/P/a.cs", "File"}}));
    bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), single(true, {"class A {}"}));
    const ScreenDataPtr list =
        TFSScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), nullptr);
    // A known value, checked again once the viewer is open.
    list->toSegue = QStringLiteral("Menus1");
    MainCollectionViewController* root = openRoot(list);

    QAccessibleInterface* file = waitForItem(QStringLiteral("a.cs"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(
        AccessibleTree::press(AccessibleTree::find(file, QStringLiteral("Open"), QAccessible::Button)));
    // The title at the top becomes the file's name only when the viewer has opened, so nothing in
    // it is looked for before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("a.cs"); }, kScreenWait))
        << topTitle().toStdString();
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    // The field can be there before the downloaded text is, so its value is polled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return source->text(QAccessible::Value) == QStringLiteral("class A {}"); }, kScreenWait));
    EXPECT_NE(waitFor(QStringLiteral("Comment"), QAccessible::EditableText), nullptr);
    for (const char* name : {"Check Out", "Check In", "Undo", "Mail"})
        EXPECT_NE(waitFor(QString::fromLatin1(name), QAccessible::Button), nullptr)
            << name << " among "
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
    // The list keeps its own transition for the next folder.
    EXPECT_EQ(list->toSegue, QStringLiteral("Menus1"));

    QAccessibleInterface* home = waitFor(QStringLiteral("Home"), QAccessible::Button);
    ASSERT_NE(home, nullptr);
    // Home can be found while it is still disabled, so the press waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->state().disabled; }, kScreenWait));
    ASSERT_TRUE(AccessibleTree::press(home));
    // Compares the controller itself, so another screen with the same title would not pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->navigationController()->topViewController() == root; },
                                kScreenWait));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, TFSViewerWindowTest,
                         ::testing::Values(WindowIdioms::kTablet, WindowIdioms::kPhone),
                         WindowIdioms::idiomName);

} // namespace
