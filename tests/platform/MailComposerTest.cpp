/*
 * Drives the mail compose window through its own buttons, keys and clipboard, with the desktop's
 * mail handler probe and mail program replaced by lambdas of the fixture. A draft goes in through
 * the composer or straight into a dialog, is edited there, and comes out as the dialog's draft, as
 * an .eml file in one of MailOutbox's folders and as a result given to the callback. Lambdas and
 * callbacks write into fixture fields that the tests read afterwards. The loops over ways out and
 * over failures share those fields and folders, so each round clears them first.
 */
#include "platform/DesktopMailComposer.h"
#include "platform/MailComposeDialog.h"
#include "platform/MailHandlerProbe.h"
#include "platform/MailOutbox.h"
#include "platform/text/ExactPlainText.h"
#include "support/DesktopMailDouble.h"
#include "support/EventuallyAsserts.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateHome.h"
#include "support/RandomTextEdits.h"
#include "support/ReviewPictures.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Replaces the desktop's mail handler probe and its mail program for one test.
class MailComposerTest : public ::testing::Test {
protected:
    // Both lambdas read the fixture's fields when they are called, so a test changes the desktop
    // under an already built composer by setting handlerKnown or programOpens. They capture this,
    // so TearDown has to take them out before the fixture goes.
    void SetUp() override {
        replaceDesktopMail(
            [this] {
                ++probes;
                return handlerKnown;
            },
            [this](const QUrl& url) {
                opened.append(url);
                return programOpens;
            });
    }
    void TearDown() override { restoreDesktopMail(); }

    // The tests that call composer.compose() themselves ignore the error, so lastError changes
    // through this helper alone.
    void compose() {
        MailDraft draft;
        draft.toRecipients = {"support@example.com"};
        draft.subject = "Debug Info";
        draft.body = "Debug Info";
        draft.attachments = {{"debug.log", "text/plain", "line one\n"}};
        composer.compose(draft, [this](MailComposeResult result, const ErrorInfo& error) {
            results.append(result);
            lastError = error;
        });
    }

    // A folder that does not exist gives an empty list, so a count of 0 needs no folder to be
    // there.
    static QStringList emlFiles(const QString& folder) {
        return QDir(folder).entryList({"*.eml"}, QDir::Files);
    }

    // The text part of the message handed to the mail program, decoded.
    QString sentBody() const {
        // Gives a marker instead of asserting, because gtest's ASSERT macros need a function
        // returning void. The marker then shows in the caller's comparison: two messages handed
        // over read as "<2 messages>".
        if (opened.size() != 1)
            return QStringLiteral("<%1 messages>").arg(opened.size());
        QFile file(opened.first().toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<unreadable>");
        const QByteArray message = file.readAll();
        const QByteArray head = "charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        const qsizetype start = message.indexOf(head);
        // The base64 alphabet has no "-", so the first "\r\n--" after the header is the boundary
        // closing the part and not a wrapped line of the body.
        const qsizetype end = message.indexOf("\r\n--", start);
        if (start < 0 || end < 0)
            return QStringLiteral("<no text part>");
        QByteArray encoded = message.mid(start + head.size(), end - start - head.size());
        encoded.replace("\r\n", "");
        return QString::fromUtf8(QByteArray::fromBase64(encoded));
    }

    // Declared before the composer, so it is built first and destroyed last.
    PrivateHome home;
    DesktopMailComposer composer;
    bool handlerKnown = true;
    bool programOpens = true;
    // Counts calls of the probe set in SetUp, not calls of canSendMail().
    int probes = 0;
    // Holds each URL handed over, also when programOpens is false and the hand-over is then
    // refused.
    QList<QUrl> opened;
    QList<MailComposeResult> results;
    ErrorInfo lastError;
};

// The first answer is remembered: two calls cost one probe. Setting handlerKnown alone would not
// reach the composer after that; setProbe() also makes the next call ask again. The probe set here
// does not count, so probes is checked before it.
TEST_F(MailComposerTest, canSendMailFollowsTheDesktopHandlerAndAsksOnce) {
    handlerKnown = false;
    EXPECT_FALSE(composer.canSendMail());
    EXPECT_FALSE(composer.canSendMail());
    EXPECT_EQ(probes, 1);

    handlerKnown = true;
    MailHandlerProbe::setProbe([this] { return handlerKnown; });
    EXPECT_TRUE(composer.canSendMail());
}

// The desktop's own probe asks xdg-mime; a stand-in on the PATH plays the desktop here.
TEST_F(MailComposerTest, desktopProbeAsksForAMessageOrMailtoHandler) {
    const struct {
        // Body of the fake xdg-mime, where $3 is the type asked about, as in "xdg-mime query
        // default message/rfc822". The first two scripts answer for one type each, so either
        // handler alone must be enough. The last prints a name but exits with 1, and that must not
        // count as a handler.
        const char* script;
        bool known;
    } cases[] = {
        {"[ \"$3\" = message/rfc822 ] && echo letters.desktop; exit 0", true},
        {"[ \"$3\" = x-scheme-handler/mailto ] && echo mailer.desktop; exit 0", true},
        {"exit 0", false},
        {"echo broken.desktop; exit 1", false},
    };
    // The destructor puts PATH back even when an ASSERT leaves the test early; otherwise later
    // tests in the process would run with a PATH naming a deleted folder.
    struct RestorePath {
        ~RestorePath() { qputenv("PATH", path); }
        QByteArray path = qgetenv("PATH");
    } restore;
    QTemporaryDir bin;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QFile tool(bin.filePath("xdg-mime"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tool.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        // Closing flushes the script to disk before the probe runs it; Linux can also refuse to
        // execute a file that is open for writing.
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The temporary folder is the whole PATH, so an xdg-mime installed on the machine cannot
        // answer. The scripts still run: /bin/sh is named by its full path, and echo and [ are
        // built into the shell.
        qputenv("PATH", bin.path().toLocal8Bit());
        // An empty probe brings back the desktop's own in place of the fixture's, and has the
        // composer ask again instead of repeating the previous case's answer.
        MailHandlerProbe::setProbe({});
        EXPECT_EQ(composer.canSendMail(), c.known);
    }
    // With no xdg-mime to start at all, the answer must be no handler, not an error.
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    MailHandlerProbe::setProbe({});
    EXPECT_FALSE(composer.canSendMail());
}

TEST_F(MailComposerTest, composeReturnsAtOnceWithTheDraftInTheWindow) {
    compose();
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    // Still empty here, so the callback did not run inside compose(): the result waits for the
    // user.
    EXPECT_TRUE(results.isEmpty());
    const MailDraft shown = dialog->draft();
    EXPECT_EQ(shown.toRecipients, QStringList({"support@example.com"}));
    EXPECT_EQ(shown.subject, "Debug Info");
    ASSERT_EQ(shown.attachments.size(), 1);
    EXPECT_EQ(shown.attachments.first().fileName, "debug.log");
}

TEST_F(MailComposerTest, sendHandsTheEditedMessageToTheMailProgram) {
    compose();
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    // Typed with a semicolon between them, the two addresses must leave in one To header with a
    // comma between them.
    dialog->findChild<QLineEdit*>("to")->setText("a@example.com; b@example.com");
    dialog->findChild<QLineEdit*>("subject")->setText("Edited");
    QTest::mouseClick(dialog->findChild<QPushButton*>("send"), Qt::LeftButton);

    // Nothing is waited for here: the result and the hand-over must be done when the click
    // returns. Only the window may take longer to go, hence the timed wait at the end.
    ASSERT_EQ(results, QList<MailComposeResult>({MailComposeResult::Sent}));
    EXPECT_TRUE(lastError.isNull());
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened.first().isLocalFile());
    const QString path = opened.first().toLocalFile();
    EXPECT_TRUE(path.startsWith(MailOutbox::outboxPath()));
    EXPECT_TRUE(path.endsWith(".eml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray message = file.readAll();
    EXPECT_TRUE(message.contains("To: a@example.com, b@example.com\r\n"));
    EXPECT_TRUE(message.contains("Subject: Edited\r\n"));
    EXPECT_TRUE(message.contains("filename=\"debug.log\""));
    ASSERT_EVENTUALLY(shownComposeDialog() == nullptr, 5000);
}

// No-break spaces, line separators and the body's own line ends go out as they stand, typed or pasted.
TEST_F(MailComposerTest, theBodyIsSentExactlyAsWrittenTypedAndPasted) {
    const QString given = QStringLiteral("Dear J.\u00a0Doe,\r\nfirst\u2028second\r\n\r\nend");
    MailDraft draft;
    draft.subject = "Source";
    draft.body = given;
    composer.compose(draft, [this](MailComposeResult result, const ErrorInfo&) { results.append(result); });
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    // Checked before any key is pressed. QPlainTextEdit::toPlainText() gives a no-break space as a
    // space and a line separator as \n, so a draft read that way would already differ here.
    EXPECT_EQ(dialog->draft().body, given) << "unedited";

    auto* body = dialog->findChild<QPlainTextEdit*>("body");
    ASSERT_NE(body, nullptr);
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral(" J.\u00a0R."));
    QApplication::clipboard()->setText(QStringLiteral("\u00a0x\u2028y"));
    QTest::keyClick(body, Qt::Key_V, Qt::ControlModifier);
    const QString written = given + QStringLiteral(" J.\u00a0R.\u00a0x\u2028y");
    EXPECT_EQ(dialog->draft().body, written);

    QTest::mouseClick(dialog->findChild<QPushButton*>("send"), Qt::LeftButton);
    ASSERT_EQ(results, QList<MailComposeResult>({MailComposeResult::Sent}));
    EXPECT_EQ(sentBody(), written);
}

// Bodies edited at random with the keys, the clipboard and drags: the draft always holds the body as the
// user sees it, untouched lines keeping their own ends.
TEST_F(MailComposerTest, randomEditsOfTheBodyAreSentAsShown) {
    // Built without the composer, since only draft() is compared and nothing is sent. The window
    // must be exposed and the body focused before keys are played into it.
    MailComposeDialog dialog(MailDraft{});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* body = dialog.findChild<QPlainTextEdit*>("body");
    ASSERT_NE(body, nullptr);
    body->setFocus();
    RandomTextEditsRun run;
    run.editor = body;
    // Each body comes as a new draft's does.
    run.setText = [body](const QString& text) { ExactPlainText::of(body)->setText(text); };
    run.sentText = [&dialog] { return dialog.draft().body; };
    run.seed = 41;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// A body of one long paragraph, which the editor holds in pieces, shows the rows the paragraph held whole
// shows, and Home, End, Up and Down on them land where they land there.
TEST_F(MailComposerTest, aLongParagraphInTheBodyLooksAndMovesAsOneLine) {
    MailDraft draft;
    draft.subject = "Long";
    draft.body = QStringLiteral("Dear team,\r\n") + wrapped_rows::wordsOfManyLengths(5000) +
                 QStringLiteral("\r\nRegards\r\n");
    MailComposeDialog dialog(draft);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* body = dialog.findChild<QPlainTextEdit*>("body");
    ASSERT_NE(body, nullptr);
    const ExactPlainText* exact = ExactPlainText::of(body);
    // Without seams in the paragraph, the comparison below would say nothing about a line held in
    // pieces.
    ASSERT_GE(exact->seamCount(), 4);
    // characterCount() includes the document's closing paragraph end, so the last position in the
    // text is one less.
    const QString shown = exact->textBetween(0, body->document()->characterCount() - 1);
    const auto whole = wrapped_rows::wholeLinesBeside(*body, shown);
    ASSERT_EVENTUALLY(wrapped_rows::rowStarts(*body) == wrapped_rows::rowStarts(*whole), 5000);
    QList<int> places = wrapped_rows::placesAboutSeams(*body);
    places.append(1017);
    wrapped_rows::expectKeysLandAlike(*body, *whole, places);
    // Moving the caret must leave the body as it was given, \r\n ends included.
    EXPECT_EQ(dialog.draft().body, draft.body);
}

// The window as a query mailed from the studio brings it up: every control a person can reach is named,
// and its picture is written for review.
TEST_F(MailComposerTest, theComposeWindowNamesEveryControlItOffers) {
    MailDraft draft;
    draft.toRecipients = {"dba@example.com"};
    draft.subject = "Orders of the last quarter by customer and region, with their totals";
    draft.body = "SELECT c.Name, o.Region, SUM(o.Total)\r\nFROM Orders o JOIN Customers c ON c.Id = "
                 "o.CustomerId\r\nGROUP BY c.Name, o.Region\r\n";
    draft.attachments = {{"orders.sql", "text/plain", draft.body.toUtf8()},
                         {"orders.csv", "text/csv", QByteArray(40000, 'x')}};
    composer.compose(draft, [this](MailComposeResult result, const ErrorInfo&) { results.append(result); });
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    writeCheckedReviewPicture(dialog, QStringLiteral("mail-compose.png"));

    // Names are gathered rather than asserted one at a time, so a single failure lists each
    // unnamed control by class and object name.
    QStringList unnamed;
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // Only visible controls that Tab can reach are asked for a name; plain labels and
        // mouse-only widgets are passed over.
        if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(control);
        if (!said || said->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') +
                           control->objectName());
    }
    EXPECT_EQ(unnamed, QStringList());
    const auto nameOf = [dialog](const char* objectName) {
        QAccessibleInterface* said =
            QAccessible::queryAccessibleInterface(dialog->findChild<QWidget*>(objectName));
        return said ? said->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf("body"), "Message");
    EXPECT_EQ(nameOf("attachments"), "Attachments");
}

TEST_F(MailComposerTest, eachWayOutGivesItsResultOnce) {
    const struct {
        const char* button;
        bool programOpens;
        MailComposeResult expected;
        // A sent message stays in the outbox, because the mail program is given only a URL to the
        // file. A saved one goes to the drafts folder, and cancelling leaves a file in neither.
        int outboxFiles;
        int draftFiles;
    } cases[] = {
        {"send", true, MailComposeResult::Sent, 1, 0},
        {"save", true, MailComposeResult::Saved, 0, 1},
        {"cancel", true, MailComposeResult::Cancelled, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this the file left by "send" would still be counted in the "save" round, giving
        // 1 in the outbox where 0 is expected.
        QDir(MailOutbox::outboxPath()).removeRecursively();
        QDir(MailOutbox::draftsPath()).removeRecursively();
        results.clear();
        opened.clear();
        programOpens = c.programOpens;

        compose();
        MailComposeDialog* dialog = shownComposeDialog();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
        ASSERT_EQ(results, QList<MailComposeResult>({c.expected}));
        EXPECT_EQ(lastError.isNull(), c.expected != MailComposeResult::Failed);
        EXPECT_EQ(emlFiles(MailOutbox::outboxPath()).size(), c.outboxFiles);
        EXPECT_EQ(emlFiles(MailOutbox::draftsPath()).size(), c.draftFiles);
        ASSERT_EVENTUALLY(shownComposeDialog() == nullptr, 5000);
        // Counted again once the window is gone: leaving it with Escape gives Cancelled, and a
        // close after Send must not add that as a second result.
        EXPECT_EQ(results.size(), 1);
    }
}

TEST_F(MailComposerTest, closingTheWindowCancels) {
    compose();
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_EVENTUALLY_EQ(results.size(), 1, 5000);
    EXPECT_EQ(results.first(), MailComposeResult::Cancelled);
    EXPECT_TRUE(opened.isEmpty());
}

// Send or Save Draft that cannot be done (no mail program, a file where the outbox should be, a full disk)
// costs nothing written: the window stays with the draft, says why, leaves no file behind and gives no
// result until the user leaves it.
TEST_F(MailComposerTest, aSendOrSaveThatFailsKeepsTheWindowWithWhatWasWrittenAndSaysWhy) {
    struct Case {
        const char* what;
        const char* button;
        std::function<void()> arrange;
        bool fullDisk;
        QString reason; // what the window says begins so
    };
    const Case cases[] = {
        {"no mail program opens", "send", [this] { programOpens = false; }, false,
         "No mail program could be opened for the message."},
        {"a file where the outbox folder should be", "send",
         [] {
             // Makes only the parent folder, so that the outbox's own path is free to be taken by
             // a plain file.
             QDir().mkpath(QFileInfo(MailOutbox::outboxPath()).path());
             QFile blocker(MailOutbox::outboxPath());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         false, QStringLiteral("The folder \"%1\" could not be created.").arg(MailOutbox::outboxPath())},
        {"a full disk under Save Draft", "save", [] {}, true, "The mail could not be written to"},
        {"a full disk under Send", "send", [] {}, true, "The mail could not be written to"},
    };
    // Far longer than the 1024 limit set for the full disk, so the message cannot fit.
    const QString written = QStringLiteral("Dear J.\u00a0Doe,\r\n") + QString(20000, QLatin1Char('x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path may hold the blocking file of an earlier case or a real folder; the first call
        // removes the one, the second the other.
        QFile::remove(MailOutbox::outboxPath());
        QDir(MailOutbox::outboxPath()).removeRecursively();
        QDir(MailOutbox::draftsPath()).removeRecursively();
        QDir().mkpath(MailOutbox::draftsPath());
        results.clear();
        opened.clear();
        // Has to come before arrange(), which sets it to false for the first case.
        programOpens = true;
        // An ASSERT inside the lambda returns from the lambda only; this wrapper makes its failure
        // end the test too.
        ASSERT_NO_FATAL_FAILURE(c.arrange());

        MailDraft draft;
        draft.subject = "Query";
        draft.body = written;
        composer.compose(draft,
                         [this](MailComposeResult result, const ErrorInfo&) { results.append(result); });
        MailComposeDialog* dialog = shownComposeDialog();
        ASSERT_NE(dialog, nullptr);
        {
            // Optional, so that a limit exists only in the full disk cases. It ends with this
            // block, before the review picture further down has to be written.
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace(1024);
            QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
        }

        EXPECT_TRUE(results.isEmpty());
        ASSERT_EQ(shownComposeDialog(), dialog);
        const auto* refusal = dialog->findChild<QLabel*>("refusal");
        ASSERT_NE(refusal, nullptr);
        EXPECT_TRUE(refusal->isVisible());
        EXPECT_TRUE(refusal->text().startsWith(c.reason)) << refusal->text().toStdString();
        EXPECT_EQ(dialog->draft().body, written);
        // Hidden files are listed too, so a half-written temporary file with a leading dot would
        // be found.
        EXPECT_EQ(QDir(MailOutbox::draftsPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // In the blocked case the path is a file, and in others the folder may not exist, so there
        // is a listing to check only when it is a folder.
        if (QFileInfo(MailOutbox::outboxPath()).isDir()) {
            EXPECT_EQ(QDir(MailOutbox::outboxPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // The button is compared as a QByteArray because == on two const char* compares addresses,
        // not text.
        if (c.fullDisk && QByteArray(c.button) == "save")
            writeCheckedReviewPicture(dialog, QStringLiteral("mail-compose-refused.png"));

        // Leaving it then gives its one result.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        // Exactly one entry: the refused attempt added none, before or after.
        EXPECT_EQ(results, QList<MailComposeResult>({MailComposeResult::Cancelled}));
        ASSERT_EVENTUALLY(shownComposeDialog() == nullptr, 5000);
    }
    QFile::remove(MailOutbox::outboxPath());

    // Once the disk has room the same window sends what was written.
    compose();
    MailComposeDialog* dialog = shownComposeDialog();
    ASSERT_NE(dialog, nullptr);
    {
        // Refuses the first click; the second comes after this block has lifted the limit.
        // programOpens is still true from the last case, so the mail program takes the message
        // then.
        const FileSizeLimit limit(64);
        QTest::mouseClick(dialog->findChild<QPushButton*>("send"), Qt::LeftButton);
    }
    ASSERT_EQ(shownComposeDialog(), dialog);
    results.clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>("send"), Qt::LeftButton);
    EXPECT_EQ(results, QList<MailComposeResult>({MailComposeResult::Sent}));
    // sentBody() needs exactly one opened URL. The list was cleared in the last round, so this
    // also shows that neither refused Send since then handed a message over.
    EXPECT_EQ(sentBody(), "Debug Info");
}

} // namespace
