// The local open and save dialog as openers use it: through the shell's showLocalFileBrowser, pushed on
// a phone and in a popup on a tablet.
#include "FilesFixture.h"
#include "support/EventuallyAsserts.h"

#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "platform/ui/SearchBar.h"
#include "shell/popover/TrevanePopoverController.h"

namespace {

// A delegate that is neither a screen nor a data controller: it is asked to close the dialog itself.
class PlainDelegate : public QObject, public FileBrowserProtocol {
public:
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override {
        Q_UNUSED(sender);
        results.append(file);
        events.append(QStringLiteral("fileBrowseCompleted"));
    }
    void dismissPopup(QObject* dialog) override {
        dismissed.append(dialog);
        events.append(QStringLiteral("dismissPopup"));
    }

    QList<FileInfoPtr> results;
    QList<QObject*> dismissed;
    QStringList events;
};

// A data controller as delegate: the dialog goes back to (or closes the popup of) the screen it serves.
class DataDelegate : public BaseDataController, public FileBrowserProtocol {
public:
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override {
        Q_UNUSED(sender);
        results.append(file);
    }
    QList<FileInfoPtr> results;
};

using FileDialogFlowTest = FilesIdiomFixture;

// The default name shows; what the person typed travels down the folders; Save there delivers the
// typed name in the folder shown and closes every level at once.
TEST_P(FileDialogFlowTest, saveKeepsTheTypedNameDownTwoFoldersAndDeliversFromThere) {
    makeFolder(QStringLiteral("Reports/2026"));
    makeFile(QStringLiteral("Reports/old.csv"));
    OpenerScreen* opener = openWindow(GetParam());
    opener->showLocalFileBrowser(true, QStringLiteral("grid.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("Save CSV"), opener);
    FileBrowserViewController* first = shownLevel(opener);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForRows(first, 1));
    EXPECT_EQ(first->title(), QStringLiteral("Save CSV"));
    EXPECT_EQ(first->fileName()->text(), QStringLiteral("grid.csv"));
    EXPECT_TRUE(first->saveBar()->isVisible());
    EXPECT_EQ(first->fileName()->accessibleName(), QStringLiteral("File Name"));
    EXPECT_EQ(first->buttonSave()->accessibleName(), QStringLiteral("Save"));
    EXPECT_EQ(first->labelFileName()->text(), QStringLiteral("File Name"));
    for (QWidget* control : first->view()->findChildren<QWidget*>()) {
        const bool usable = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                            control->inherits("DisclosureView");
        if (usable && control->isVisible()) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        }
    }
    // The grid lies under the 90-point band and ends 5 points above the view's bottom.
    const QRect bounds = first->view()->rect();
    EXPECT_EQ(first->collectionView()->geometry(), QRect(0, 90, bounds.width(), bounds.height() - 95));
    EXPECT_FALSE(first->saveBar()->geometry().intersects(first->searchBar()->geometry()));
    EXPECT_LE(first->searchBar()->geometry().bottom(), 90);

    typeInto(first->fileName(), QStringLiteral("mine.csv"));
    tapDisclosureOf(first, QStringLiteral("Reports"));
    FileBrowserViewController* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (second = shownLevel(opener)) && second != first; }, 5000));
    ASSERT_TRUE(waitForRows(second, 2));
    EXPECT_EQ(second->title(), QStringLiteral("Reports"));
    EXPECT_EQ(second->fileName()->text(), QStringLiteral("mine.csv"));
    EXPECT_TRUE(second->saveDialog);

    typeInto(second->fileName(), QStringLiteral("deeper.csv"));
    tapDisclosureOf(second, QStringLiteral("2026"));
    FileBrowserViewController* third = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (third = shownLevel(opener)) && third != second; }, 5000));
    ASSERT_TRUE(waitForRows(third, 0));
    EXPECT_EQ(third->title(), QStringLiteral("2026"));
    EXPECT_EQ(third->fileName()->text(), QStringLiteral("deeper.csv"));

    QTest::mouseClick(third->buttonSave(), Qt::LeftButton);
    ASSERT_EQ(opener->results.size(), 1);
    const FileInfoPtr result = opener->results.first();
    const QString folder = documents + QStringLiteral("/Reports/2026");
    EXPECT_EQ(result->name, QStringLiteral("deeper.csv"));
    EXPECT_FALSE(result->isDir);
    ASSERT_NE(result->parent, nullptr);
    EXPECT_EQ(result->parent->fullName, folder);
    EXPECT_EQ(result->fullName, folder + QStringLiteral("/deeper.csv"));
    EXPECT_EQ(opener->senders.first(), third);
    if (GetParam() == Device::Idiom::Phone) {
        ASSERT_EVENTUALLY_EQ(navigation()->depth(), 1, 5000);
        EXPECT_EQ(navigation()->topViewController(), opener);
    } else {
        ASSERT_EVENTUALLY(!opener->simplepopupController, 5000);
        EXPECT_EQ(navigation()->depth(), 1);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    // Nothing was written: the opener writes the file.
    EXPECT_FALSE(QFile::exists(result->fullName));
}

// Choosing a file delivers the listed record itself, in an open and in a save dialog alike; an open
// dialog has no save bar, its grid takes the inherited area, and it is titled "Open" without a title.
TEST_P(FileDialogFlowTest, choosingAFileDeliversItsOwnRecordAndAnOpenDialogHasNoSaveBar) {
    makeFile(QStringLiteral("notes.sql"));
    OpenerScreen* opener = openWindow(GetParam());
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        opener->results.clear();
        opener->showLocalFileBrowser(save, QStringLiteral("typed.sql"), QStringLiteral("sql"), QString(),
                                     QString(), opener);
        FileBrowserViewController* level = shownLevel(opener);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(waitForRows(level, 1));
        EXPECT_EQ(level->title(), save ? QStringLiteral("Save") : QStringLiteral("Open"));
        EXPECT_EQ(level->saveBar()->isVisible(), save);
        if (!save) {
            const QRect bounds = level->view()->rect();
            const int top = level->searchBar()->height();
            EXPECT_EQ(level->collectionView()->geometry(),
                      QRect(0, top, bounds.width(), bounds.height() - top));
        }
        const FileInfoPtr listed = level->dataController->getRowData(0).value<FileInfoPtr>();
        tapDisclosureOf(level, QStringLiteral("notes.sql"));
        ASSERT_EQ(opener->results.size(), 1);
        EXPECT_EQ(opener->results.first(), listed);
        EXPECT_EQ(listed->name, QStringLiteral("notes.sql"));
        EXPECT_EQ(listed->fullName, documents + QStringLiteral("/notes.sql"));
        EXPECT_EQ(listed->parent->fullName, documents);
        EXPECT_FALSE(listed->isDir);
        ASSERT_EVENTUALLY(navigation()->depth() == 1 && !opener->simplepopupController, 5000);
    }
}

// A typed name that is empty or would name anything but one entry of the folder shown is refused with
// "Invalid File Name.": nothing is delivered and the dialog stays as it was, text included.
TEST_P(FileDialogFlowTest, badNamesAreRefusedAndTheDialogStaysOpen) {
    makeFolder(QStringLiteral("Inner"));
    OpenerScreen* opener = openWindow(GetParam());
    opener->showLocalFileBrowser(true, QStringLiteral("a.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("Save CSV"), opener);
    FileBrowserViewController* first = shownLevel(opener);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForRows(first, 1));
    tapDisclosureOf(first, QStringLiteral("Inner"));
    FileBrowserViewController* level = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (level = shownLevel(opener)) && level != first; }, 5000));
    ASSERT_TRUE(waitForRows(level, 0));

    const QString badNames[] = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../escape.csv"),
        QStringLiteral("sub/x.csv"),
        QStringLiteral("/tmp/abs.csv"),
        QStringLiteral("tab\tname.csv"),
        QStringLiteral("line\nbreak.csv"),
        QStringLiteral("line") + QChar(0x2028) + QStringLiteral("separator.csv"),
        QStringLiteral("paragraph") + QChar(0x2029) + QStringLiteral("separator.csv"),
        QStringLiteral("bell\x07.csv"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("x.csv"),
    };
    for (const QString& name : badNames) {
        SCOPED_TRACE(name.toUtf8().toPercentEncoding().toStdString());
        alerts.clear();
        level->fileName()->setText(name);
        QTest::mouseClick(level->buttonSave(), Qt::LeftButton);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Information"));
        EXPECT_EQ(alerts.shown().first().message, QStringLiteral("Invalid File Name."));
        EXPECT_TRUE(opener->results.isEmpty());
        EXPECT_EQ(shownLevel(opener), level);
        EXPECT_EQ(level->fileName()->text(), name);
    }
    // A name with spaces and dots inside is an ordinary name.
    level->fileName()->setText(QStringLiteral("my report..csv"));
    QTest::mouseClick(level->buttonSave(), Qt::LeftButton);
    ASSERT_EQ(opener->results.size(), 1);
    EXPECT_EQ(opener->results.first()->fullName, documents + QStringLiteral("/Inner/my report..csv"));
}

// A name the save could only fail on is told at once with the reason the write would give, and the dialog
// stays open with the text: a folder of that name, a link to one, a link or chain to nothing, a loop, a name
// past the system's 255 bytes. Tapping such a row of the save dialog is told alike. A link to a file is an
// ordinary name: the save goes through it.
TEST_P(FileDialogFlowTest, aNameTheSaveWouldFailOnIsToldAtOnceAndTheDialogStays) {
    makeFolder(QStringLiteral("dir.sql"));
    makeFile(QStringLiteral("real.sql"));
    // 84 three-byte letters and ".sql": 256 bytes in UTF-8, in 88 characters.
    const QString tooLong = QString(84, QChar(0x20AC)) + QStringLiteral(".sql");
    const struct {
        QString name;
        const char* target;
        const char* reason;
    } cases[] = {
        {QStringLiteral("dir.sql"), nullptr, "Is a directory"},
        {QStringLiteral("linked-dir.sql"), "dir.sql", "Is a directory"},
        {QStringLiteral("dangling.sql"), "missing.sql", "No such file or directory"},
        {QStringLiteral("chain.sql"), "dangling.sql", "No such file or directory"},
        {QStringLiteral("loop.sql"), "loop.sql", "Too many levels of symbolic links"},
        {tooLong, nullptr, "File name too long"},
    };
    for (const auto& c : cases) {
        const QString link = documents + QLatin1Char('/') + c.name;
        ASSERT_TRUE(!c.target || QFile::link(QLatin1String(c.target), link)) << c.name.toStdString();
    }
    OpenerScreen* opener = openWindow(GetParam());
    opener->showLocalFileBrowser(true, QStringLiteral("a.sql"), QStringLiteral("sql"), QString(),
                                 QStringLiteral("Save Query"), opener);
    FileBrowserViewController* level = shownLevel(opener);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(waitForRows(level, 6));
    const auto expectRefused = [&](const auto& c) {
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
        EXPECT_EQ(alerts.shown().first().message.toStdString(),
                  QStringLiteral("The file \"%1\" could not be saved: %2.")
                      .arg(c.name, QLatin1String(c.reason))
                      .toStdString());
        EXPECT_TRUE(opener->results.isEmpty());
        EXPECT_EQ(shownLevel(opener), level);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        alerts.clear();
        // Pasted: the test's key typing knows no letters beyond Latin-1.
        level->fileName()->selectAll();
        level->fileName()->insert(c.name);
        QTest::mouseClick(level->buttonSave(), Qt::LeftButton);
        expectRefused(c);
        EXPECT_EQ(level->fileName()->text(), c.name);
    }
    // The rows that are no folder, chosen by a tap instead of typed.
    for (const auto& c : cases) {
        if (!c.target || QFileInfo(documents + QLatin1Char('/') + c.name).isDir())
            continue;
        SCOPED_TRACE(c.name.toStdString() + " tapped");
        alerts.clear();
        tapDisclosureOf(level, c.name);
        expectRefused(c);
    }
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/missing.sql")));

    alerts.clear();
    ASSERT_TRUE(QFile::link(QStringLiteral("real.sql"), documents + QStringLiteral("/link.sql")));
    typeInto(level->fileName(), QStringLiteral("link.sql"));
    QTest::mouseClick(level->buttonSave(), Qt::LeftButton);
    EXPECT_TRUE(alerts.shown().isEmpty()) << messages().join(" | ").toStdString();
    ASSERT_EQ(opener->results.size(), 1);
    EXPECT_EQ(opener->results.first()->fullName, documents + QStringLiteral("/link.sql"));
}

// A delete or a new folder in a folder level reloads the folder with no row selected.
TEST_P(FileDialogFlowTest, aDeleteOrAnAddInAFolderLeavesNoRowSelected) {
    makeFolder(QStringLiteral("Exports/sub"));
    makeFile(QStringLiteral("Exports/a.csv"));
    makeFile(QStringLiteral("Exports/b.csv"));
    OpenerScreen* opener = openWindow(GetParam());
    opener->showLocalFileBrowser(false, QString(), QStringLiteral("csv"), QString(), QString(), opener);
    FileBrowserViewController* first = shownLevel(opener);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForRows(first, 1));
    tapDisclosureOf(first, QStringLiteral("Exports"));
    FileBrowserViewController* level = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (level = shownLevel(opener)) && level != first; }, 5000));
    ASSERT_TRUE(waitForRows(level, 3));

    // Selected as a person taps the tile, deleted with the toolbar's Delete.
    const qint64 row = rowNamed(level, QStringLiteral("a.csv"));
    level->collectionView()->tapItem(row);
    ASSERT_EQ(level->selectedRow, row);
    QAbstractButton* remove = toolbarButton(level, QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().message, QStringLiteral("Delete Record?"));
    ASSERT_TRUE(alerts.answer(0, 1));

    ASSERT_TRUE(waitForRows(level, 2));
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/Exports/a.csv")));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Exports/b.csv")));
    EXPECT_EQ(level->selectedRow, -1);
    EXPECT_EQ(level->collectionView()->selectedItem(), -1);
    EXPECT_EQ(level->dataController->lastClickedButton, 0u);

    // Unlike other lists, a new folder is not selected either.
    level->collectionView()->tapItem(rowNamed(level, QStringLiteral("b.csv")));
    QAbstractButton* add = toolbarButton(level, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    FenmarchController* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form = qobject_cast<FenmarchController*>(navigation()->topViewController());
            if (!form && level->popupController)
                form = qobject_cast<FenmarchController*>(level->popupController->viewController());
            return form && form->isViewLoaded() && form->view()->isVisible();
        },
        5000));
    QLineEdit* name = nullptr;
    for (QLineEdit* field : form->view()->findChildren<QLineEdit*>())
        if (field->accessibleName() == QStringLiteral("Name"))
            name = field;
    typeInto(name, QStringLiteral("fresh"));
    form->fenmarchTableView()->tapRowAtIndexPath(IndexPath{form->root()->visibleNumberOfSections() - 1, 0});
    ASSERT_TRUE(waitForRows(level, 3));
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/Exports/fresh")).isDir());
    EXPECT_EQ(level->selectedRow, -1);
    EXPECT_EQ(level->collectionView()->selectedItem(), -1);
}

// A data controller's dialog closes back to its screen before the result comes; any other delegate is
// asked to close the dialog itself, then gets the result.
TEST_P(FileDialogFlowTest, eachKindOfDelegateHasTheDialogClosedBeforeTheResult) {
    makeFolder(QStringLiteral("Inner"));
    OpenerScreen* opener = openWindow(GetParam());
    auto data = std::make_shared<DataDelegate>();
    data->setViewController(opener);
    opener->dataController = data;
    opener->showLocalFileBrowser(true, QStringLiteral("a.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("Save CSV"), data.get());
    FileBrowserViewController* first = shownLevel(opener);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForRows(first, 1));
    tapDisclosureOf(first, QStringLiteral("Inner"));
    FileBrowserViewController* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (second = shownLevel(opener)) && second != first; }, 5000));
    QTest::mouseClick(second->buttonSave(), Qt::LeftButton);
    ASSERT_EQ(data->results.size(), 1);
    EXPECT_EQ(data->results.first()->fullName, documents + QStringLiteral("/Inner/a.csv"));
    ASSERT_EVENTUALLY(navigation()->depth() == 1 && !opener->simplepopupController, 5000);

    PlainDelegate plain;
    makeFile(QStringLiteral("q.sql"));
    opener->showLocalFileBrowser(false, QString(), QStringLiteral("sql"), QString(), QString(), &plain);
    FileBrowserViewController* dialog = shownLevel(opener);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForRows(dialog, 2));
    tapDisclosureOf(dialog, QStringLiteral("q.sql"));
    EXPECT_EQ(plain.events, (QStringList{"dismissPopup", "fileBrowseCompleted"}));
    EXPECT_EQ(plain.dismissed, QList<QObject*>{dialog});
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, FileDialogFlowTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), filesIdiomName);

using FileDialogCacheTest = FilesFixture;

// Two requests with the same mode and type share one dialog, which keeps the first one's title and name
// and answers the second delegate; another type or mode makes a new dialog. A delegate that is no screen
// is asked to close the dialog before it gets the result.
TEST_F(FileDialogCacheTest, aRequestWithTheSameModeAndTypeReusesTheDialog) {
    OpenerScreen* opener = openWindow(Device::Idiom::Pad);
    PlainDelegate firstDelegate;
    PlainDelegate secondDelegate;
    opener->showLocalFileBrowser(true, QStringLiteral("first.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("First"), &firstDelegate);
    FileBrowserViewController* dialog = shownLevel(opener);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForRows(dialog, 0));
    opener->dismissPopup();

    opener->showLocalFileBrowser(true, QStringLiteral("second.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("Second"), &secondDelegate);
    ASSERT_EQ(shownLevel(opener), dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("First"));
    EXPECT_EQ(dialog->fileName()->text(), QStringLiteral("first.csv"));
    QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
    EXPECT_TRUE(firstDelegate.results.isEmpty());
    ASSERT_EQ(secondDelegate.results.size(), 1);
    EXPECT_EQ(secondDelegate.results.first()->name, QStringLiteral("first.csv"));
    EXPECT_EQ(secondDelegate.dismissed, QList<QObject*>{dialog});
    opener->dismissPopup();

    struct Case {
        const char* what;
        bool save;
        const char* type;
    };
    for (const Case& c : {Case{"other type", true, "pdf"}, Case{"other mode", false, "pdf"}}) {
        SCOPED_TRACE(c.what);
        const QPointer<BaseViewController> before = opener->fbViewcontroller;
        opener->showLocalFileBrowser(c.save, QStringLiteral("other"), QString::fromLatin1(c.type), QString(),
                                     QStringLiteral("Other"), &secondDelegate);
        FileBrowserViewController* made = shownLevel(opener);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, before.data());
        EXPECT_EQ(made->title(), QStringLiteral("Other"));
        EXPECT_EQ(made->saveBar()->isVisible(), c.save);
        opener->dismissPopup();
    }
}

// A dialog whose delegate has gone delivers nothing and closes nothing.
TEST_F(FileDialogCacheTest, aDialogWhoseDelegateHasGoneDeliversNothing) {
    OpenerScreen* opener = openWindow(Device::Idiom::Pad);
    auto gone = std::make_unique<PlainDelegate>();
    opener->showLocalFileBrowser(true, QStringLiteral("x.csv"), QStringLiteral("csv"), QString(),
                                 QStringLiteral("Save"), gone.get());
    FileBrowserViewController* dialog = shownLevel(opener);
    ASSERT_NE(dialog, nullptr);
    gone.reset();
    QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
    EXPECT_EQ(shownLevel(opener), dialog);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
