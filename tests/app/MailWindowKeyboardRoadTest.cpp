// The mail window by keyboard alone in the real application, opened from a grid's Share > Mail CSV: the
// message is left with Tab and Shift+Tab as a comment is, a typed mail is not thrown away without a
// question, and however the window closes the keyboard goes back to Share; with no mail program, the
// alert that says so gives it back there too.
#include "BoxedAlerts.h"
#include "ExportRoadFixture.h"
#include "KeyboardWalk.h"
#include "platform/ui/ProseTextKeys.h"
#include "support/DesktopMailDouble.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {

using namespace KeyboardWalk;

class MailWindowKeyboardRoadTest : public ExportRoadFixture {
protected:
    void SetUp() override {
        replaceDesktopMail([this] { return mailProgram; },
                           [this](const QUrl& url) {
                               mailed.append(url);
                               return true;
                           });
        ExportRoadFixture::SetUp();
    }
    void TearDown() override {
        restoreDesktopMail();
        ExportRoadFixture::TearDown();
    }

    // The services list with the window active, so keys reach it.
    void openServicesForKeys() {
        ASSERT_NO_FATAL_FAILURE(openServices());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* share =
                    AccessibleTree::find(window.get(), "Share", QAccessible::Button);
                return share && !share->state().disabled;
            },
            kWait));
    }

    void tabTo(const QString& name, QAccessible::Role role, const QString& holderSays = QString()) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops, holderSays))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // Share, then Mail CSV, by keys.
    void chooseMailCsvByKeys() {
        ASSERT_NO_FATAL_FAILURE(tabTo("Share", QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        ASSERT_NE(waitSaying("Mail CSV", QAccessible::ListItem), nullptr);
        // The options are one Tab stop whose rows the arrows walk.
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(
            window.get(),
            [](QAccessibleInterface* element) { return element->role() == QAccessible::ListItem; }, &stops))
            << stops.join(", ").toStdString();
        // Item by item: Right along a line of tiles, Down where a line ends or rows stand one to a line.
        for (int item = 0; item < 12 && !focusedName().contains(QStringLiteral("Mail CSV")); ++item) {
            const QString before = focusedName();
            key(window.get(), Qt::Key_Right);
            if (focusedName() == before)
                key(window.get(), Qt::Key_Down);
        }
        ASSERT_TRUE(focusedName().contains(QStringLiteral("Mail CSV"))) << whereTheKeyboardIs().toStdString();
        key(window.get(), Qt::Key_Return);
    }

    // The compose window once it shows with the keyboard in it.
    MailComposeDialog* waitForMailWindow() {
        MailComposeDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = shownComposeDialog();
                return dialog && QApplication::focusWidget() &&
                       dialog->isAncestorOf(QApplication::focusWidget());
            },
            kWait);
        return shown ? dialog : nullptr;
    }

    // Offscreen, nothing gives the main window back its turn when a window over it closes: the test does,
    // as a desktop would.
    void activateAsTheDesktopDoes() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    }

    // Where Mail CSV was chosen from: a tablet's options float over the grid and are gone, so Share; a
    // phone's are a screen of their own that stays, so Mail CSV there.
    static bool onWhatOpenedTheMail(bool fromTablet) {
        if (fromTablet)
            return isOn("Share", QAccessible::Button);
        QAccessibleInterface* now = focused();
        const QString said = now ? now->text(QAccessible::Name) : QString();
        QAccessibleInterface* holder = now ? now->parent() : nullptr;
        return shows(QApplication::focusWidget()) &&
               ((now->role() == QAccessible::ListItem && said.contains(QStringLiteral("Mail CSV"))) ||
                (said == QStringLiteral("Open") && holder &&
                 holder->text(QAccessible::Name).contains(QStringLiteral("Mail CSV"))));
    }

    // The window has its turn again, and the keyboard is back on what opened the mail and stays there.
    void expectKeyboardBackOnWhatOpenedTheMail(bool fromTablet) {
        ASSERT_NO_FATAL_FAILURE(activateAsTheDesktopDoes());
        EXPECT_TRUE(QTest::qWaitFor([&] { return onWhatOpenedTheMail(fromTablet); }, kWait))
            << whereTheKeyboardIs().toStdString();
        // Once nothing fades any more it has not moved on to the window's first control.
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        EXPECT_TRUE(onWhatOpenedTheMail(fromTablet)) << whereTheKeyboardIs().toStdString();
    }

    // The mail window is gone and the keyboard is back on what opened the mail, and stays there.
    void expectBackOnShare(const char* after, bool fromTablet) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(QTest::qWaitFor([] { return shownComposeDialog() == nullptr; }, kWait));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardBackOnWhatOpenedTheMail(fromTablet));
        if (!fromTablet && topTitle() != QStringLiteral("Services")) {
            ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Back to Services"), QAccessible::Button));
            ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
        }
    }

    int questionsAsked() const {
        int asked = 0;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            asked += shown.title == QStringLiteral("Close this mail?") ? 1 : 0;
        return asked;
    }

    bool mailProgram = true;
    QList<QUrl> mailed;
};

// Tab and Shift+Tab, Ctrl or not, leave the message for the controls beside it and type nothing; a screen
// reader hears how, and what was typed is what would go.
TEST_P(MailWindowKeyboardRoadTest, tabLeavesTheMessageAsItLeavesAComment) {
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
    MailComposeDialog* dialog = waitForMailWindow();
    ASSERT_NE(dialog, nullptr) << whereTheKeyboardIs().toStdString();
    auto* body = dialog->findChild<QPlainTextEdit*>("body");
    ASSERT_NE(body, nullptr);
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(dialog, "Message", QAccessible::EditableText, &stops))
        << stops.join(", ").toStdString();
    QAccessibleInterface* message = focused();
    EXPECT_EQ(message->text(QAccessible::Description), ProseTextKeys::wayOutDescription());
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(body, " Regards");
    const QString written = body->toPlainText();

    const struct {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString landsOn;
    } ways[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "Attachments"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "Subject:"},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "Attachments"},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Subject:"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.keys);
        body->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return body->hasFocus(); }, kWait));
        QTest::keyClick(body, way.key, way.modifiers);
        EXPECT_FALSE(body->hasFocus()) << whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(focusedName(), way.landsOn) << whereTheKeyboardIs().toStdString();
        EXPECT_EQ(body->toPlainText(), written);
    }
    EXPECT_FALSE(dialog->draft().body.contains(QLatin1Char('\t')));
    // Forward from the message, Tab reaches Send, Save Draft and Cancel.
    body->setFocus(Qt::TabFocusReason);
    for (const char* button : {"Send", "Save Draft", "Cancel"}) {
        stops.clear();
        EXPECT_TRUE(KeyboardWalk::tabTo(dialog, button, QAccessible::Button, &stops))
            << button << ": " << stops.join(", ").toStdString();
    }
}

// Leaving by Escape or Cancel: an untouched mail goes at once; a typed one is asked about first, and
// the answer is done. However it closes, the keyboard is back on Share.
TEST_P(MailWindowKeyboardRoadTest, aTypedMailIsAskedAboutBeforeItGoesAndTheKeyboardReturnsToShare) {
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    enum Answer { NoQuestion = -1, KeepWriting = 0, SaveDraft = 1, Discard = 2 };
    const struct {
        const char* what;
        const char* typed;
        bool byCancel;
        Answer answer;
        bool draftKept;
    } cases[] = {
        {"Escape on an untouched mail", "", false, NoQuestion, false},
        {"Cancel on an untouched mail", "", true, NoQuestion, false},
        {"Escape on a typed mail, discarded", "Hello", false, Discard, false},
        {"Cancel on a typed mail, kept as a draft", "Hello", true, SaveDraft, true},
        {"Escape on a typed mail, written on, then discarded", "Hello", false, KeepWriting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int drafts = int(QDir(MailOutbox::draftsPath()).entryList({"*.eml"}, QDir::Files).size());
        const int asked = questionsAsked();
        ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
        MailComposeDialog* dialog = waitForMailWindow();
        ASSERT_NE(dialog, nullptr) << whereTheKeyboardIs().toStdString();
        const QPointer<MailComposeDialog> open(dialog);
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(dialog, "Message", QAccessible::EditableText, &stops))
            << stops.join(", ").toStdString();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        if (c.byCancel) {
            ASSERT_TRUE(KeyboardWalk::tabTo(dialog, "Cancel", QAccessible::Button, &stops))
                << stops.join(", ").toStdString();
        }
        key(dialog, c.byCancel ? Qt::Key_Return : Qt::Key_Escape);
        if (c.answer == NoQuestion) {
            EXPECT_EQ(questionsAsked(), asked);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return questionsAsked() == asked + 1; }, kWait));
            const RecordingAlertPresenter::Shown& question = alerts.shown().last();
            EXPECT_EQ(question.buttons, (QStringList{"Keep Writing", "Save Draft", "Discard"}));
            EXPECT_EQ(question.cancelButtonIndex, 0);
            // Nothing goes before the answer.
            EXPECT_TRUE(open && open->isVisible());
            ASSERT_TRUE(alerts.answer(alerts.count() - 1, c.answer));
            if (c.answer == KeepWriting) {
                ASSERT_TRUE(open && open->isVisible());
                EXPECT_TRUE(waitUntilOn("Message", QAccessible::EditableText))
                    << whereTheKeyboardIs().toStdString();
                EXPECT_EQ(open->draft().body.right(5), QStringLiteral("Hello"));
                key(open, Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return questionsAsked() == asked + 2; }, kWait));
                ASSERT_TRUE(alerts.answer(alerts.count() - 1, Discard));
            }
        }
        expectBackOnShare(c.what, tablet());
        const int draftsNow = int(QDir(MailOutbox::draftsPath()).entryList({"*.eml"}, QDir::Files).size());
        EXPECT_EQ(draftsNow, drafts + (c.draftKept ? 1 : 0));
        EXPECT_TRUE(mailed.isEmpty());
    }
}

// The question about a typed mail as the desktop shows it: Tab and Shift+Tab each go round all three
// answers, Keep Writing too; Return on Keep Writing keeps the mail and what was typed, and Discard, reached
// the same way, lets it go.
TEST_P(MailWindowKeyboardRoadTest, tabReachesEveryAnswerOfTheQuestionAboutATypedMail) {
    BoxedAlerts shown(alerts);
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
    MailComposeDialog* dialog = waitForMailWindow();
    ASSERT_NE(dialog, nullptr) << whereTheKeyboardIs().toStdString();
    const QPointer<MailComposeDialog> open(dialog);
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(dialog, "Message", QAccessible::EditableText, &stops))
        << stops.join(", ").toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));

    const QStringList answers{"Discard", "Keep Writing", "Save Draft"};
    for (const QString& answer : {QStringLiteral("Keep Writing"), QStringLiteral("Discard")}) {
        SCOPED_TRACE(answer.toStdString());
        key(dialog, Qt::Key_Escape);
        QMessageBox* const box = activeBox(kWait);
        ASSERT_NE(box, nullptr);
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
            QStringList reached;
            for (qsizetype i = 0; i < answers.size(); ++i) {
                reached.append(focusedName());
                key(box, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
            }
            reached.sort();
            EXPECT_EQ(reached, answers);
        }
        stops.clear();
        ASSERT_TRUE(KeyboardWalk::tabTo(box, answer, QAccessible::Button, &stops))
            << stops.join(", ").toStdString();
        const QPointer<QMessageBox> asking(box);
        key(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asking || !asking->isVisible(); }, kWait));
        if (answer == QLatin1String("Keep Writing")) {
            ASSERT_TRUE(open && open->isVisible());
            open->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(open, kWait));
            EXPECT_TRUE(waitUntilOn("Message", QAccessible::EditableText))
                << whereTheKeyboardIs().toStdString();
            EXPECT_EQ(open->draft().body.right(5), QStringLiteral("Hello"));
        }
    }
    expectBackOnShare("discarded", tablet());
}

// The window goes to the other width while the mail window is open: the bars are made again for it, and
// Cancel still gives the keyboard to the Share button that now stands there, not to the first control.
TEST_P(MailWindowKeyboardRoadTest, aResizeWhileTheMailIsOpenStillGivesTheKeyboardBackToShare) {
    // A phone's options are a screen of their own, which the narrower bars do not rebuild under it.
    if (!tablet())
        GTEST_SKIP() << "the options float over the grid only on a tablet";
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
    MailComposeDialog* dialog = waitForMailWindow();
    ASSERT_NE(dialog, nullptr) << whereTheKeyboardIs().toStdString();
    window->resize(tablet() ? AppFixture::kPhone : AppFixture::kTablet);
    // The bar's Share, made again for the new width.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* share = AccessibleTree::find(window.get(), "Share", QAccessible::Button);
            return window->width() == AppFixture::kPhone.width() && share && !share->state().disabled;
        },
        kWait));
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(dialog, "Cancel", QAccessible::Button, &stops))
        << stops.join(", ").toStdString();
    key(dialog, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownComposeDialog() == nullptr; }, kWait));
    ASSERT_NO_FATAL_FAILURE(activateAsTheDesktopDoes());
    EXPECT_TRUE(waitUntilOn("Share", QAccessible::Button)) << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
    EXPECT_TRUE(isOn("Share", QAccessible::Button)) << whereTheKeyboardIs().toStdString();
}

// No mail program: Return on the alert that says so leaves the keyboard where Mail CSV was chosen from.
TEST_P(MailWindowKeyboardRoadTest, theNoMailProgramAlertGivesTheKeyboardBackWhereMailCsvWasChosen) {
    mailProgram = false;
    BoxedAlerts shown(alerts);
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = alerts.count();
        ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
        EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Mail not Configured."));
        QMessageBox* const box = activeBox(kWait);
        ASSERT_NE(box, nullptr);
        key(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
        ASSERT_NO_FATAL_FAILURE(expectKeyboardBackOnWhatOpenedTheMail(tablet()));
        if (!tablet()) {
            ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Back to Services"), QAccessible::Button));
            ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
        }
    }
    EXPECT_EQ(shownComposeDialog(), nullptr);
}

// No mail program, and the window goes to the other width while the alert that says so is open: Return
// on it still gives the keyboard back where Mail CSV was chosen from, not to the window's first control.
TEST_P(MailWindowKeyboardRoadTest, theNoMailProgramAlertAnsweredAfterAResizeGivesTheKeyboardBack) {
    mailProgram = false;
    BoxedAlerts shown(alerts);
    ASSERT_NO_FATAL_FAILURE(openServicesForKeys());
    ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
    QMessageBox* const box = activeBox(kWait);
    ASSERT_NE(box, nullptr);
    const QSize other(tablet() ? AppFixture::kPhone.width() : AppFixture::kTablet.width(),
                      GetParam().height());
    window->resize(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == other.width(); }, kWait));
    ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    key(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
    ASSERT_NO_FATAL_FAILURE(expectKeyboardBackOnWhatOpenedTheMail(tablet()));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, MailWindowKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
