/*
 * Follows a mail from a MailHelper call to the alert, the draft or the result that it leads to.
 * Most tests put a RecordingComposer in place of the current MailComposer: MailHelper hands it a
 * draft with a completion, the test inspects the draft, and calling the completion sends the
 * result on to the screen. The desktop tests at the end use the real compose window instead and
 * replace only the mail program behind it. Alerts are caught by a RecordingAlertPresenter
 * throughout.
 */
#include "core/messages/MailHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/MailComposeDelegate.h"
#include "platform/MailComposeDialog.h"
#include "platform/MailComposer.h"
#include "platform/MailHandlerProbe.h"
#include "platform/MailOutbox.h"
#include "platform/RecordingAlertPresenter.h"
#include "support/DesktopMailDouble.h"
#include "support/PrivateHome.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the composer: keeps the drafts and lets the test finish them.
class RecordingComposer : public MailComposer {
public:
    // setCurrent returns the composer that was active before; the destructor hands it back, so the
    // pointer to this object does not stay registered after the object is gone.
    RecordingComposer() : previous_(MailComposer::setCurrent(this)) {}
    ~RecordingComposer() override { MailComposer::setCurrent(previous_); }

    bool canSendMail() override { return canSend; }
    // Returns without running the completion, so a mail stays open until the test calls finish.
    // Both lists grow together, so draft n and completion n belong to the same mail.
    void compose(const MailDraft& draft, Completion completion) override {
        drafts.append(draft);
        completions.append(std::move(completion));
    }
    // The index n counts the compose calls from zero, in the order they were made, and must refer
    // to a mail that was really composed.
    void finish(int n, MailComposeResult result, const ErrorInfo& error = {}) {
        completions.at(n)(result, error);
    }

    bool canSend = true;
    QList<MailDraft> drafts;
    QList<Completion> completions;

private:
    MailComposer* previous_;
};

// A screen that wants to know how its mail ended.
class MailingScreen : public QObject, public MailComposeDelegate {
public:
    // Stores the three arguments in parallel lists, so entry n of each describes the same finished
    // mail.
    void mailComposeController(MailComposer* controller, MailComposeResult result,
                               const ErrorInfo& error) override {
        composers.append(controller);
        results.append(result);
        errors.append(error);
    }
    QList<MailComposer*> composers;
    QList<MailComposeResult> results;
    QList<ErrorInfo> errors;
};

class MailHelperTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizedStrings::setTableForTesting({}); }

    // Uses EXPECT because GoogleTest allows ASSERT only in functions that return void. The
    // reference points into composer.drafts, so it should not be kept across another compose call.
    const MailDraft& onlyDraft() const {
        EXPECT_EQ(composer.drafts.size(), 1);
        return composer.drafts.first();
    }

    PrivateHome home;
    RecordingAlertPresenter alerts;
    RecordingComposer composer;
    MailingScreen screen;
};

// Runs all four ways of sending against a composer that cannot send. Each must raise one alert of
// its own and leave the list of drafts empty.
TEST_F(MailHelperTest, withoutMailEveryOperationSaysMailNotConfiguredAndOpensNothing) {
    composer.canSend = false;
    QTemporaryDir dir;
    const QString log = dir.filePath("debug.log");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, though it is empty, so the alert in the third operation can
    // only come from the missing mail setup.
    file.close();
    const std::function<void()> operations[] = {
        [&] { MailHelper::sendEmailTo("a@example.com", "s", "b", &screen); },
        [&] { MailHelper::sendEmailToWithAttachment("a@example.com", "s", "a,b", &screen); },
        [&] { MailHelper::sendEmailToWithFile("a@example.com", "s", log, &screen, "text/plain"); },
        [&] {
            MailHelper::sendEmailToWithFile("a@example.com", "s", QByteArray("x"), "text/plain", "x.txt",
                                            &screen);
        },
    };
    for (const auto& operation : operations) {
        // Clears the alert of the previous operation, so the count of one applies to this
        // operation alone.
        alerts.clear();
        operation();
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown().first().title, "Information");
        EXPECT_EQ(alerts.shown().first().message, "Mail not Configured.");
        // The button reads "OK" with a capital K, unlike LocalizedStrings::OK(), which gives "Ok"
        // in English.
        EXPECT_EQ(alerts.shown().first().buttons, QStringList({"OK"}));
    }
    EXPECT_TRUE(composer.drafts.isEmpty());
}

TEST_F(MailHelperTest, plainMailHasTheRecipientSubjectAndBody) {
    MailHelper::sendEmailTo("support@example.com", "Query", "SELECT 1", &screen);
    const MailDraft& draft = onlyDraft();
    EXPECT_EQ(draft.toRecipients, QStringList({"support@example.com"}));
    EXPECT_EQ(draft.subject, "Query");
    EXPECT_EQ(draft.body, "SELECT 1");
    EXPECT_TRUE(draft.attachments.isEmpty());
    EXPECT_EQ(alerts.count(), 0);
}

// A null recipient must give an empty list, not a list holding one empty address. The null view
// controller shows that a mail can be sent without a listener.
TEST_F(MailHelperTest, missingRecipientLeavesToEmpty) {
    MailHelper::sendEmailTo(QString(), "Query", "x", nullptr);
    EXPECT_TRUE(onlyDraft().toRecipients.isEmpty());
}

TEST_F(MailHelperTest, csvTextIsAttachedAsUtf8DataCsvUnderTheLocalizedBody) {
    LocalizedStrings::setTableForTesting({{"Please find the attached csv file.", "Anbei die CSV-Datei."}});
    // A lone surrogate cannot be encoded; it becomes "?" rather than losing the mail.
    const QString csv = QString::fromUtf8("Name,Größe\r\n") + QChar(0xD800) + ",1\r\n";
    MailHelper::sendEmailToWithAttachment("a@example.com", "Result", csv, &screen);
    const MailDraft& draft = onlyDraft();
    EXPECT_EQ(draft.subject, "Result");
    EXPECT_EQ(draft.body, "Anbei die CSV-Datei.");
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "data.csv");
    EXPECT_EQ(draft.attachments.first().mimeType, "text/csv");
    // In UTF-8 "ö" is C3 B6 and "ß" is C3 9F. The literal is split before the "e" because a hex
    // escape takes in all hex digits that follow, so "\x9Fe" would be read as a single escape.
    EXPECT_EQ(draft.attachments.first().data, QByteArray("Name,Gr\xC3\xB6\xC3\x9F"
                                                         "e\r\n?,1\r\n"));
}

// The attachment is named "debug.log" whatever the file is called on disk, and the subject is used
// as the body too. The file gets another name here so that a copied name would be noticed.
TEST_F(MailHelperTest, fileIsAttachedAsDebugLogWithItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("some-other-name.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Crash: one\nCrash: two\n");
    // Closing flushes the buffered bytes to disk before MailHelper opens the same path.
    file.close();

    MailHelper::sendEmailToWithFile("support@example.com", "Debug Info", path, &screen, "text/plain");
    const MailDraft& draft = onlyDraft();
    EXPECT_EQ(draft.body, "Debug Info");
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "debug.log");
    EXPECT_EQ(draft.attachments.first().mimeType, "text/plain");
    EXPECT_EQ(draft.attachments.first().data, QByteArray("Crash: one\nCrash: two\n"));
}

TEST_F(MailHelperTest, unreadableFileIsReportedAndNothingOpens) {
    MailHelper::sendEmailToWithFile("support@example.com", "Debug Info", home.path() + "/missing.log",
                                    &screen, "text/plain");
    EXPECT_TRUE(composer.drafts.isEmpty());
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, "Error");
    EXPECT_TRUE(alerts.shown().first().message.contains("missing.log"));
}

TEST_F(MailHelperTest, dataIsAttachedUnderItsNameAndTypeWithAnEmptyBody) {
    // The length is given because the data contains a zero byte; without it QByteArray would stop
    // there and keep four bytes instead of six.
    const QByteArray xls("\xD0\xCF\x11\xE0\x00\x01", 6);
    MailHelper::sendEmailToWithFile("a@example.com", "Report", xls, "application/vnd.ms-excel", "report.xls",
                                    &screen);
    const MailDraft& draft = onlyDraft();
    EXPECT_TRUE(draft.body.isEmpty());
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "report.xls");
    EXPECT_EQ(draft.attachments.first().mimeType, "application/vnd.ms-excel");
    EXPECT_EQ(draft.attachments.first().data, xls);
}

// Opens four mails before finishing the first, so each completion has to remember its own screen.
// The numbers go on from there: the closed screen's mail is number 4 and the deaf object's is
// number 5.
TEST_F(MailHelperTest, theResultReachesTheViewControllerWhileItLives) {
    const MailComposeResult results[] = {MailComposeResult::Sent, MailComposeResult::Saved,
                                         MailComposeResult::Cancelled, MailComposeResult::Failed};
    for (int i = 0; i < 4; ++i)
        MailHelper::sendEmailTo("a@example.com", "s", "b", &screen);
    for (int i = 0; i < 4; ++i)
        composer.finish(i, results[i],
                        results[i] == MailComposeResult::Failed ? ErrorInfo{"Mail", 3, "no"} : ErrorInfo{});
    EXPECT_EQ(screen.results, QList<MailComposeResult>(std::begin(results), std::end(results)));
    EXPECT_EQ(screen.composers.first(), &composer);
    EXPECT_TRUE(screen.errors.first().isNull());
    EXPECT_EQ(screen.errors.last().description, "no");

    // A screen closed while the composer was open, or one that does not listen, is left alone.
    auto* closed = new MailingScreen;
    MailHelper::sendEmailTo("a@example.com", "s", "b", closed);
    // Deleted while its completion is still pending, so finish(4) only works if MailHelper notices
    // that the screen is gone.
    delete closed;
    // A plain QObject that does not implement MailComposeDelegate, so there is no method to call
    // and its result is dropped.
    QObject deaf;
    MailHelper::sendEmailTo("a@example.com", "s", "b", &deaf);
    composer.finish(4, MailComposeResult::Sent);
    composer.finish(5, MailComposeResult::Sent);
    // Still four: the two late results were not passed to some other screen either.
    EXPECT_EQ(screen.results.size(), 4);
}

// The whole road on the desktop composer: the window opens, Send hands the message to the mail program
// and the screen hears "sent".
TEST(MailHelperDesktopTest, sendFromTheComposeWindowReachesTheScreen) {
    PrivateHome home;
    RecordingAlertPresenter alerts;
    MailingScreen screen;
    QList<QUrl> opened;
    // The first function answers whether a mail program exists, the second receives the URL that
    // would be opened. Returning true from it reports that the opening worked, so the mail counts
    // as sent.
    replaceDesktopMail([] { return true; },
                       [&](const QUrl& url) {
                           opened.append(url);
                           return true;
                       });

    MailHelper::sendEmailToWithAttachment("a@example.com", "Result", "a,b\r\n", &screen);
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    // Showing the window must not report a result yet; that happens only with the click on Send.
    EXPECT_TRUE(screen.results.isEmpty());
    QTest::mouseClick(dialog->findChild<QPushButton*>("send"), Qt::LeftButton);

    // Empty functions take the replacements out again. The opener refers to the local list
    // "opened", so it must not stay installed once this test returns.
    MailHandlerProbe::setProbe({});
    MailOutbox::setOpener({});
    EXPECT_EQ(screen.results, QList<MailComposeResult>({MailComposeResult::Sent}));
    ASSERT_EQ(opened.size(), 1);
    // The URL names a local message file, which is read back to prove that the attachment reached
    // the message itself and not only the draft.
    QFile message(opened.first().toLocalFile());
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    EXPECT_TRUE(message.readAll().contains("filename=\"data.csv\""));
    EXPECT_EQ(alerts.count(), 0);
}

// No desktop mail program: the user is told, nothing opens.
TEST(MailHelperDesktopTest, machineWithoutAMailProgramSaysMailNotConfigured) {
    RecordingAlertPresenter alerts;
    MailHandlerProbe::setProbe([] { return false; });
    MailHelper::sendEmailTo("a@example.com", "s", "b", nullptr);
    MailHandlerProbe::setProbe({});
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().message, "Mail not Configured.");
    // Qt also lists hidden top-level widgets, so a dialog counts as open only if it is visible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<MailComposeDialog*>(widget) && widget->isVisible());
}

} // namespace
