// The local file browser in the real application: a grid saved as CSV into a folder made in the save
// dialog, then the settings menu's browser finds the folder (its search ignoring case and accents),
// previews the file and deletes the folder after confirming. Pictures of its tiles and of its list.
#include "ExportRoadFixture.h"
#include "shell/web/VantelPreviewController.h"

#include <QPlainTextEdit>

namespace {

class BrowserRoadTest : public ExportRoadFixture {
protected:
    // The tile or row that says the text, once it shows.
    QAccessibleInterface* item(const QString& text) { return waitSaying(text, QAccessible::ListItem); }

    bool shows(const QString& text) const {
        return AccessibleTree::findSaying(window.get(), text, QAccessible::ListItem) != nullptr;
    }

    // Pictures of the browser as tiles and as its one-column list, then back to tiles.
    void picturesOfTilesAndList() {
        ASSERT_NE(item(kFolder), nullptr);
        screenshot(QStringLiteral("browser-tiles"));
        press(QStringLiteral("Expand or Collapse"), QAccessible::Button);
        ASSERT_NE(waitFor(QStringLiteral("Name"), QAccessible::StaticText), nullptr)
            << "the list shows its Name column";
        ASSERT_NE(item(kFolder), nullptr);
        screenshot(QStringLiteral("browser-list"));
        press(QStringLiteral("Expand or Collapse"), QAccessible::Button);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::StaticText);
            },
            kWait));
    }
};

TEST_P(BrowserRoadTest, findsPreviewsAndDeletesWhatTheExportSaved) {
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    const QString csv = saveThroughDialog(QStringLiteral("Save CSV"), QStringLiteral("Services.csv"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFileInfo(csv).isFile());
    closeSavedAlert();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("File Name"),
                                         QAccessible::EditableText);
        },
        kWait))
        << "the save dialog closes";

    openFileBrowserFromServices();
    ASSERT_FALSE(HasFatalFailure());
    picturesOfTilesAndList();
    ASSERT_FALSE(HasFatalFailure());

    // The search ignores case and accents.
    QAccessibleInterface* search = waitFor(QStringLiteral("Search"), QAccessible::EditableText);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(search, QStringLiteral("ÉXPO")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(kFolder); }, kWait));
    ASSERT_TRUE(AccessibleTree::typeInto(search, QStringLiteral("nothing")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows(kFolder); }, kWait));
    ASSERT_TRUE(AccessibleTree::typeInto(search, QString()));

    open(kFolder);
    ASSERT_TRUE(waitForTitle(kFolder)) << topTitle().toStdString();
    ASSERT_NE(item(QStringLiteral("Services.csv")), nullptr);
    screenshot(QStringLiteral("browser-folder"));
    open(QStringLiteral("Services.csv"));
    VantelPreviewController* preview = loadedPreview();
    ASSERT_NE(preview, nullptr) << topTitle().toStdString();
    auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(readFile(csv)));

    press(QStringLiteral("Back to ") + kFolder, QAccessible::Button);
    ASSERT_TRUE(waitForTitle(kFolder)) << topTitle().toStdString();
    press(QStringLiteral("Back to File Browser"), QAccessible::Button);
    ASSERT_TRUE(waitForTitle(QStringLiteral("File Browser"))) << topTitle().toStdString();

    // The folder chosen, then the toolbar's Delete, confirmed.
    QAccessibleInterface* folder = item(kFolder);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(AccessibleTree::press(folder));
    const int before = alerts.count();
    press(QStringLiteral("Delete"), QAccessible::Button);
    expectAlert(before, QStringLiteral("Delete Record?"));
    ASSERT_GT(alerts.count(), before);
    const QStringList buttons = alerts.shown()[before].buttons;
    ASSERT_TRUE(buttons.contains(QStringLiteral("Ok"))) << buttons.join(", ").toStdString();
    ASSERT_TRUE(alerts.answer(before, static_cast<int>(buttons.indexOf(QStringLiteral("Ok")))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows(kFolder); }, kWait));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(csv).path()));
    EXPECT_TRUE(QDir(documents()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, BrowserRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
