// The general browser of the documents, opened from the bridges list's settings menu: listing, search,
// preview, new folder and delete, at its first level and below.
#include "FilesFixture.h"
#include "support/EventuallyAsserts.h"

#include "core/store/Bridge.h"
#include "files/LocalFileBroswerDataController.h"
#include "forms/bridges/BridgeScreenClasses.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/detail/DirectoryDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "platform/ui/SearchBar.h"
#include "shell/controls/TilesButtonView.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/rows/RowViewContoller.h"
#include "shell/web/VantelPreviewController.h"

#include <QLineEdit>
#include <algorithm>

namespace {

class LocalFileBrowserTest : public FilesIdiomFixture {
protected:
    void SetUp() override {
        FilesIdiomFixture::SetUp();
        registerBridgeScreenClasses();
    }

    // The bridges list as the first screen, with a saved bridge selected; then the browser through the
    // settings menu's "FIle Browser", waited for until it shows that many rows.
    MainCollectionViewController* openBrowser(qint64 rows) {
        BridgePtr saved = Bridge::Add();
        saved->setServer(QStringLiteral("bridge.example.com"));
        saved->setUserid(QStringLiteral("admin"));
        EXPECT_TRUE(saved->Save());
        bridges = new MainCollectionViewController;
        showWindow(GetParam(), bridges);
        if (!waitForRows(bridges, 1))
            return nullptr;
        bridges->collectionView()->tapItem(0);

        bridges->dataController->settings(nullptr);
        VerticalMenuViewController* menu = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                menu = bridges->popupController ? qobject_cast<VerticalMenuViewController*>(
                                                      bridges->popupController->viewController())
                                                : nullptr;
                return menu != nullptr;
            },
            5000);
        if (!menu)
            return nullptr;
        for (const MenuItemPtr& item : menu->menuItems()) {
            if (item->text == QStringLiteral("FIle Browser"))
                item->menuItemHandler(item);
        }
        // As a chosen item does, the menu closes: until then it keeps the screen behind it.
        bridges->dismissPopup();
        auto* browser = qobject_cast<MainCollectionViewController*>(navigation()->topViewController());
        if (!browser || browser == bridges || !waitForRows(browser, rows))
            return nullptr;
        return browser;
    }

    static void search(MainCollectionViewController* grid, const QString& text) {
        grid->searchBar()->field()->setText(text);
    }

    static qint64 unfilteredIndex(MainCollectionViewController* grid, const QString& name) {
        const QVariantList& rows = grid->dataController->rows;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).value<FileInfoPtr>()->name == name)
                return i;
        return -1;
    }

    MainCollectionViewController* bridges = nullptr;
};

// The browser lists the documents although the bridges list's link holds a bridge; a folder opens as a
// plain browsing level of the same kind, without a save bar.
TEST_P(LocalFileBrowserTest, theSettingsMenuOpensTheDocumentsAndFoldersOpenBelowIt) {
    makeFolder(QStringLiteral("Exports/2026"));
    makeFile(QStringLiteral("Exports/grid.csv"));
    makeFile(QStringLiteral("query.sql"));
    MainCollectionViewController* browser = openBrowser(2);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(qobject_cast<FileBrowserViewController*>(browser), nullptr);
    EXPECT_TRUE(browser->parentLink()->data.canConvert<BridgePtr>());
    EXPECT_EQ(browser->title(), QStringLiteral("File Browser"));
    EXPECT_EQ(shownNames(browser), (QStringList{"Exports", "query.sql"}));
    EXPECT_EQ(browser->getGMGridData(rowNamed(browser, QStringLiteral("Exports")))->Image, "adbuiltin");
    EXPECT_EQ(browser->getGMGridData(rowNamed(browser, QStringLiteral("query.sql")))->Image, "workitems");
    EXPECT_EQ(unnamedControls(browser->view()), QStringList());

    tapDisclosureOf(browser, QStringLiteral("Exports"));
    auto* level = qobject_cast<FileBrowserViewController*>(navigation()->topViewController());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForRows(level, 2));
    EXPECT_EQ(level->title(), QStringLiteral("Exports"));
    EXPECT_FALSE(level->saveDialog);
    EXPECT_FALSE(level->saveBar()->isVisible());
    EXPECT_EQ(level->screen()->id, LocalFileBroswerDataController::BrowserScreenId);
    EXPECT_NE(qobject_cast<LocalFileBroswerDataController*>(level->dataController.get()), nullptr);
    EXPECT_EQ(shownNames(level), (QStringList{"2026", "grid.csv"}));
    EXPECT_EQ(level->rowViewContoller()->tilesButtons, 1);
    EXPECT_EQ(unnamedControls(level->view()), QStringList());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
}

// The search keeps the names that hold the text whatever the case and accents, from the listing held:
// a file made on disk meanwhile shows only after a refresh.
TEST_P(LocalFileBrowserTest, searchIgnoresCaseAndAccentsAndReadsNoDisk) {
    for (const char* name : {"Résumé.txt", "report.CSV", "Other.txt", "naïve notes.md"})
        makeFile(QString::fromUtf8(name));
    makeFolder(QStringLiteral("REPORTS"));
    MainCollectionViewController* browser = openBrowser(5);
    ASSERT_NE(browser, nullptr);

    struct Case {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"RESUME", {"Résumé.txt"}},    {"résumé", {"Résumé.txt"}}, {"report", {"REPORTS", "report.CSV"}},
        {"NAÏVE", {"naïve notes.md"}}, {".csv", {"report.CSV"}},   {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        search(browser, QString::fromUtf8(c.text));
        EXPECT_EQ(shownNames(browser), c.expected);
        EXPECT_EQ(browser->collectionView()->numberOfItems(), c.expected.size());
    }

    search(browser, QStringLiteral("report"));
    makeFile(QStringLiteral("report-new.csv"));
    QTest::keyClicks(browser->searchBar()->field(), QStringLiteral("."));
    EXPECT_EQ(shownNames(browser), (QStringList{"report.CSV"}));
    search(browser, QString());
    EXPECT_EQ(browser->collectionView()->numberOfItems(), 5);

    QAbstractButton* refresh = toolbarButton(browser, QStringLiteral("Refresh"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitForRows(browser, 6));
}

// While a search narrows the tiles, a tile's preview, folder and delete act on the entry it shows, not on
// the one at the same place of the whole listing.
TEST_P(LocalFileBrowserTest, underASearchEachTileActsOnTheEntryItShows) {
    for (const char* name : {"aaa.txt", "bbb.txt", "ccc.txt", "ddd.txt", "Résumé.txt", "report.txt"})
        makeFile(QString::fromUtf8(name));
    makeFolder(QStringLiteral("Alpha"));
    makeFolder(QStringLiteral("Beta"));
    makeFile(QStringLiteral("REPORTS/inner.txt"), "inside");
    MainCollectionViewController* browser = openBrowser(9);
    ASSERT_NE(browser, nullptr);
    // A known order, in which every match stands elsewhere than among the search's first rows.
    QVariantList& rows = browser->dataController->rows;
    std::sort(rows.begin(), rows.end(), [](const QVariant& a, const QVariant& b) {
        return a.value<FileInfoPtr>()->name < b.value<FileInfoPtr>()->name;
    });
    browser->refreshGrid();
    search(browser, QStringLiteral("re"));
    ASSERT_EQ(shownNames(browser), (QStringList{"REPORTS", "Résumé.txt", "report.txt"}));
    for (const QString& name : shownNames(browser)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(rowNamed(browser, name), unfilteredIndex(browser, name));
    }

    // A file opens in the preview.
    tapDisclosureOf(browser, QStringLiteral("Résumé.txt"));
    auto* preview = qobject_cast<VantelPreviewController*>(navigation()->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->url.toLocalFile(), documents + QStringLiteral("/Résumé.txt"));
    navigation()->popViewControllerAnimated(false);
    ASSERT_EVENTUALLY_EQ(navigation()->topViewController(), browser, 5000);

    // A folder opens as the next level.
    tapDisclosureOf(browser, QStringLiteral("REPORTS"));
    auto* level = qobject_cast<FileBrowserViewController*>(navigation()->topViewController());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForRows(level, 1));
    EXPECT_EQ(level->title(), QStringLiteral("REPORTS"));
    navigation()->popViewControllerAnimated(false);
    ASSERT_EVENTUALLY_EQ(navigation()->topViewController(), browser, 5000);

    // The tile's own delete button, shown by a swipe to the left.
    const qint64 shown = rowNamed(browser, QStringLiteral("report.txt"));
    browser->collectionView()->swipeItem(shown, CollectionViewDataSource::Swipe::Left);
    QCoreApplication::processEvents();
    TilesButtonView* tileDelete = nullptr;
    for (TilesButtonView* button :
         browser->collectionView()->cellForItem(shown)->findChildren<TilesButtonView*>())
        if (button->accessibleName() == QStringLiteral("Delete") && button->isVisible())
            tileDelete = button;
    ASSERT_NE(tileDelete, nullptr);
    QTest::mouseClick(tileDelete, Qt::LeftButton);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().message, QStringLiteral("Delete Record?"));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(waitForRows(browser, 2));
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/report.txt")));
    EXPECT_EQ(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 8);
    EXPECT_EQ(shownNames(browser), (QStringList{"REPORTS", "Résumé.txt"}));
    EXPECT_EQ(browser->selectedRow, -1);

    // A folder goes with everything in it.
    browser->collectionView()->tapItem(rowNamed(browser, QStringLiteral("REPORTS")));
    QAbstractButton* remove = toolbarButton(browser, QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(alerts.answer(1, 1));
    ASSERT_TRUE(waitForRows(browser, 1));
    EXPECT_FALSE(QFileInfo::exists(documents + QStringLiteral("/REPORTS")));
    EXPECT_EQ(shownNames(browser), QStringList{"Résumé.txt"});
    EXPECT_EQ(alerts.count(), 2);
}

// Add opens the folder-name form: a good name makes the folder and reloads the list; an existing name
// says only "Folder already exists."; a name that is empty or not one entry says "Invalid Directory."
// and makes nothing. The form stays open after each refusal.
TEST_P(LocalFileBrowserTest, addMakesAFolderThroughTheFolderForm) {
    MainCollectionViewController* browser = openBrowser(0);
    ASSERT_NE(browser, nullptr);
    QAbstractButton* add = toolbarButton(browser, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    DirectoryDetailViewController* form = shownForm(browser);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Create Folder"));
    typeInto(nameField(form), QStringLiteral("Drafts"));
    const QPointer<DirectoryDetailViewController> closing(form);
    tapSave(form);
    EXPECT_EQ(messages(), QStringList{"Folder Created."});
    ASSERT_EVENTUALLY(closing.isNull() || !closing->view()->isVisible(), 5000);
    ASSERT_TRUE(waitForRows(browser, 1));
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/Drafts")).isDir());

    alerts.clear();
    QTest::mouseClick(toolbarButton(browser, QStringLiteral("Add")), Qt::LeftButton);
    form = shownForm(browser);
    ASSERT_NE(form, nullptr);
    typeInto(nameField(form), QStringLiteral("Drafts"));
    tapSave(form);
    EXPECT_EQ(messages(), QStringList{"Folder already exists."});

    const QString badNames[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../outside"),
        QStringLiteral("a/b"),
        QStringLiteral("tab\there"),
        QStringLiteral("esc\x1b"),
    };
    for (const QString& name : badNames) {
        SCOPED_TRACE(name.toUtf8().toPercentEncoding().toStdString());
        alerts.clear();
        // Pasted over the old text, as control characters cannot be typed.
        QLineEdit* field = nameField(form);
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        field->del();
        field->insert(name);
        tapSave(form);
        EXPECT_EQ(messages(), QStringList{"Invalid Directory."});
        EXPECT_EQ(shownForm(browser), form);
    }
    EXPECT_EQ(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Drafts"});
    EXPECT_FALSE(QFileInfo::exists(documents + QStringLiteral("/../outside")));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, LocalFileBrowserTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), filesIdiomName);

} // namespace
