/*
 * Follows a save from the chosen menu row to the file on disk and the alert that ends it. In the
 * fixture tests choose() opens the save dialog, saveAs() answers it with a path, the export runs
 * in the pool under an overlay, and the test waits for the alert and then for settled() before it
 * looks at the file. A save that fails has to end in an error alert, with the target missing or
 * just as it was. The plain tests at the end call the workbook writer and the name and width
 * helpers directly, at their limits.
 */
#include "ExportFixture.h"
#include "ReportSourceDouble.h"
#include "reports/xls/XlsWorkbook.h"
#include "shell/web/VantelPreviewController.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray kOle2Signature = QByteArray::fromHex("D0CF11E0A1B11AE1");

class ExportSaveTest : public ExportFixture {
protected:
    void SetUp() override {
        // The base fixture comes first. The tests build their paths in the folder, so without a
        // valid one they stop here.
        ExportFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text fails for a missing file too.
    QString readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Counts the alerts whose message contains the text, so a longer message that includes it
    // counts as well.
    int countSaying(const QString& message) const {
        int count = 0;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            count += shown.message.contains(message) ? 1 : 0;
        return count;
    }

    // Each test gets a folder of its own, deleted with its contents when the fixture goes.
    QTemporaryDir folder;
};

TEST_F(ExportSaveTest, savesTheCsvUnderTheOverlayThenOpenPreviewsItAndCloseLeavesTheGrid) {
    open(Device::Idiom::Pad);
    ReportController* report = choose(0);
    const QString path = folder.filePath(QStringLiteral("Services.csv"));
    saveAs(report, path);
    // The overlay is up on the screen on top while the pool works.
    EXPECT_EQ(report->hudViewController.data(), grid);

    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    const RecordingAlertPresenter::Shown& saved = alerts.shown().first();
    EXPECT_EQ(saved.title, "Information");
    EXPECT_EQ(saved.message, "Successfully Saved.");
    EXPECT_EQ(saved.buttons, (QStringList{"Close", "Open"}));
    EXPECT_EQ(saved.tag, 1000);
    EXPECT_EQ(report->lastSelectedFileName, path);
    EXPECT_EQ(readAll(path), "Name,Size,Note\nService 0,0,note 0\nService 1,10,note 1\nService 2,20,note 2\n"
                             "Service 3,30,note 3\nService 4,40,note 4\n");

    // The first number picks the alert, the second its button: 0, 0 is "Close" on the first alert,
    // and 1, 1 below is "Open" on the second.
    ASSERT_TRUE(alerts.answer(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->navigationController()->topViewController(), grid);

    // Saved again and opened this time.
    saveAs(report, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    ASSERT_TRUE(alerts.answer(1, 1));
    auto* preview =
        qobject_cast<VantelPreviewController*>(window->navigationController()->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->url, QUrl::fromLocalFile(path));
}

TEST_F(ExportSaveTest, onAPhoneTheOverlayShowsOnTheMenuThatStaysUnderTheDialog) {
    open(Device::Idiom::Phone);
    ReportController* report = choose(0);
    // Taken while the dialog is still on top: the stack is grid, menu, dialog, so index 1 is the
    // menu.
    ViewController* list = window->navigationController()->viewControllers().value(1);
    saveAs(report, folder.filePath(QStringLiteral("Services.csv")));
    EXPECT_EQ(window->navigationController()->topViewController(), list);
    // The dialog is already gone when the overlay goes up, so the overlay lands on the menu and
    // not on a screen about to leave.
    EXPECT_EQ(report->hudViewController.data(), list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().message, "Successfully Saved.");
}

// Answered from a folder level, the dialog goes with all its levels, back to the menu.
TEST_F(ExportSaveTest, onAPhoneASaveFromAFolderLevelClosesEveryLevelOfTheDialog) {
    open(Device::Idiom::Phone);
    ReportController* report = choose(0);
    NavigationController* navigation = window->navigationController();
    ViewController* list = navigation->viewControllers().value(1);
    ASSERT_NE(qobject_cast<ListSelectViewController*>(list), nullptr);
    for (int level = 0; level < 2; ++level)
        navigation->pushViewController(new SaveDialogDouble, false);
    // Grid, menu and the first dialog make three; the two pushed above play the opened folder
    // levels and bring it to five.
    ASSERT_EQ(navigation->viewControllers().size(), 5);
    saveAs(report, folder.filePath(QStringLiteral("Services.csv")));
    // Checked right after the answer and before the wait, so the levels have to go at once and not
    // when the export ends.
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{grid, list}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
}

TEST_F(ExportSaveTest, aFileThatCannotBeWrittenIsReportedAsAnErrorNeverAsSaved) {
    open(Device::Idiom::Pad);
    // A path below a plain file cannot be written by anyone.
    const QString blocker = folder.filePath(QStringLiteral("plain.txt"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ReportController* report = choose(0);
    saveAs(report, blocker + QStringLiteral("/Services.csv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().title, "Error");
    EXPECT_EQ(countSaying("Successfully Saved."), 0);
}

// A save the disk cuts short (here a file size limit; a full disk stops a write the same way) is an error
// that names the user's file and says why, and the earlier file stays as it was.
TEST_F(ExportSaveTest, aSaveTheDiskCutsShortNamesTheFileAndWhyAndKeepsTheEarlierOne) {
    open(Device::Idiom::Pad);
    const struct {
        qint64 menuRow;
        QString name;
        QString message;
    } cases[] = {
        {0, "Services.csv", "The file \"Services.csv\" could not be saved: File too large."},
        // The workbook is made in a temporary file first; its failure names the user's file all the same.
        {2, "Services.xls", "The workbook \"Services.xls\" could not be made: File too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = folder.filePath(c.name);
        // Written and closed before the limit applies, with a text that can be recognised
        // afterwards.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
        earlier.close();
        // Alerts of the case before are still in the list, so the wait below is for one more than
        // now.
        const qsizetype before = alerts.count();
        {
            // The five-row CSV takes 114 bytes: 15 for the header line, 19 for row 0 and 20 for
            // each of the other four. A limit of 40 falls inside row 1, so the write begins and is
            // then cut. The limit lives only in this block and does not reach the next case's
            // setup.
            const FileSizeLimit limit(40);
            ASSERT_TRUE(limit.applied());
            ReportController* report = choose(c.menuRow);
            saveAs(report, path);
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 1; }, kWait));
            ASSERT_TRUE(settled(report));
        }
        const RecordingAlertPresenter::Shown& shown = alerts.shown().last();
        EXPECT_EQ(shown.title, "Error");
        EXPECT_TRUE(shown.message.contains(c.message)) << shown.message.toStdString();
        EXPECT_EQ(readAll(path), "the earlier export");
        // Filtering by the name also finds a leftover with something added before or after it,
        // hidden files included. A single entry means that no partial copy stayed beside the
        // target.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(c.name),
                  QStringList{c.name});
    }
    EXPECT_EQ(countSaying("Successfully Saved."), 0);
}

// Whatever the workbook writer does, a save ends either in a real workbook and the saved alert, or in an
// error and no file.
TEST_F(ExportSaveTest, anXlsSaveEndsInAWorkbookOrInAnErrorNeverInAnEmptySuccess) {
    open(Device::Idiom::Pad);
    ReportController* report = choose(2);
    const QString path = folder.filePath(QStringLiteral("Services.xls"));
    saveAs(report, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    QFile written(path);
    // The alert decides which half of the rule applies; either way the disk has to agree with what
    // the user was told.
    if (alerts.shown().first().message == QLatin1String("Successfully Saved.")) {
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(kOle2Signature));
    } else {
        EXPECT_EQ(alerts.shown().first().title, "Error");
        EXPECT_FALSE(written.exists());
    }
}

TEST_F(ExportSaveTest, aWorkbookThatCannotBeMadeIsAnErrorAndWritesNothing) {
    open(Device::Idiom::Pad);
    const QString plain = folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = folder.filePath(QStringLiteral("Services.xls"));
    {
        // No temporary folder can be made below a plain file.
        const ScopedEnvironment temporary("TMPDIR", plain.toLocal8Bit());
        ReportController* report = choose(2);
        saveAs(report, path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        ASSERT_TRUE(settled(report));
    }
    EXPECT_EQ(alerts.shown().first().title, "Error");
    // The message gives the name the user chose, although what failed is the temporary file behind
    // it.
    EXPECT_TRUE(alerts.shown().first().message.startsWith("The workbook \"Services.xls\" could not be made:"))
        << alerts.shown().first().message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(countSaying("Successfully Saved."), 0);
}

TEST(ExportWorkbookLimitsTest, refusesTablesLargerThanOneWorksheetWithAMessageInsteadOfCuttingThem) {
    // The rows here are data rows. The header takes one line of the sheet, so kMaxRows - 1 of them
    // fit and kMaxRows need one line too many. Columns have no such extra, so kMaxColumns itself
    // still fits.
    const struct {
        int rows;
        int columns;
        bool refused;
    } cases[] = {
        {XlsWorkbook::kMaxRows - 1, 1, false}, // with the header row the sheet is full
        {XlsWorkbook::kMaxRows, 1, true},
        {1, XlsWorkbook::kMaxColumns, false},
        {1, XlsWorkbook::kMaxColumns + 1, true},
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<ReportSourceDouble>(ReportSourceDouble::generated(c.rows, c.columns));
        auto report = reportSnapshot(source);
        QString error;
        const QByteArray bytes = report->toExcelData(&error);
        // Compared both ways: a refused table must carry this message, and one that fits must not.
        EXPECT_EQ(error.contains("one worksheet holds at most 65535 rows and 256 columns"), c.refused)
            << c.rows << "x" << c.columns << ": " << error.toStdString();
        // Bytes and error exclude each other. An empty result without a reason fails here, and so
        // do bytes that come with an error.
        EXPECT_EQ(bytes.isEmpty(), !error.isEmpty());
    }
}

TEST(ExportWorkbookLimitsTest, namesTheCellWhoseTextIsTooLongForAWorksheetCell) {
    // Exactly the longest text a cell may hold; the second case adds one character to it.
    const QString full(XlsWorkbook::kMaxTextLength, QLatin1Char('x'));
    const struct {
        QString value;
        bool refused;
    } cases[] = {{full, false}, {full + QLatin1Char('x'), true}};
    for (const auto& c : cases) {
        // The long text sits in the second data row and the second column. The message counts rows
        // from 1 and leaves the header out, hence row 2 and "Description".
        auto source = std::make_shared<ReportSourceDouble>(QStringList{"Name", "Description"},
                                                           QList<QVariantList>{{"a", "b"}, {"c", c.value}});
        auto report = reportSnapshot(source);
        QString error;
        const QByteArray bytes = report->toExcelData(&error);
        EXPECT_EQ(error.contains("row 2, column \"Description\" holds more than 32767 characters"), c.refused)
            << error.toStdString();
        EXPECT_EQ(bytes.isEmpty(), c.refused);
    }
}

TEST(ExportNamesTest, theTemporaryFileNameStaysInsideItsFolder) {
    // Separators, line breaks and control characters turn into underscores, leading blanks and
    // dots go, direction marks vanish without an underscore, and a title with nothing left becomes
    // "Report". So " ../x" loses its blank, turns into ".._x" and ends as "_x". The part before
    // the extension holds at most 200 bytes of UTF-8: U+540D takes 3, so 66 of them make 198 and a
    // 67th would make 201.
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {"Services", "Services.xls"},
        {"Event Log: System", "Event Log: System.xls"},
        {"a/b", "a_b.xls"},
        {"..", "Report.xls"},
        {"../../etc/passwd", "_.._etc_passwd.xls"},
        {"..\\windows", "_windows.xls"},
        {"line\nbreak\ttab\x01", "line_break_tab_.xls"},
        {QString::fromUtf16(u"para\u2029graph"), "para_graph.xls"},
        {"", "Report.xls"},
        {"   ", "Report.xls"},
        {" ../x", "_x.xls"},
        // Cut to a name a folder can hold, never inside a character.
        {QString(300, QLatin1Char('x')), QString(200, QLatin1Char('x')) + ".xls"},
        {QString(100, QChar(0x540D)), QString(66, QChar(0x540D)) + ".xls"},
        {QLatin1Char('a') + QStringLiteral("😀").repeated(60),
         QLatin1Char('a') + QStringLiteral("😀").repeated(49) + ".xls"},
        // Nor between a letter and its accent (3 bytes together), nor inside a flag (8 bytes).
        {QStringLiteral("e\u0301").repeated(100), QStringLiteral("e\u0301").repeated(66) + ".xls"},
        {QLatin1Char('a') + QStringLiteral("🇩🇪").repeated(30),
         QLatin1Char('a') + QStringLiteral("🇩🇪").repeated(24) + ".xls"},
        // Marks that turn the text around go: "Report<U+202E>gpj.exe" would show as "Reportexe.jpg".
        {QStringLiteral("Report\u202Egpj.exe"), "Reportgpj.exe.xls"},
        {QString::fromUtf16(
             u"a\u200Eb\u200Fc\u061Cd\u202Ae\u202Bf\u202Cg\u202Dh\u2066i\u2067j\u2068k\u2069l"),
         "abcdefghijkl.xls"},
        {QStringLiteral("\u202E..\u202E/x"), "_x.xls"},
    };
    const QString folder = QDir::tempPath() + QStringLiteral("/export-names");
    // The single letter in front of the emoji and the flags moves the cut off a round multiple.
    // With 4 bytes an emoji, 1 + 49 * 4 is 197 and a fiftieth would make 201; with 8 bytes a flag,
    // 1 + 24 * 8 is 193 and one more would also make 201.
    for (const auto& c : cases) {
        // The marks have to go before the leading dots are looked for. In the last case a mark
        // stands in front of the dots and would otherwise shield them, leaving them at the start
        // of the name.
        const QString name = ReportController::safeFileName(c.title, QStringLiteral("xls"));
        EXPECT_EQ(name, c.name) << c.title.toStdString();
        // A name with a folder part in it would give another parent path once joined to the
        // folder.
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(name)).absolutePath(), folder) << c.title.toStdString();
    }
    // A title too long for a file name still gives a workbook.
    auto source = std::make_shared<ReportSourceDouble>(QStringList{"Name"}, QList<QVariantList>{{"a"}},
                                                       QString(100, QChar(0x540D)));
    QString error;
    // The title is 100 characters of 3 bytes each. Its 300 bytes pass the 255 that common file
    // systems allow for one name, so the temporary file can only be made under a shortened one.
    EXPECT_FALSE(reportSnapshot(source)->toExcelData(&error).isEmpty()) << error.toStdString();
    // The factor is 25.6, so 115 gives 2944. The fraction of the width is dropped first: 115.9
    // taken as it is would give 2967. Large widths stop at 65535, where 100000 would otherwise
    // come to 2560000.
    EXPECT_EQ(ReportController::excelColumnWidth(115), 2944);
    EXPECT_EQ(ReportController::excelColumnWidth(115.9), 2944);
    EXPECT_EQ(ReportController::excelColumnWidth(0), 0);
    EXPECT_EQ(ReportController::excelColumnWidth(100000), 65535);
}

} // namespace
