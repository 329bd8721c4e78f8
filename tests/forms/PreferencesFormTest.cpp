// The settings form: checks, what a save writes, the defaults and the debug-log mail.
#include "BridgeScreenFixture.h"
#include "core/debug/DebugHelper.h"
#include "forms/bridges/PreferencesDetailViewController.h"
#include "forms/model/FmSection.h"
#include "platform/MailComposer.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/SoftKeyboard.h"
#include "platform/ui/TableViewCell.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Keeps the drafts and lets the test finish them.
class RecordingComposer : public MailComposer {
public:
    // Takes over as the current composer for as long as the object lives; the destructor puts the
    // earlier one back, so no later test reaches a destroyed composer.
    RecordingComposer() : previous_(MailComposer::setCurrent(this)) {}
    ~RecordingComposer() override { MailComposer::setCurrent(previous_); }
    bool canSendMail() override { return true; }
    // Nothing is sent. Draft and completion are stored at the same index, and the mail stays
    // unfinished until the test calls the completion with a result of its choice.
    void compose(const MailDraft& draft, Completion completion) override {
        drafts.append(draft);
        completions.append(std::move(completion));
    }
    QList<MailDraft> drafts;
    QList<Completion> completions;

private:
    // Kept only to be restored; it is not owned and not deleted here.
    MailComposer* previous_;
};

// The form member is never put on screen: tests call its Save and onEmail directly and look at the
// stored settings, the alerts or the drafts. Tests that need visible rows open another form
// through the bridge list.
class PreferencesFormTest : public BridgeScreenFixture {
protected:
    Preferences& settings() { return *launched.currentPreferences(); }

    // What the form fetches when nothing was changed, with some values replaced.
    QVariantMap values(const QVariantMap& changes = {}) {
        QVariantMap fetched{{"background", "TinyGrid"},
                            {"imagetheme", "Blue"},
                            {"bartheme", "White"},
                            {"tiles", 20},
                            {"rows", 25},
                            {"autofitfont", true},
                            {"sslvalidation", true},
                            {"listenerPort", 12345},
                            {"ioslanguage", true},
                            {"debug", false}};
        // A valid value replaces or adds an entry, while an invalid one removes the key: {"tiles",
        // QVariant()} yields a map without tiles, as if the field had delivered nothing.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value().isValid())
                fetched.insert(it.key(), it.value());
            else
                fetched.remove(it.key());
        }
        return fetched;
    }

    // The number a field shows, without the grouping its row adds.
    static QString digits(QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

    PreferencesDetailViewController form;
};

TEST_F(PreferencesFormTest, pageSizesAndTheIncomingPortAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        QVariantMap changes;
        bool accepted;
    };
    // The cases sit on both sides of each limit: ports 1 and 65535 pass while 0 and 65536 fail,
    // and page sizes may be zero but not negative or absent.
    const QList<Case> cases{
        {"zero tiles and rows", {{"tiles", 0}, {"rows", 0}}, true},
        {"negative tiles", {{"tiles", -3}}, false},
        {"negative rows", {{"rows", -1}}, false},
        {"no tiles at all", {{"tiles", QVariant()}}, false},
        {"port 0", {{"listenerPort", 0}}, false},
        {"port 65536", {{"listenerPort", 65536}}, false},
        {"port 1", {{"listenerPort", 1}}, true},
        {"port 65535", {{"listenerPort", 65535}}, true},
        {"a negative port", {{"listenerPort", -80}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alerts are compared as a whole list, so those of the previous case have to go first.
        alerts.clear();
        // No case submits 7 for tiles, so finding it after a refused save shows that tiles was
        // left alone. It is set on every pass because an accepted case overwrites it.
        settings().setTiles(7);
        EXPECT_EQ(form.Save(values(c.changes)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(alerts, QStringList{QStringLiteral("Preferences updated.")});
        } else {
            EXPECT_EQ(alerts, QStringList{QStringLiteral("Please enter valid data.")});
            EXPECT_EQ(settings().tiles().toLongLong(), 7) << "nothing written";
        }
    }
}

TEST_F(PreferencesFormTest, oversizedPageSizesAreClampedNotWrapped) {
    // 4294967297 is 2^32 + 1; keeping only its low 32 bits would give 1, a believable row count.
    // Both values must end at the largest int instead, 2147483647.
    ASSERT_TRUE(form.Save(values({{"tiles", 9999999999999.0}, {"rows", 4294967297.0}})));
    EXPECT_EQ(settings().tiles().toLongLong(), std::numeric_limits<int>::max());
    EXPECT_EQ(settings().rows().toLongLong(), std::numeric_limits<int>::max());
}

TEST_F(PreferencesFormTest, aSaveWritesTheSettingsAndTurnsOffThoseWithoutRows) {
    // The submitted map has no keys for these two, so they are switched on first; finding them off
    // afterwards can only be the work of the save.
    settings().setStatusbar(true);
    settings().setGradient(true);
    ASSERT_TRUE(form.Save(values({{"listenerPort", 8080},
                                  {"imagetheme", "Teal"},
                                  {"bartheme", "White"},
                                  {"background", "Noisy"},
                                  {"sslvalidation", false},
                                  {"debug", true}})));
    EXPECT_EQ(settings().listenerPort().toLongLong(), 8080);
    EXPECT_EQ(settings().imagetheme(), QStringLiteral("Teal"));
    EXPECT_EQ(settings().bartheme(), QStringLiteral("White"));
    EXPECT_EQ(settings().background(), QStringLiteral("Noisy"));
    EXPECT_FALSE(settings().sslvalidation());
    EXPECT_TRUE(settings().debug());
    EXPECT_FALSE(settings().statusbar());
    EXPECT_FALSE(settings().gradient());
}

TEST_F(PreferencesFormTest, theDeviceLanguageSwitchPinsOrFreesTheLanguage) {
    UserDefaults& defaults = UserDefaults::standard();
    // Switching the device language off stores "en" as the language list. This save comes first so
    // that the next one has an entry to remove.
    ASSERT_TRUE(form.Save(values({{"ioslanguage", false}})));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("AppleLanguages")).toStringList(), QStringList{"en"});
    ASSERT_TRUE(form.Save(values({{"ioslanguage", true}})));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("AppleLanguages")).isValid());
}

TEST_F(PreferencesFormTest, theMailRowIsThereOnlyWhenDebuggingWasOnAsTheFormWasBuilt) {
    // Builds a new form on each call, because the debug setting is read while the rows are
    // created; a form built earlier would not show the change.
    const auto hasMailRow = [] {
        const FmRootElementPtr root = PreferencesDetailViewController::createForm();
        for (const FmSectionPtr& section : root->sections())
            for (const FmElementPtr& row : section->elements())
                if (row->controllerAction() == QStringLiteral("onEmail:"))
                    return true;
        return false;
    };
    settings().setDebug(false);
    EXPECT_FALSE(hasMailRow());
    settings().setDebug(true);
    EXPECT_TRUE(hasMailRow());
}

TEST_F(PreferencesFormTest, defaultsAreStoredAtOnceAndShownInTheForm) {
    openBridges();
    // The theme and the port get values that differ from the expected defaults, so the reset is
    // visible in both; firstlaunch is set to check that the reset leaves it alone.
    settings().setFirstlaunch(false);
    settings().setImagetheme(QStringLiteral("Lime"));
    settings().setListenerPort(8080);
    list->settingsTouched(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->popupController != nullptr; }, 5000));
    // The settings menu's first item opens the form; the screen keeps naming the bridge form.
    list->showPreferences();
    PreferencesDetailViewController* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up again on every poll: the popup may be gone for a moment or still hold the
            // menu, and in both cases the result is null and the wait goes on.
            shown =
                host->popupController
                    ? qobject_cast<PreferencesDetailViewController*>(host->popupController->viewController())
                    : nullptr;
            return shown && shown->isViewLoaded() && shown->view()->isVisible();
        },
        5000));
    EXPECT_EQ(host->screen()->detailViewController, QStringLiteral("BridgeDetailViewController"));
    ASSERT_NE(field(shown, QStringLiteral("Incoming Port")), nullptr);
    EXPECT_EQ(digits(field(shown, QStringLiteral("Incoming Port"))->text()), QStringLiteral("8080"));

    // No Save follows, so the stored values checked below must have been written by this call
    // itself, and the open field must have been refreshed by it.
    shown->onDefaults(nullptr);

    EXPECT_EQ(settings().imagetheme(), QStringLiteral("Blue"));
    EXPECT_EQ(settings().listenerPort().toLongLong(), 12345);
    EXPECT_FALSE(settings().firstlaunch()) << "kept by a reset";
    EXPECT_EQ(digits(field(shown, QStringLiteral("Incoming Port"))->text()), QStringLiteral("12345"));
}

// The keyboard's Previous/Next/Done bar comes up over the form's bottom edge, as the phone's keyboard
// does, never over the rows right under the field: each text row scrolls clear of it when it takes the
// keyboard, and with Rows focused the Autofit Font switch under it stays uncovered, in both idioms.
TEST_F(PreferencesFormTest, theKeyboardBarCoversNeitherTheFocusedRowNorTheSwitchUnderIt) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openBridges(idiom.size, idiom.idiom);
        list->showPreferences();
        PreferencesDetailViewController* shown = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The form may be on the navigation stack or in a popup, depending on the idiom,
                // so both places are tried on each poll.
                shown = qobject_cast<PreferencesDetailViewController*>(navigation()->topViewController());
                if (!shown && host->popupController)
                    shown = qobject_cast<PreferencesDetailViewController*>(
                        host->popupController->viewController());
                return shown && shown->isViewLoaded() && shown->view()->isVisible();
            },
            5000));
        // Rows and bar have different parents, so their rectangles are compared in window
        // coordinates. mapTo needs the window to be an ancestor of the widget.
        const auto inWindow = [&](const QWidget* widget) {
            return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        };
        // Climbs from a widget to the table cell around it, and gives null when there is none.
        const auto rowOf = [](QWidget* widget) {
            while (widget && !qobject_cast<TableViewCell*>(widget))
                widget = widget->parentWidget();
            return widget;
        };
        // Rows comes a second time at the end so that it holds the focus, after the form has moved
        // for Incoming Port, when the switch under it is checked.
        for (const char* caption : {"Tiles", "Rows", "Incoming Port", "Rows"}) {
            SCOPED_TRACE(caption);
            QLineEdit* edit = nullptr;
            // The assignment inside the lambda is also its condition: polling stops at the first
            // non-null field.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (edit = field(shown, QString::fromLatin1(caption))); }, 5000));
            edit->setFocus(Qt::MouseFocusReason);
            QWidget* bar = InputDock::inputAccessoryView(edit);
            ASSERT_NE(bar, nullptr);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return SoftKeyboard::shared().isVisible() && bar->isVisible(); }, 5000));
            // Scrolling may still be under way when the bar appears, so the overlap is polled. A
            // failure here does not stop the test, and the bar's own position is still checked.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !inWindow(rowOf(edit)).intersects(inWindow(bar)); }, 5000))
                << "row " << inWindow(rowOf(edit)).y() << "+" << inWindow(rowOf(edit)).height() << ", bar "
                << inWindow(bar).y();
            // QRect::contains is true only if the whole bar lies inside the window, so a bar
            // partly off an edge fails too.
            EXPECT_TRUE(window->rect().contains(inWindow(bar)))
                << inWindow(bar).x() << "," << inWindow(bar).y() << " " << inWindow(bar).width() << "x"
                << inWindow(bar).height() << " in " << window->width() << "x" << window->height();
        }
        QWidget* autofit = nullptr;
        // The name alone is not enough: the widget must also be visible and sit inside a table
        // cell, because its row's rectangle is needed below.
        for (QWidget* widget : shown->view()->findChildren<QWidget*>())
            if (widget->accessibleName() == QStringLiteral("Autofit Font") && widget->isVisible() &&
                rowOf(widget))
                autofit = widget;
        ASSERT_NE(autofit, nullptr);
        EXPECT_FALSE(
            inWindow(rowOf(autofit))
                .intersects(inWindow(InputDock::inputAccessoryView(field(shown, QStringLiteral("Rows"))))));
    }
}

TEST_F(PreferencesFormTest, theDebugLogIsMailedAndDeletedOnlyWhenTheMailWasSent) {
    // Has to exist before onEmail is called, so that the draft lands here.
    RecordingComposer composer;
    const QString log = DebugHelper::singleton().logFile();
    // Each pass writes the log anew, so the outcome depends on that pass's result alone: the file
    // stays after Cancelled and Failed and is gone after Sent.
    for (const auto& [result, kept] :
         {std::pair{MailComposeResult::Cancelled, true}, std::pair{MailComposeResult::Failed, true},
          std::pair{MailComposeResult::Sent, false}}) {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a line of the log\n");
        // Closing flushes the buffered line to disk before the form picks up the log.
        file.close();
        form.onEmail(nullptr);
        ASSERT_FALSE(composer.completions.isEmpty());
        const MailDraft draft = composer.drafts.last();
        EXPECT_EQ(draft.subject, QStringLiteral("Debug Info"));
        EXPECT_EQ(draft.toRecipients, QStringList{PreferencesDetailViewController::supportAddress});
        ASSERT_EQ(draft.attachments.size(), 1);
        EXPECT_EQ(draft.attachments[0].mimeType, QStringLiteral("text/plain"));
        // Runs the form's handler directly, so whether the file still exists can be checked right
        // after the call.
        composer.completions.last()(result, {});
        EXPECT_EQ(QFile::exists(log), kept);
    }
}

} // namespace
