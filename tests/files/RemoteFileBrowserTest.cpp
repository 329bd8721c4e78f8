// The remote dialog over the bridge machine's folders, after a log-on, as the modules open it: every
// call's whole body as the bridge receives it, and what each reply does to the dialog.
#include "RemoteFixture.h"
#include "support/EventuallyAsserts.h"

namespace {

using RemoteFileBrowserTest = RemoteFixture;

// Drives, a drive, a folder; a new folder, a file and a folder renamed, a folder deleted, a file chosen.
TEST_P(RemoteFileBrowserTest, browsesCreatesRenamesDeletesAndChoosesWithTheBodiesTheBridgeExpects) {
    OpenerScreen* opener = openWindow(GetParam());
    opener->showFileBrowser(false, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
                            QStringLiteral("Open Solution"), opener);
    FileBrowserViewController* drives = shownLevel(opener);
    ASSERT_NE(drives, nullptr);
    ASSERT_TRUE(waitForListing(drives, 2));
    EXPECT_EQ(drives->title(), QStringLiteral("Open Solution"));
    EXPECT_FALSE(drives->saveBar()->isVisible());
    EXPECT_EQ(unnamedControls(drives->view()), QStringList());
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 1)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1, "Tables": [],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "", "*.sln"]})"));

    tapDisclosureOf(drives, QStringLiteral("C:\\"));
    FileBrowserViewController* drive = nextLevel(opener, drives);
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(waitForListing(drive, 3));
    EXPECT_EQ(drive->title(), QStringLiteral("C:\\"));
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 2)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1, "Tables": [],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\", "*.sln"]})"));

    tapDisclosureOf(drive, QStringLiteral("Projects"));
    FileBrowserViewController* projects = nextLevel(opener, drive);
    ASSERT_NE(projects, nullptr);
    ASSERT_TRUE(waitForListing(projects, 3));
    EXPECT_EQ(projects->title(), QStringLiteral("Projects"));
    EXPECT_EQ(projects->type, QStringLiteral("ROOT"));
    EXPECT_EQ(projects->defaultFileName, QStringLiteral("*.sln"));
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 3)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1, "Tables": [],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects", "*.sln"]})"));

    // A new folder in the folder shown; the reply's first row is said, and the level lists again.
    alerts.clear();
    QAbstractButton* add = toolbarButton(projects, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    DirectoryDetailViewController* form = shownForm(projects);
    ASSERT_NE(form, nullptr) << messages().join(" | ").toStdString();
    EXPECT_EQ(form->title(), QStringLiteral("Create Folder"));
    typeInto(nameField(form), QStringLiteral("Builds"));
    tapSave(form);
    EXPECT_EQ(canonical(waitForCall("CreateDirectory")), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "CreateDirectory",
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects", "Builds"]})"));
    ASSERT_EVENTUALLY_EQ(messages(), QStringList{"Directory created."}, 5000);
    // Listed again as a fresh request for the table it showed.
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 4)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1,
        "Tables": [{"Name": "Contents", "Page": 1, "PageSize": -1, "Filters": [], "Sorts": []}],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects", "*.sln"]})"));
    ASSERT_TRUE(waitForListing(projects, 3));

    // Renames: a file carries "Yes", a folder the empty text; the form opens with the row's name.
    const struct {
        const char* row;
        const char* typed;
        const char* body;
    } renames[] = {
        {"Notes.txt", "Readme.txt", R"({"Type": "Brenlow.Service.FileManager", "Method": "Rename",
            "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects\\Notes.txt", "Readme.txt", "Yes"]})"},
        {"src", "source", R"({"Type": "Brenlow.Service.FileManager", "Method": "Rename",
            "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects\\src", "source", ""]})"},
    };
    qsizetype renamed = 0;
    for (const auto& rename : renames) {
        SCOPED_TRACE(rename.row);
        alerts.clear();
        ASSERT_GE(rowNamed(projects, QString::fromUtf8(rename.row)), 0);
        projects->collectionView()->tapItem(rowNamed(projects, QString::fromUtf8(rename.row)));
        QTest::mouseClick(toolbarButton(projects, QStringLiteral("Edit")), Qt::LeftButton);
        form = shownForm(projects);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Rename Item"));
        EXPECT_EQ(nameField(form)->text(), QString::fromUtf8(rename.row));
        typeInto(nameField(form), QString::fromUtf8(rename.typed));
        tapSave(form);
        EXPECT_EQ(canonical(waitForCall("Rename", ++renamed)), canonical(rename.body));
        ASSERT_EVENTUALLY_EQ(messages(), QStringList{"Item renamed."}, 5000);
        ASSERT_EVENTUALLY(navigation()->topViewController() != form && !projects->popupController, 5000);
        waitForCall("GetDirectoryCotents", 4 + renamed);
        ASSERT_TRUE(waitForListing(projects, 3));
    }

    // Delete asks with the row's name; a reply without rows is a plain success, and the level lists again.
    alerts.clear();
    const qsizetype listings = bodiesOf("GetDirectoryCotents").size();
    projects->collectionView()->tapItem(rowNamed(projects, QStringLiteral("src")));
    QTest::mouseClick(toolbarButton(projects, QStringLiteral("Delete")), Qt::LeftButton);
    ASSERT_EQ(messages(), QStringList{"Delete src?"});
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(canonical(waitForCall("Delete")), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "Delete",
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects\\src", ""]})"));
    ASSERT_EVENTUALLY_EQ(messages(), (QStringList{"Delete src?", "Operation Completed Successfully."}), 5000);
    waitForCall("GetDirectoryCotents", listings + 1);
    ASSERT_TRUE(waitForListing(projects, 3));
    EXPECT_EQ(projects->selectedRow, -1);

    // A file is the result: its name and server path, no parent; the dialog waits for its delegate.
    tapDisclosureOf(projects, QStringLiteral("Pellorin.sln"));
    ASSERT_EQ(opener->results.size(), 1);
    const FileInfoPtr chosen = opener->results.first();
    EXPECT_EQ(chosen->name, QStringLiteral("Pellorin.sln"));
    EXPECT_EQ(chosen->fullName, QStringLiteral("C:\\Projects\\Pellorin.sln"));
    EXPECT_EQ(chosen->parent, nullptr);
    EXPECT_FALSE(chosen->isDir);
    EXPECT_EQ(opener->senders.first(), projects);
    EXPECT_EQ(shownLevel(opener), projects);
}

// The save dialog: on the first level (the drives) add and Save answer "No Drive selected."; an empty name
// "Invalid File Name."; the typed name travels down while the pattern stays what every listing sends;
// Save below a drive delivers the typed name with that folder as parent and leaves the dialog open.
TEST_P(RemoteFileBrowserTest, saveChecksTheLevelAndTheNameAndDeliversInTheFolderShown) {
    OpenerScreen* opener = openWindow(GetParam());
    opener->showFileBrowser(true, QStringLiteral("*.dll"), QStringLiteral("DLL"), QString(),
                            QStringLiteral("Add Reference"), opener);
    FileBrowserViewController* drives = shownLevel(opener);
    ASSERT_NE(drives, nullptr);
    ASSERT_TRUE(waitForListing(drives, 2));
    EXPECT_TRUE(drives->saveBar()->isVisible());
    EXPECT_EQ(drives->fileName()->text(), QStringLiteral("*.dll"));
    for (QWidget* item : drives->toolbarItems()) {
        QList<QAbstractButton*> buttons = item->findChildren<QAbstractButton*>();
        if (auto* itself = qobject_cast<QAbstractButton*>(item))
            buttons.append(itself);
        for (QAbstractButton* button : buttons)
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->metaObject()->className();
    }

    const struct {
        const char* typed;
        const char* button;
        const char* message;
    } firstLevel[] = {
        {"App.dll", "Save", "No Drive selected."},
        {"", "Save", "Invalid File Name."},
        {"App.dll", "Add", "No Drive selected."},
    };
    for (const auto& check : firstLevel) {
        SCOPED_TRACE(std::string(check.button) + " with \"" + check.typed + "\"");
        alerts.clear();
        typeInto(drives->fileName(), QString::fromUtf8(check.typed));
        if (QString::fromUtf8(check.button) == QStringLiteral("Save"))
            QTest::mouseClick(drives->buttonSave(), Qt::LeftButton);
        else
            QTest::mouseClick(toolbarButton(drives, QString::fromUtf8(check.button)), Qt::LeftButton);
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(check.message)});
    }
    EXPECT_TRUE(opener->results.isEmpty());
    EXPECT_EQ(bodiesOf(QStringLiteral("CreateDirectory")).size(), 0);

    typeInto(drives->fileName(), QStringLiteral("Tools.dll"));
    tapDisclosureOf(drives, QStringLiteral("C:\\"));
    FileBrowserViewController* drive = nextLevel(opener, drives);
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(waitForListing(drive, 3));
    EXPECT_EQ(drive->fileName()->text(), QStringLiteral("Tools.dll"));
    EXPECT_EQ(drive->defaultFileName, QStringLiteral("*.dll"));
    EXPECT_TRUE(drive->saveDialog);
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 2)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1, "Tables": [],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\", "*.dll"]})"));

    // An empty name in the folder form and in the rename form is refused there and sends nothing.
    const struct {
        const char* button;
        const char* message;
    } emptyNames[] = {{"Add", "Invalid Directory."}, {"Edit", "Invalid Name."}};
    drive->collectionView()->tapItem(rowNamed(drive, QStringLiteral("boot.ini")));
    for (const auto& check : emptyNames) {
        SCOPED_TRACE(check.button);
        alerts.clear();
        QTest::mouseClick(toolbarButton(drive, QString::fromUtf8(check.button)), Qt::LeftButton);
        DirectoryDetailViewController* form = shownForm(drive);
        ASSERT_NE(form, nullptr);
        typeInto(nameField(form), QString());
        tapSave(form);
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(check.message)});
        EXPECT_EQ(shownForm(drive), form);
        if (Device::isPhone())
            navigation()->popViewControllerAnimated(false);
        else
            drive->dismissPopup();
        ASSERT_EVENTUALLY(navigation()->topViewController() != form && !drive->popupController, 5000);
    }
    EXPECT_EQ(bodiesOf(QStringLiteral("CreateDirectory")).size() + bodiesOf(QStringLiteral("Rename")).size(),
              0);

    QTest::mouseClick(drive->buttonSave(), Qt::LeftButton);
    ASSERT_EQ(opener->results.size(), 1);
    const FileInfoPtr target = opener->results.first();
    EXPECT_EQ(target->name, QStringLiteral("Tools.dll"));
    EXPECT_TRUE(target->fullName.isEmpty());
    ASSERT_NE(target->parent, nullptr);
    EXPECT_EQ(target->parent->name, QStringLiteral("C:\\"));
    EXPECT_EQ(target->parent->fullName, QStringLiteral("C:\\"));
    EXPECT_EQ(opener->senders.first(), drive);
    EXPECT_EQ(shownLevel(opener), drive);
}

// While a search narrows a level, a tap and a delete act on the entry the tile shows, not on the row
// at that place in the whole listing; a delete the bridge refuses leaves the list as it was.
TEST_P(RemoteFileBrowserTest, underASearchTapAndDeleteActOnTheShownEntryAndARefusedDeleteKeepsTheList) {
    OpenerScreen* opener = openWindow(GetParam());
    opener->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Access"),
                            QStringLiteral("C:\\Projects"), QStringLiteral("Open"), opener);
    FileBrowserViewController* level = shownLevel(opener);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForListing(level, 3));
    EXPECT_EQ(canonical(waitForCall("GetDirectoryCotents", 1)), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "GetDirectoryCotents", "PageSize": -1, "Tables": [],
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects", "*.*"]})"));

    // "Notes" is only in the third row of the listing.
    level->searchBar()->field()->setText(QStringLiteral("notes"));
    ASSERT_TRUE(waitForRows(level, 1));
    EXPECT_EQ(shownNames(level), QStringList{"Notes.txt"});

    bridge.setHandler(RemoteFileBrowserDataController::FileManagerType, QStringLiteral("Delete"),
                      [](const QJsonObject&) {
                          return QJsonObject{{"Success", false}, {"Message", "Access is denied."}};
                      });
    level->collectionView()->tapItem(0);
    QTest::mouseClick(toolbarButton(level, QStringLiteral("Delete")), Qt::LeftButton);
    ASSERT_EQ(messages(), QStringList{"Delete Notes.txt?"});
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(canonical(waitForCall("Delete")), canonical(R"({
        "Type": "Brenlow.Service.FileManager", "Method": "Delete",
        "Parameters": ["5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6", "C:\\Projects\\Notes.txt", "Yes"]})"));
    ASSERT_EVENTUALLY(messages().contains(QStringLiteral("Access is denied.")), 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return level->hudCount == 0; }, 5000));
    // Only the refresh asked for here lists again: the refused delete did not.
    QTest::mouseClick(toolbarButton(level, QStringLiteral("Refresh")), Qt::LeftButton);
    waitForCall("GetDirectoryCotents", 2);
    ASSERT_TRUE(waitForListing(level, 1));
    EXPECT_EQ(bodiesOf(QStringLiteral("GetDirectoryCotents")).size(), 2);
    EXPECT_FALSE(messages().contains(QStringLiteral("Operation Completed Successfully.")));

    tapDisclosureOf(level, QStringLiteral("Notes.txt"));
    ASSERT_EQ(opener->results.size(), 1);
    EXPECT_EQ(opener->results.first()->fullName, QStringLiteral("C:\\Projects\\Notes.txt"));

    // Home asks the delegate to close the whole dialog, with no further result.
    QAbstractButton* home = toolbarButton(level, QStringLiteral("Home"));
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(home, Qt::LeftButton);
    if (!Device::isPhone())
        ASSERT_EVENTUALLY(!opener->simplepopupController, 5000);
    EXPECT_EQ(opener->results.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, RemoteFileBrowserTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), filesIdiomName);

} // namespace
