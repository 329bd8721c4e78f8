/*
 * Drives the mail choices of the export menu on a grid window and checks what reaches the recorded
 * drafts and alerts. The tests set the fixture's inputs, open the grid, pick a menu row with
 * choose() and wait for a draft or an alert, then for settled(), before they read the results,
 * because the export finishes later than the tap. Row 3 mails a CSV and row 5 an XLS. An export
 * that fails has to leave an alert and no draft.
 */
#include "ExportFixture.h"

#include <QTemporaryDir>

namespace {

const QByteArray kWorkbookSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

class ExportMailTest : public ExportFixture {};

TEST_F(ExportMailTest, mailsTheCsvAsAFileNamedAfterTheGridWithTheTitleAsSubject) {
    rowCount = 2;
    open(Device::Idiom::Pad);
    ReportController* report = choose(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail.drafts.size() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    const MailDraft& draft = mail.drafts.first();
    EXPECT_EQ(draft.subject, "Services");
    EXPECT_TRUE(draft.toRecipients.isEmpty()) << "the user fills the recipient in";
    EXPECT_TRUE(draft.body.isEmpty());
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "Services.csv");
    EXPECT_EQ(draft.attachments.first().mimeType, "text/csv");
    // Row i holds "Service i", i times 10 and "note i", so the two rows have the sizes 0 and 10.
    EXPECT_EQ(draft.attachments.first().data, "Name,Size,Note\nService 0,0,note 0\nService 1,10,note 1\n");
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(ExportMailTest, anXlsMailCarriesAWorkbookOrShowsAnErrorNeverAnEmptyAttachment) {
    open(Device::Idiom::Phone);
    ReportController* report = choose(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail.drafts.size() + alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    if (mail.drafts.isEmpty()) {
        EXPECT_EQ(alerts.shown().first().title, "Error");
        return;
    }
    // value(0) gives an empty attachment when the draft has none, so that case fails the checks
    // below instead of reading past the list.
    const MailAttachment& attached = mail.drafts.first().attachments.value(0);
    EXPECT_EQ(attached.fileName, "Services.xls");
    EXPECT_EQ(attached.mimeType, "application/vnd.ms-excel");
    EXPECT_TRUE(attached.data.startsWith(kWorkbookSignature));
}

TEST_F(ExportMailTest, aWorkbookThatCannotBeMadeOpensNoComposerAndSaysWhy) {
    open(Device::Idiom::Pad);
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Qt takes its temporary folder from TMPDIR, and a path that names a plain file cannot hold a
    // temporary file.
    const ScopedEnvironment temporary("TMPDIR", plain.toLocal8Bit());
    ReportController* report = choose(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().title, "Error");
    EXPECT_TRUE(mail.drafts.isEmpty());
}

TEST_F(ExportMailTest, withoutMailSetUpTheUserIsToldAndNothingOpens) {
    mail.ready = false;
    open(Device::Idiom::Pad);
    ReportController* report = choose(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().message, "Mail not Configured.");
    EXPECT_TRUE(mail.drafts.isEmpty());
}

} // namespace
