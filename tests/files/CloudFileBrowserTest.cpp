// The cloud dialog and the general cloud browser over the container folder that stands for the cloud:
// the list the synchronisation reports, the save checks, search, delete and preview.
#include "FilesFixture.h"
#include "support/EventuallyAsserts.h"

#include "files/CloudDocumentOperations.h"
#include "files/CloudFileBrowserDataController.h"
#include "files/GeneralCloudFileBrowserController.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "platform/CloudDocumentSync.h"
#include "platform/Dispatch.h"
#include "platform/ui/SearchBar.h"
#include "shell/web/VantelPreviewController.h"

#include <QMutex>
#include <QThread>

namespace {

// Warnings Qt gives when a widget or timer is touched from another thread, collected while a test runs.
QMutex threadWarningsLock;
// Guarded by threadWarningsLock, since Qt calls the message handler on whichever thread logs.
QStringList threadWarnings;
// The handler that was in place before SetUp installed the collector. The collector passes
// messages on to it and TearDown puts it back.
QtMessageHandler previousHandler = nullptr;

// Keeps a message of whatever severity if its text holds "thread" in any letter case, then passes
// it on like the rest, so the normal test output stays complete.
void collectThreadWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("thread"), Qt::CaseInsensitive)) {
        QMutexLocker locker(&threadWarningsLock);
        threadWarnings.append(message);
    }
    // The locker's scope has ended by now, so the previous handler runs without holding the lock.
    if (previousHandler)
        previousHandler(type, context, message);
}

class CloudFileBrowserTest : public FilesIdiomFixture {
protected:
    // The base fixture goes first, as the check below needs its home folder. The collector goes in
    // last, so messages from the base set-up are not counted against the test.
    void SetUp() override {
        FilesIdiomFixture::SetUp();
        container = CloudDocuments::documentsPath();
        // The tests create and delete documents in this folder. If it lay outside the fixture's
        // home, this fatal check would keep the test body from running.
        ASSERT_TRUE(container.startsWith(home.path()));
        {
            // The list is shared by all tests of the process, so what an earlier test left is
            // dropped before collecting starts again.
            QMutexLocker locker(&threadWarningsLock);
            threadWarnings.clear();
        }
        previousHandler = qInstallMessageHandler(collectThreadWarnings);
    }
    void TearDown() override {
        // Put back before the base fixture is torn down, so messages from the tear-down no longer
        // reach the collector.
        qInstallMessageHandler(previousHandler);
        FilesIdiomFixture::TearDown();
    }

    // Writes the document straight into the container folder, replacing one of the same name. The
    // content reaches the disk when the QFile is destroyed at the end of the call. A failed open
    // marks the test as failed but returns only from this helper.
    void makeDocument(const QString& name, const QByteArray& content = "a;b\n") const {
        QFile file(QDir(container).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Reads the folder itself, not the browser's list, so it shows what is really stored.
    // Subfolders such as ".conflicts" are left out, and the names come sorted.
    QStringList containerNames() const { return QDir(container).entryList(QDir::Files, QDir::Name); }
    // Returns a copy made under the lock, so the caller can read it while other threads may still
    // be logging.
    static QStringList warningsAboutThreads() {
        QMutexLocker locker(&threadWarningsLock);
        return threadWarnings;
    }

    // The general cloud browser as the first screen of the window.
    FileBrowserViewController* openGeneralBrowser(qint64 rows) {
        auto* browser = qobject_cast<FileBrowserViewController*>(
            Storyboard::main().instantiateViewControllerWithIdentifier(
                FileBrowserViewController::SceneIdentifier));
        // The callers stop on a null result, so a scene of another class and a list that never
        // reaches the expected number of rows end the test in the same way.
        if (!browser)
            return nullptr;
        // The screen is assigned before showWindow, so the browser already has it when it is
        // shown. The qualified name picks the member of the base class.
        browser->BaseViewController::screen =
            BridgeScreenFactory::GetScreen(GeneralCloudFileBrowserController::BrowserScreenId, nullptr);
        showWindow(GetParam(), browser);
        return waitForRows(browser, rows) ? browser : nullptr;
    }

    QString container;
};

// Save refuses names that are no single plain file name and names already in the container, keeping the
// dialog and the text; a tap only selects; a good name closes the dialog and is delivered without parent.
TEST_P(CloudFileBrowserTest, saveRefusesBadAndExistingNamesAndDeliversAGoodOne) {
    makeDocument(QStringLiteral("Report.csv"));
    makeDocument(QStringLiteral("notes.txt"));
    OpenerScreen* opener = openWindow(GetParam());
    opener->showCloudFileBrowser(true, QStringLiteral("chart.png"), QStringLiteral("png"), QString(),
                                 QStringLiteral("Save"), opener);
    FileBrowserViewController* dialog = shownLevel(opener);
    // When shownLevel finds nothing, the dialog is taken from the top of the opener's own cloud
    // navigation controller. Both pointers on the way there are checked, as either may be null.
    if (!dialog && opener->fbcloudNavigationController && opener->fbcloudNavigationController->navigation())
        dialog = qobject_cast<FileBrowserViewController*>(
            opener->fbcloudNavigationController->navigation()->topViewController());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForRows(dialog, 2));
    EXPECT_EQ(shownNames(dialog), (QStringList{"Report.csv", "notes.txt"}));
    EXPECT_EQ(dialog->fileName()->text(), QStringLiteral("chart.png"));

    dialog->collectionView()->tapItem(rowNamed(dialog, QStringLiteral("notes.txt")));
    EXPECT_EQ(dialog->fileName()->text(), QStringLiteral("chart.png"));
    EXPECT_TRUE(opener->results.isEmpty());

    // The first seven entries are no plain file name: empty, the two dot names, two with a slash
    // and two with a control character. The last is well formed but already in the container,
    // hence its different message.
    const struct {
        QString typed;
        const char* message;
    } refused[] = {
        {QString(), "Invalid File Name."},
        {QStringLiteral("."), "Invalid File Name."},
        {QStringLiteral(".."), "Invalid File Name."},
        {QStringLiteral("../escape.png"), "Invalid File Name."},
        {QStringLiteral("a/b.png"), "Invalid File Name."},
        {QStringLiteral("tab\there.png"), "Invalid File Name."},
        {QStringLiteral("bell\x07.png"), "Invalid File Name."},
        {QStringLiteral("Report.csv"), "File already exists."},
    };
    for (const auto& check : refused) {
        // Percent encoding keeps control characters readable in a failure report: the tab entry
        // appears as "tab%09here.png".
        SCOPED_TRACE(check.typed.toUtf8().toPercentEncoding().toStdString());
        // Cleared for each entry, so the comparison below also proves that the refusal showed
        // exactly one message.
        alerts.clear();
        // Pasted over the old text, as control characters cannot be typed.
        dialog->fileName()->setText(check.typed);
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(check.message)});
        EXPECT_EQ(dialog->fileName()->text(), check.typed);
        EXPECT_TRUE(opener->results.isEmpty());
    }

    alerts.clear();
    typeInto(dialog->fileName(), QStringLiteral("chart.png"));
    QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
    // Checked without waiting: the result is delivered during the click itself, while the closing
    // of the dialog is waited for below.
    ASSERT_EQ(opener->results.size(), 1);
    EXPECT_EQ(opener->results.first()->name, QStringLiteral("chart.png"));
    EXPECT_EQ(opener->results.first()->parent, nullptr);
    EXPECT_TRUE(messages().isEmpty());
    // On a phone the dialog was pushed, so the opener must come back to the top. Otherwise it sat
    // in a popup, which the opener must have let go.
    if (Device::isPhone())
        ASSERT_EVENTUALLY_EQ(navigation()->topViewController(), opener, 5000);
    else
        ASSERT_EVENTUALLY(!opener->simplepopupController, 5000);
    // The dialog delivers only a name, so "chart.png" must not have appeared in the container.
    EXPECT_EQ(containerNames(), (QStringList{"Report.csv", "notes.txt"}));
}

// A search finds names in any letter case; a delete under it removes the document its tile shows, under
// the overlay, then lowers the overlay and clears the selection on the main thread; the list follows the
// container, down to an empty one without a selection.
TEST_P(CloudFileBrowserTest, deleteUnderASearchRemovesTheShownDocumentAndTheListFollows) {
    // Two names hold "rep" in different letter cases and the third does not hold it, so the search
    // below must cut three rows down to two.
    makeDocument(QStringLiteral("Report.csv"));
    makeDocument(QStringLiteral("WEEKLY REPORT.pdf"));
    makeDocument(QStringLiteral("Agenda.txt"));
    FileBrowserViewController* browser = openGeneralBrowser(3);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->title(), QStringLiteral("File Browser [iCloud]"));
    EXPECT_EQ(unnamedControls(browser->view()), QStringList());

    browser->searchBar()->field()->setText(QStringLiteral("rep"));
    ASSERT_TRUE(waitForRows(browser, 2));
    EXPECT_EQ(shownNames(browser), (QStringList{"Report.csv", "WEEKLY REPORT.pdf"}));
    // Each tile carries its own document's record, whatever its place in the whole list.
    for (qint64 i = 0; i < 2; ++i) {
        const GMGridDataPtr tile = browser->dataController->getGMGridData(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Data.value<CloudDocumentMetadata>().fileName, tile->Menu);
    }

    const qint64 weekly = rowNamed(browser, QStringLiteral("WEEKLY REPORT.pdf"));
    browser->collectionView()->tapItem(weekly);
    QTest::mouseClick(toolbarButton(browser, QStringLiteral("Delete")), Qt::LeftButton);
    ASSERT_EQ(messages(), QStringList{"Delete Record?"});
    // Answers the first alert with choice 1, the one that goes through with the delete.
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(waitForRows(browser, 1));
    // The list can shrink before the overlay is lowered, so the counter is waited for separately
    // before the overlay and the selection are checked.
    ASSERT_EVENTUALLY_EQ(browser->hudCount, 0u, 5000);
    // The overlay was made for the delete and is down again.
    ASSERT_NE(browser->HUD(), nullptr);
    ASSERT_EVENTUALLY(!browser->HUD()->isVisible(), 5000);
    // Had the delete taken another document than the tapped tile's, the folder would show it here,
    // whatever the filtered list says.
    EXPECT_EQ(containerNames(), (QStringList{"Agenda.txt", "Report.csv"}));
    EXPECT_EQ(shownNames(browser), QStringList{"Report.csv"});
    EXPECT_EQ(browser->selectedRow, -1);

    browser->searchBar()->field()->clear();
    ASSERT_TRUE(waitForRows(browser, 2));
    for (const QString& name : {QStringLiteral("Report.csv"), QStringLiteral("Agenda.txt")}) {
        browser->collectionView()->tapItem(rowNamed(browser, name));
        QTest::mouseClick(toolbarButton(browser, QStringLiteral("Delete")), Qt::LeftButton);
        // Alerts are not cleared in this test, so the newest is always the last one: the first
        // delete left one, so this answers index 1 in the first round and index 2 in the second.
        ASSERT_TRUE(alerts.answer(alerts.count() - 1, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(browser, name) < 0; }, 5000));
        // The next delete starts only after the overlay of this one is down.
        ASSERT_EVENTUALLY_EQ(browser->hudCount, 0u, 5000);
    }
    ASSERT_TRUE(waitForRows(browser, 0));
    EXPECT_EQ(browser->selectedRow, -1);
    EXPECT_TRUE(containerNames().isEmpty());
    // One confirmation for each of the three deletes, so no failure was shown in between.
    EXPECT_EQ(alerts.count(), 3);
    EXPECT_TRUE(warningsAboutThreads().isEmpty()) << warningsAboutThreads().join("\n").toStdString();
}

// A tap under a search previews the document its tile shows, once fetched; a document in conflict is not
// shown and "Operation Failed" says why.
TEST_P(CloudFileBrowserTest, aTapPreviewsTheShownDocumentAndAConflictedOneIsRefused) {
    makeDocument(QStringLiteral("alpha.txt"), "first");
    makeDocument(QStringLiteral("beta.txt"), "second");
    makeDocument(QStringLiteral("gamma.txt"), "third");
    // Opening a file for writing creates no folders, so this one has to exist first.
    ASSERT_TRUE(QDir(container).mkpath(QStringLiteral(".conflicts")));
    QFile conflict(CloudDocumentSync::conflictVersionPath(QStringLiteral("gamma.txt")));
    ASSERT_TRUE(conflict.open(QIODevice::WriteOnly));
    conflict.write("another device's third");
    // Closed so that the content is on disk before the browser reads the container.
    conflict.close();

    // Three rows, not four: the conflict version is not listed as a document of its own.
    FileBrowserViewController* browser = openGeneralBrowser(3);
    ASSERT_NE(browser, nullptr);
    browser->searchBar()->field()->setText(QStringLiteral("BET"));
    ASSERT_TRUE(waitForRows(browser, 1));
    tapDisclosureOf(browser, QStringLiteral("beta.txt"));
    VantelPreviewController* preview = nullptr;
    // The preview appears only after the fetch, so the top controller is polled. The cast gives
    // null until a preview is there, and the assignment inside the lambda keeps the pointer for
    // the check below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = qobject_cast<VantelPreviewController*>(navigation()->topViewController())); },
        5000));
    EXPECT_EQ(preview->url.toLocalFile(), QDir(container).filePath(QStringLiteral("beta.txt")));
    navigation()->popViewControllerAnimated(false);
    ASSERT_EVENTUALLY_EQ(navigation()->topViewController(), browser, 5000);

    browser->searchBar()->field()->setText(QStringLiteral("gamma"));
    ASSERT_TRUE(waitForRows(browser, 1));
    alerts.clear();
    tapDisclosureOf(browser, QStringLiteral("gamma.txt"));
    ASSERT_EVENTUALLY_EQ(messages(), QStringList{"Operation Failed"}, 5000);
    ASSERT_EVENTUALLY_EQ(browser->hudCount, 0u, 5000);
    // With the overlay down the operation is over, so a browser still on top means no preview was
    // pushed.
    EXPECT_EQ(navigation()->topViewController(), browser);
}

// The application's own operations on the container answer on the main thread, whichever thread asked
// (the delete is asked from the pool), and show what failed.
TEST_P(CloudFileBrowserTest, theDocumentOperationsAnswerOnTheMainThreadAndShowFailures) {
    makeDocument(QStringLiteral("kept.txt"));
    makeDocument(QStringLiteral("gone.txt"));
    // What one callback reported, set in a single assignment. Deletes fill in the error and
    // fetches the availability; the other field keeps an empty value.
    struct Answer {
        bool done = false;
        bool onMainThread = false;
        ErrorInfo error;
        bool available = false;
    };
    // Called inside the callbacks, so it tells the thread of the answer and not that of the
    // request.
    const auto onMain = [] { return QThread::currentThread() == QCoreApplication::instance()->thread(); };

    Answer deleted;
    Dispatch::dispatchBackground([&] {
        CloudDocumentOperations::deleteDocument(QStringLiteral("gone.txt"), [&](const ErrorInfo& error) {
            deleted = {true, onMain(), error, false};
        });
    });
    // qWaitFor keeps processing events, which lets an answer posted to the main thread run while
    // the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.done; }, 5000));
    EXPECT_TRUE(deleted.onMainThread);
    EXPECT_TRUE(deleted.error.isNull());
    EXPECT_EQ(containerNames(), QStringList{"kept.txt"});
    EXPECT_TRUE(messages().isEmpty());

    // The same name again: the first delete removed the document, so this one has to fail.
    Answer missing;
    Dispatch::dispatchBackground([&] {
        CloudDocumentOperations::deleteDocument(QStringLiteral("gone.txt"), [&](const ErrorInfo& error) {
            missing = {true, onMain(), error, false};
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.done; }, 5000));
    EXPECT_TRUE(missing.onMainThread);
    EXPECT_FALSE(missing.error.isNull());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(missing.error.description)) << messages().first().toStdString();

    // The last name leads out of the container and must be refused, although a "kept.txt" exists
    // inside it.
    const struct {
        QString name;
        bool available;
    } fetches[] = {{QStringLiteral("kept.txt"), true},
                   {QStringLiteral("gone.txt"), false},
                   {QStringLiteral("../kept.txt"), false}};
    for (const auto& fetch : fetches) {
        SCOPED_TRACE(fetch.name.toStdString());
        alerts.clear();
        Answer fetched;
        // Asked directly from the test's own thread, unlike the deletes above.
        CloudDocumentOperations::retrieveDocuemnt(fetch.name, [&](bool available) {
            fetched = {true, onMain(), {}, available};
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.done; }, 5000));
        EXPECT_TRUE(fetched.onMainThread);
        EXPECT_EQ(fetched.available, fetch.available);
        // A failed fetch shows one message and a good one shows none. The alerts are cleared for
        // each name, so the counts do not add up.
        EXPECT_EQ(messages().size(), fetch.available ? 0 : 1);
    }
}

// Runs each test of the suite once as a phone and once as a tablet; GetParam() hands the idiom to
// the window helpers.
INSTANTIATE_TEST_SUITE_P(BothIdioms, CloudFileBrowserTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), filesIdiomName);

} // namespace
