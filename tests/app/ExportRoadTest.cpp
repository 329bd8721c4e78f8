// The export road in the real application against a bridge on loopback: a machine's services list saved
// as CSV and XLS through the share menu and the local save dialog into a folder made there, read back by
// independent readers, and mailed as CSV.
#include "ExportRoadFixture.h"
#include "XlrdReader.h"
#include "shell/web/VantelPreviewController.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

// Drives the app's export menu from the services screen and checks what lands on disk or in a mail
// draft. Each test first calls openServices(), then chooses a save or the mail, and most compare
// the outcome with expectedRows(), so the formats are held to the same table. The class adds
// nothing to its fixture, whose helpers, folder and alerts record the tests share. A test that
// saves again must first close the alert left by the save before.
class ExportRoadTest : public ExportRoadFixture {};

TEST_P(ExportRoadTest, savesTheServicesAsCsvAndXlsInAFolderMadeInTheDialog) {
    openServices();
    // A failed ASSERT inside a helper returns only from that helper, so the test has to ask for
    // itself whether to stop; otherwise it would press on from the wrong screen.
    ASSERT_FALSE(HasFatalFailure());

    const QString csv = saveThroughDialog(QStringLiteral("Save CSV"), QStringLiteral("Services.csv"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFileInfo(csv).isFile()) << csv.toStdString();
    EXPECT_EQ(readCsv(csv), expectedRows());
    closeSavedAlert();
    ASSERT_FALSE(HasFatalFailure());

    const QString xls = saveThroughDialog(QStringLiteral("Save XLS"), QStringLiteral("Services.xls"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFileInfo(xls).isFile()) << xls.toStdString();
    const XlrdWorkbook book = readWithXlrd(xls);
    // Checked before the cells, so a workbook that could not be read fails with the reader's own
    // message rather than as a puzzling mismatch of rows.
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    EXPECT_EQ(book.sheets, QStringList{QStringLiteral("Services")});
    EXPECT_EQ(book.cells, expectedRows());
    // One font for each of the three columns. The fixed size also keeps the loop below from
    // passing on an empty list.
    ASSERT_EQ(book.headerFonts.size(), 3);
    for (const XlrdFont& font : book.headerFonts) {
        EXPECT_TRUE(font.bold);
        EXPECT_EQ(font.name, QStringLiteral("Verdana"));
    }
    for (const XlrdFont& font : book.bodyFonts)
        EXPECT_FALSE(font.bold);
    // The whole listing is compared, so a stray visible file left by either save fails the test as
    // well as a missing one.
    EXPECT_EQ(QDir(documents() + QLatin1Char('/') + kFolder).entryList(QDir::Files),
              (QStringList{"Services.csv", "Services.xls"}));
}

// The share menu's saves pressed in turn, quickly, into a folder made beforehand: each opens its own dialog
// and lands its file, though the menu and the dialog before may still be fading out when the next menu
// shows.
TEST_P(ExportRoadTest, theShareMenusSavesInTurnEachOpenTheirDialogAndLandTheirFile) {
    ASSERT_TRUE(QDir(documents()).mkpath(kFolder));
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    // The last entry repeats the first on purpose: by then Services.csv exists, so that save lands
    // on a name already taken. Only the opening bytes are compared, enough to tell the formats
    // apart.
    const struct {
        const char* choice;
        const char* name;
        QByteArray start;
    } saves[] = {
        {"Save CSV", "Services.csv", "Name,Display Name,Status"},
        {"Save XLS", "Services.xls", QByteArray::fromHex("d0cf11e0")},
        {"Save PDF", "Services.pdf", "%PDF"},
        {"Save CSV", "Services.csv", "Name,Display Name,Status"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.choice);
        const QString path = saveThroughDialog(QLatin1String(save.choice), QLatin1String(save.name));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(readFile(path).startsWith(save.start)) << path.toStdString();
        closeSavedAlert();
        ASSERT_FALSE(HasFatalFailure());
    }
    // Four saves leave three names, as the second CSV takes the place of the first. QDir::Hidden
    // brings dot files into the listing, so a hidden leftover would fail here too.
    EXPECT_EQ(QDir(documents() + QLatin1Char('/') + kFolder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Services.csv", "Services.pdf", "Services.xls"}));
}

TEST_P(ExportRoadTest, savesTheServicesAsAPdfWhoseTextHoldsEveryRowInOrder) {
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    const QString pdf = saveThroughDialog(QStringLiteral("Save PDF"), QStringLiteral("Services.pdf"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(readFile(pdf).startsWith("%PDF")) << pdf.toStdString();
    QProcess reader;
    // The closing "-" sends the text to standard output, and -layout keeps cells that share a
    // printed line together, which the row search below relies on.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(kWait) && reader.exitCode() == 0)
        << "pdftotext (poppler-utils): " << reader.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Services")));
    // Each row's first and last cells, one row after another; a cell may wrap onto lines of its own.
    qsizetype at = 0;
    for (const QStringList& row : expectedRows()) {
        // For a row running from Name to Status the pattern is Name\s+\S.*?Status: something must
        // stand between the two cells. The lazy .*? stops at the nearest last cell; a greedy one
        // would run on to the same status further down and swallow the rows between. The option
        // lets the dot cross line ends, for wrapped cells.
        const QRegularExpression cells(QRegularExpression::escape(row.first()) +
                                           QStringLiteral("\\s+\\S.*?") +
                                           QRegularExpression::escape(row.last()),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = cells.match(text, at);
        ASSERT_TRUE(match.hasMatch()) << row.first().toStdString() << " in order in\n" << text.toStdString();
        // The next search starts where this row ended, so a row printed out of order is not found.
        at = match.capturedEnd();
    }
    // A comma, quotes and accents must come through as written; a name carrying CSV's doubled
    // quotes would not match.
    EXPECT_TRUE(text.contains(QStringLiteral("Print Spooler, queue")));
    EXPECT_TRUE(text.contains(QStringLiteral("Windows \"Time\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bluetooth Été")));
}

TEST_P(ExportRoadTest, openOnTheSavedAlertPreviewsTheFile) {
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    const QString csv = saveThroughDialog(QStringLiteral("Save CSV"), QStringLiteral("Services.csv"));
    ASSERT_FALSE(HasFatalFailure());
    // The newest alert is answered with button index 1, in place of closeSavedAlert(), since the
    // alert itself leads to the preview.
    ASSERT_TRUE(alerts.answer(alerts.count() - 1, 1));
    VantelPreviewController* preview = loadedPreview();
    ASSERT_NE(preview, nullptr) << topTitle().toStdString();
    EXPECT_EQ(preview->url.toLocalFile(), csv);
    EXPECT_EQ(preview->kind(), FilePreviewKind::Text);
    auto* text = qobject_cast<QPlainTextEdit*>(preview->contentView());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(readFile(csv)));
    // The comparison above would also hold for two empty texts; this pins real content.
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Name,Display Name,Status\n")));
}

TEST_P(ExportRoadTest, mailsTheServicesAsACsvAttachment) {
    RoadMailRecorder mail;
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    chooseExport(QStringLiteral("Mail CSV"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail.drafts.size() == 1; }, kWait))
        << alerts.count() << " alerts";
    const MailDraft& draft = mail.drafts.first();
    EXPECT_EQ(draft.subject, QStringLiteral("Services"));
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, QStringLiteral("Services.csv"));
    EXPECT_EQ(draft.attachments.first().mimeType, QStringLiteral("text/csv"));
    // readCsv() takes a path, so the attachment's bytes go through a temporary file, removed with
    // its folder when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mailed.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(draft.attachments.first().data);
    // Closing flushes the buffered bytes; read earlier, the file could come up short.
    file.close();
    EXPECT_EQ(readCsv(path), expectedRows());
    EXPECT_EQ(alerts.count(), 0);
}

// An export saved over a name that is a chain of links lands in the file the chain ends in, in another
// folder, and only then says "Successfully Saved."; the links stay.
TEST_P(ExportRoadTest, anExportGoesThroughAChainOfLinksToTheFileItEndsIn) {
    ASSERT_TRUE(QDir(documents()).mkpath(kFolder));
    ASSERT_TRUE(QDir(documents()).mkpath(QStringLiteral("Kept")));
    const QString real = documents() + QStringLiteral("/Kept/real.csv");
    const QString hop = documents() + QLatin1Char('/') + kFolder + QStringLiteral("/hop.csv");
    const QString chain = documents() + QLatin1Char('/') + kFolder + QStringLiteral("/Services.csv");
    {
        // The block closes the file before the export writes to it. The "old" content shows later
        // whether it was replaced.
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    }
    // Link targets are relative to the folder holding the link: Services.csv leads to hop.csv
    // beside it, and that to ../Kept/real.csv.
    ASSERT_TRUE(QFile::link(QStringLiteral("../Kept/real.csv"), hop));
    ASSERT_TRUE(QFile::link(QStringLiteral("hop.csv"), chain));
    openServices();
    ASSERT_FALSE(HasFatalFailure());

    saveThroughDialog(QStringLiteral("Save CSV"), QStringLiteral("Services.csv"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(readCsv(real), expectedRows());
    // symLinkTarget() follows one link and gives an absolute path, or an empty one for a plain
    // file, so a save that replaced either link with a file fails here.
    EXPECT_EQ(QFileInfo(chain).symLinkTarget(), hop);
    EXPECT_EQ(QFileInfo(hop).symLinkTarget(), real);
}

// A folder standing under the export's name is told at once in the dialog, which stays open with the name.
TEST_P(ExportRoadTest, aFolderOfTheExportsNameIsToldAtOnceAndTheDialogStays) {
    const QString folder = documents() + QLatin1Char('/') + kFolder + QStringLiteral("/Services.xls");
    ASSERT_TRUE(QDir().mkpath(folder));
    openServices();
    ASSERT_FALSE(HasFatalFailure());

    chooseExport(QStringLiteral("Save XLS"));
    ASSERT_FALSE(HasFatalFailure());
    // The suggested name is awaited before moving into the folder, so the later check compares
    // against a name known to have been there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return typedName() == QStringLiteral("Services.xls"); }, kWait))
        << typedName().toStdString();
    open(kFolder);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitFor(QStringLiteral("Back to Save XLS"), QAccessible::Button), nullptr);
    press(QStringLiteral("Save"), QAccessible::Button);
    expectAlert(0, QStringLiteral("The file \"Services.xls\" could not be saved: Is a directory."));
    ASSERT_TRUE(alerts.answer(0, 0));
    // Still one after the answer: the refusal is told once, with no second alert behind it.
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(typedName(), QStringLiteral("Services.xls"));
    EXPECT_NE(waitFor(QStringLiteral("Back to Save XLS"), QAccessible::Button), nullptr);
    // The folder must be neither replaced by the export nor written into.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Runs every test above twice, at tablet and at phone size, with idiomName labelling the runs.
INSTANTIATE_TEST_SUITE_P(BothIdioms, ExportRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
