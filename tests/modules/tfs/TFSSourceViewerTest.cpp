// The source viewer: downloads by origin, check-out, check-in and undo, and mail.
#include "TFSListFixture.h"
#include "core/helpers/DeviceHelper.h"
#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/SourceViewController.h"
#include "platform/text/ExactPlainText.h"
#include "support/DesktopMailDouble.h"
#include "support/RandomTextEdits.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Holds one viewer at a time on top of the lists of the base fixture. Each test opens a list,
// selects a row and gives that link to openViewer; the toolbar actions are then called on the data
// controller, and their outcome is read from the alerts, the editors and the requests sent.
class TFSSourceViewerTest : public TFSListFixture {
protected:
    // The base comes first because it prepares the bridge the reply is added to. The reply serves
    // as the default download; a test that adds another for DownloadFile gets that one for its
    // later downloads.
    void SetUp() override {
        TFSListFixture::SetUp();
        bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), single(true, {"class A {}"}));
        openProject();
    }

    // The viewer goes before the base is torn down, so that it is destroyed while the bridge and
    // alerts it works with still exist.
    void TearDown() override {
        viewer.reset();
        TFSListFixture::TearDown();
    }

    // The viewer opened on the row of the link, its view loaded; waits for its download.
    SourceViewController* openViewer(const ParentPtr& link, bool waitForText = true) {
        // Assigning the new viewer destroys the previous one, so pointers to its editors and data
        // controller must not be kept across calls.
        viewer = std::make_unique<SourceViewController>();
        // Screen and link have to be in place before view() is called, because loading the view
        // starts the download and its parameters come from the row of the link.
        viewer->screen = TFSScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_SOURCE_ID"), link);
        viewer->parentLink = link;
        // Requests of earlier viewers stay in the count, so the wait below is for one more than
        // there were, not for any at all.
        const int downloads = requestsOf(QStringLiteral("DownloadFile"));
        viewer->view();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QStringLiteral("DownloadFile")) > downloads; }, kWait));
        // A download that fails leaves the editor empty, and waiting for text would then run into
        // the time limit and fail. Such tests pass false and wait for the alert instead. EXPECT is
        // used in this method because the fatal ASSERT forms work only in functions returning
        // void.
        if (waitForText) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->source()->toPlainText().isEmpty(); }, kWait));
        }
        return viewer.get();
    }

    // The viewer of the link shown in a window of its own, its file checked out for editing.
    void showCheckedOut(const ParentPtr& link) {
        openViewer(link);
        viewer->view()->resize(600, 500);
        viewer->view()->show();
        // Keys, pastes and drags need a window that is really on screen. A fatal failure leaves
        // only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well; they
        // also add the CheckOut reply beforehand.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->view()));
        pressAndConfirm(&SourceDataController::checkoutTouched);
    }

    // Needs an open viewer. The cast gives null if the screen was built with a controller of
    // another type, so the tests also rely on the viewer screen creating a SourceDataController.
    SourceDataController* data() const {
        return qobject_cast<SourceDataController*>(viewer->dataController.get());
    }

    // Presses a toolbar action of the viewer's data controller and answers its question with OK.
    void pressAndConfirm(void (SourceDataController::*press)(QObject*)) {
        // The count doubles as the index of the next alert. Starting from none, the question is
        // alert 0, button 1 answers it, and the message with the outcome is alert 1, making two in
        // all. That message appears after the bridge has replied, so callers can read the result
        // straight away.
        const int before = alerts.count();
        (data()->*press)(nullptr);
        ASSERT_EQ(alerts.count(), before + 1);
        ASSERT_TRUE(alerts.answer(before, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 2; }, kWait));
    }

    // Null until openViewer is called, then owned here until the next call or the end of the test.
    std::unique_ptr<SourceViewController> viewer;
};

// The same screen is opened from four kinds of list. The list decides which of the six parameters
// are filled and whether the file can be edited, which shows in the comment area and three of the
// buttons.
TEST_F(TFSSourceViewerTest, downloadsByTheListItWasOpenedFromWithItsButtonsAndCommentArea) {
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    OpenList& label = open(QStringLiteral("SCREEN_TFS_LABEL_ITEMS_ID"),
                           select(open(QStringLiteral("SCREEN_TFS_LABEL_ID"), project), 0));
    OpenList& changes = open(QStringLiteral("SCREEN_TFS_CHANGESET_CHANGES_ID"),
                             select(open(QStringLiteral("SCREEN_TFS_BUILD_CHANGESET_ID"), project), 0));
    OpenList& shelved = open(QStringLiteral("SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID"),
                             select(open(QStringLiteral("SCREEN_TFS_SHELVESET_ID"), collection), 0));
    struct Case {
        const char* what;
        ParentPtr link;
        // Six places, those not used sent empty. Source control gives the path, label items and
        // changes give an item id and 7, and a shelved file gives its path with "shelf" and "bob"
        // in the last two places. The connection token is not part of these lists.
        QStringList parameters;
        const char* title;
        // True for source control alone, the one origin here whose file can be checked out. It
        // settles the comment field, its label and bits 19 to 21 together.
        bool comment;
    };
    const std::vector<Case> cases{
        {"source control", select(source, 1), {"c-2", "$/Beta/a.cs", "", "", "", ""}, "a.cs", true},
        {"label items", select(label, 1), {"c-2", "l-2", "7", "", "", ""}, "a.cs", false},
        {"changeset changes", select(changes, 1), {"c-2", "i-2", "7", "", "", ""}, "a.cs", false},
        {"shelveset changes", select(shelved, 1), {"c-2", "$/a.cs", "", "", "shelf", "bob"}, "a.cs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceViewController* shown = openViewer(c.link);

        EXPECT_EQ(sent(QStringLiteral("DownloadFile")), c.parameters);
        EXPECT_EQ(shown->source()->toPlainText(), QStringLiteral("class A {}"));
        EXPECT_EQ(shown->title(), QString::fromLatin1(c.title));
        EXPECT_TRUE(shown->source()->isReadOnly());
        // isHidden tells whether a widget was hidden on purpose. The window is not shown in this
        // test, so isVisible would be false for all four origins and prove nothing.
        EXPECT_EQ(!shown->comment()->isHidden(), c.comment);
        EXPECT_EQ(!shown->commentlabel()->isHidden(), c.comment);
        // These three bits are changed by the viewer according to the origin. Bits 9 and 12,
        // checked below, are the two in the screen's definition and stay set for each origin.
        for (quint32 bit : {19u, 20u, 21u})
            EXPECT_EQ(shown->screen->buttonBits.getBit(bit), c.comment) << bit;
        EXPECT_TRUE(shown->screen->buttonBits.getBit(9));
        EXPECT_TRUE(shown->screen->buttonBits.getBit(12));
    }
}

// Follows one file through its whole round: refused before the check-out, checked out, refused a
// second time, edited and checked in. The state to watch is checkedOut, with which the read-only
// flags of the editors change.
TEST_F(TFSSourceViewerTest, checksOutEditsAndChecksInWithTheDeviceNameTextAndComment) {
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    openViewer(select(source, 1));
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckOut"), single(true));
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckIn"), single(true));
    // Asked of the same helper the requests are expected to use, so the test holds on whatever
    // machine it runs.
    const QString device = DeviceHelper::deviceName();

    // Nothing is checked out yet.
    data()->checkin(nullptr);
    data()->undoTouched(nullptr);
    // No waiting here: both refusals come at once, without a question and without going to the
    // bridge.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("File not checked out."));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("File not checked out."));
    alerts.clear();

    // Done step by step instead of through pressAndConfirm, so that the single question is seen
    // before it is answered and the outcome only after the reply.
    data()->checkoutTouched(nullptr);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Checkout?"));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("File checked out successfully."));
    EXPECT_EQ(sent(QStringLiteral("CheckOut")), (QStringList{"c-2", device, "$/Beta/a.cs"}));
    EXPECT_TRUE(data()->checkedOut);
    EXPECT_FALSE(viewer->source()->isReadOnly());
    EXPECT_FALSE(viewer->comment()->isReadOnly());

    data()->checkoutTouched(nullptr);
    // The refusal is the third alert since the last clear. No new question is asked, so a
    // checked-out file cannot be requested again by a second press.
    ASSERT_EQ(alerts.count(), 3);
    EXPECT_EQ(alerts.shown()[2].message, QStringLiteral("File already checked out."));

    viewer->source()->setPlainText(QStringLiteral("class A { int b; }"));
    viewer->comment()->setPlainText(QStringLiteral("adds b"));
    // Clearing the alerts makes the question entry 0 and the outcome entry 1 for the checks that
    // follow.
    alerts.clear();
    pressAndConfirm(&SourceDataController::checkin);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Checkin?"));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("File checked in successfully."));
    // The order is collection, device, path, text, comment. The text is that of the editor at the
    // time of the check-in, not the one downloaded.
    EXPECT_EQ(sent(QStringLiteral("CheckIn")),
              (QStringList{"c-2", device, "$/Beta/a.cs", "class A { int b; }", "adds b"}));
    EXPECT_FALSE(data()->checkedOut);
    EXPECT_TRUE(viewer->source()->isReadOnly());
    EXPECT_EQ(viewer->comment()->toPlainText(), QStringLiteral("adds b")) << "the comment stays";
}

// Control characters spelt out, so that a failed comparison shows where the texts part.
std::string spelt(const QString& text) {
    // Works on a copy because replace changes the string in place. Both sides of a comparison go
    // through here, so equal texts stay equal, while "\r\n" and "\n" become visibly different.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QChar(0x00a0), QStringLiteral("<nbsp>"))
        .replace(QChar(0x2028), QStringLiteral("<ls>"));
    return shown.toStdString();
}

// A file checked out and in untouched goes back byte for byte: its own line ends, trailing blanks, tabs,
// no-break spaces and line separators; the comment keeps what was typed and pasted, and mail sends the
// file as it stands.
TEST_F(TFSSourceViewerTest, anUntouchedCheckInSendsTheFileExactlyWithTheCommentAsTyped) {
    // Each special character is one a plain text editor tends to lose: QPlainTextEdit::toPlainText
    // gives line ends and U+2028 back as "\n" and a no-break space as an ordinary blank. A
    // check-in built from it would change a file nobody had touched.
    const QString file = QStringLiteral(
        "<?xml version=\"1.0\"?>\r\n<name>J.\u00a0Doe\u2028second</name>  \r\n\t<k v='1'/>\r\nend\r\n");
    bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), single(true, {file}));
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckOut"), single(true));
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckIn"), single(true));
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    ASSERT_NO_FATAL_FAILURE(showCheckedOut(select(source, 1)));

    QPlainTextEdit* comment = viewer->comment();
    comment->setFocus();
    QTest::keyClicks(comment, QStringLiteral("Fix "));
    // A key that gives a character of its own, as a keyboard layout with the letter does.
    QTest::sendKeyEvent(QTest::Click, comment, Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
    // The pasted text starts with a no-break space and contains quotes, so the comment has to keep
    // characters from the clipboard as exactly as typed ones.
    QApplication::clipboard()->setText(QStringLiteral("\u00a0\"q\""));
    QTest::keyClick(comment, Qt::Key_V, Qt::ControlModifier);
    alerts.clear();
    pressAndConfirm(&SourceDataController::checkin);

    const QStringList sentIn = sent(QStringLiteral("CheckIn"));
    // The size is made certain first, since the text and the comment are read by position, as
    // entries 3 and 4.
    ASSERT_EQ(sentIn.size(), 5);
    EXPECT_EQ(spelt(sentIn[3]), spelt(file));
    EXPECT_EQ(spelt(sentIn[4]), spelt(QStringLiteral("Fix \u00e9\u00a0\"q\"")));

    // Both callbacks report success, so the mail action goes ahead without the real desktop. The
    // replacement holds until restoreDesktopMail.
    replaceDesktopMail([] { return true; }, [](const QUrl&) { return true; });
    data()->mailTouched(nullptr);
    MailComposeDialog* composer = shownComposeDialog();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(spelt(composer->draft().body), spelt(file));
    restoreDesktopMail();
}

// Downloaded texts edited at random with the keys, the clipboard and drags: what check-in would send is
// always the text as the user sees it, untouched lines keeping their own ends.
TEST_F(TFSSourceViewerTest, randomEditsOfADownloadedTextAreCheckedInAsShown) {
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckOut"), single(true));
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    ASSERT_NO_FATAL_FAILURE(showCheckedOut(select(source, 1)));
    viewer->source()->setFocus();

    RandomTextEditsRun run;
    run.editor = viewer->source();
    run.defaultEnd = QStringLiteral("\r\n");
    // Each text comes as a download does.
    run.setText = [this](const QString& text) {
        bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), single(true, {text}));
        const int downloads = requestsOf(QStringLiteral("DownloadFile"));
        // The same text may come twice running: the reply waited for is a new one.
        const SingleResponse* before = data()->response.get();
        // Loads through the same path as a real download, so the editor and the record of the
        // original line ends are set up together for each text.
        data()->loadSource();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // A request being sent does not mean its reply has arrived, so the response is
                // examined too: present, not the previous object, with at least one row, and that
                // row the wanted text. The tests for null and for empty rows must stand before the
                // reads they protect.
                return requestsOf(QStringLiteral("DownloadFile")) > downloads && data()->response &&
                       data()->response.get() != before && !data()->response->Rows.isEmpty() &&
                       data()->response->Rows.first().toString() == text;
            },
            kWait));
    };
    // Reads the text a check-in would send, without sending one, so it can be compared as often as
    // needed.
    run.sentText = [this] { return data()->sourceText(); };
    // Fixed seeds repeat the same edits on each run, so a failure can be brought back. An empty
    // result means success, and a failure with the first seed does not keep the second from
    // running.
    for (const unsigned seed : {11u, 12u}) {
        run.seed = seed;
        const QString failure = runRandomTextEdits(run);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

// The check-in comment edited at random the same way: what Check In would send with it is always the
// comment as the user sees it.
TEST_F(TFSSourceViewerTest, randomEditsOfTheCheckInCommentAreSentAsShown) {
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckOut"), single(true));
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    ASSERT_NO_FATAL_FAILURE(showCheckedOut(select(source, 1)));
    QPlainTextEdit* comment = viewer->comment();
    // Checked once here because both functions given to the run below use the result of this
    // lookup without testing it for null.
    ASSERT_NE(ExactPlainText::of(comment), nullptr);
    comment->setFocus();

    RandomTextEditsRun run;
    run.editor = comment;
    // The text is set directly and takes effect at once, so unlike the source text no download has
    // to be waited for.
    run.setText = [comment](const QString& text) { ExactPlainText::of(comment)->setText(text); };
    // What Check In reads from the comment.
    run.sentText = [comment] { return ExactPlainText::of(comment)->text(); };
    run.seed = 13;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

TEST_F(TFSSourceViewerTest, undoPutsTheDownloadedTextBackAtOnceAndDownloadsAgain) {
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    openViewer(select(source, 1));
    bridge.addReply(tfsType("Server"), QStringLiteral("CheckOut"), single(true));
    bridge.addReply(tfsType("Server"), QStringLiteral("UndoPendingChanges"), single(true));
    pressAndConfirm(&SourceDataController::checkoutTouched);
    viewer->source()->setPlainText(QStringLiteral("edited"));
    // A text different from the first download, so that the copy kept by the viewer and the newly
    // downloaded one can be told apart.
    bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), single(true, {"class A { new }"}));
    const int downloads = requestsOf(QStringLiteral("DownloadFile"));
    alerts.clear();

    data()->undoTouched(nullptr);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Undo?"));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));

    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Undo Changes Completed."));
    // Undo restores in two steps. When its message appears the editor already shows the first
    // download instead of "edited"; the new text follows only when the second download has come
    // in.
    EXPECT_EQ(viewer->source()->toPlainText(), QStringLiteral("class A {}")) << "the kept text at once";
    EXPECT_TRUE(viewer->source()->isReadOnly());
    EXPECT_FALSE(data()->checkedOut);
    EXPECT_EQ(sent(QStringLiteral("UndoPendingChanges")),
              (QStringList{"c-2", DeviceHelper::deviceName(), "$/Beta/a.cs"}));
    // One download more, not merely some more: undo must ask for the file a single time.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return requestsOf(QStringLiteral("DownloadFile")) == downloads + 1; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer->source()->toPlainText() == QStringLiteral("class A { new }"); }, kWait));
}

// Three ways for a download to bring no text: an error, a success without rows, and a success
// whose row is null. All must end alike, since checking out an editor left empty could later send
// that empty text in place of the file.
TEST_F(TFSSourceViewerTest, aFailedDownloadLeavesTheTextEmptyAndRefusesACheckOut) {
    struct Case {
        const char* what;
        QJsonObject reply;
    };
    const std::vector<Case> cases{
        {"refused", single(false, {}, QStringLiteral("No such file"))},
        {"accepted without the text", single(true)},
        {"accepted with a null text", single(true, QJsonArray{QJsonValue::Null})},
    };
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    const ParentPtr file = select(source, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge.addReply(tfsType("Server"), QStringLiteral("DownloadFile"), c.reply);
        // The alerts of the previous case are dropped, so the one waited for below belongs to this
        // download.
        alerts.clear();
        openViewer(file, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
        EXPECT_TRUE(viewer->source()->toPlainText().isEmpty());

        data()->checkoutTouched(nullptr);

        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("The file has not been downloaded."));
        // The refusal is made before the bridge is asked. The count covers the whole test, so it
        // must still be zero after the third case.
        EXPECT_EQ(requestsOf(QStringLiteral("CheckOut")), 0);
    }
}

// Sends one mail from the downloaded text, then empties the editor and presses again. It is the
// text in the editor that decides, since the download itself is still there the second time.
TEST_F(TFSSourceViewerTest, mailSendsTheTextUnderTheItemsPathAndNothingWhenEmpty) {
    replaceDesktopMail([] { return true; }, [](const QUrl&) { return true; });
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    openViewer(select(source, 1));

    data()->mailTouched(nullptr);
    MailComposeDialog* composer = shownComposeDialog();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->draft().subject, QStringLiteral("$/Beta/a.cs"));
    EXPECT_EQ(composer->draft().body, QStringLiteral("class A {}"));
    EXPECT_TRUE(composer->draft().toRecipients.isEmpty());
    restoreDesktopMail();

    // Set up afresh for the second press, so that the null expected below tells of that press and
    // not of the composer opened before.
    replaceDesktopMail([] { return true; }, [](const QUrl&) { return true; });
    viewer->source()->clear();
    data()->mailTouched(nullptr);
    EXPECT_EQ(shownComposeDialog(), nullptr);
    restoreDesktopMail();
}

} // namespace
