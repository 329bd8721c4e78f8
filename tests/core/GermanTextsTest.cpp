/*
 * Triggers five situations in which the core produces a text by itself, with German chosen as the
 * language, and compares each text word for word. The fixture routes the file, store and crash
 * reporters into one list, `shown`; the mail and file manager cases copy their alert or exception
 * text into it themselves. Each case thus ends in the same check: the list holds exactly one
 * string, the expected one. The reporters are global hooks, so SetUp installs them and TearDown
 * replaces them with empty ones.
 */
#include "core/debug/CrashAlert.h"
#include "core/debug/CrashHandlers.h"
#include "core/debug/UncaughtExceptionHandler.h"
#include "core/errors/NamedException.h"
#include "core/errors/PLNException.h"
#include "core/files/FileManager.h"
#include "core/messages/MailHelper.h"
#include "core/settings/Preferences.h"
#include "core/store/ManagedObjectHelper.h"
#include "core/store/StoreErrors.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/MailComposer.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A machine that can send mail, so the mail path reaches its own checks; nothing is ever composed here.
class ReadyComposer : public MailComposer {
public:
    // Installs itself and keeps the composer it replaces, which the destructor puts back; nested
    // instances must therefore end in reverse order.
    ReadyComposer() : previous_(MailComposer::setCurrent(this)) {}
    ~ReadyComposer() override { MailComposer::setCurrent(previous_); }
    bool canSendMail() override { return true; }
    // Counts the call and drops the completion without running it, so code that waits for an
    // answer would get none.
    void compose(const MailDraft&, Completion) override { ++composed; }
    int composed = 0;

private:
    MailComposer* previous_;
};

// Texts the core shows by itself, outside the named string operations, follow the German table too.
class GermanTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to precede the language settings below, which a later reset would discard.
        UserDefaults::standard().resetForTesting();
        Preferences::registerDefaults();
        LocalizedStrings::setTableForTesting({});
        Preferences().setIoslanguage(true);
        UserDefaults::standard().setObject(QStringLiteral("AppleLanguages"), QStringList{"de"});
        FileManager::setInformationHandler([this](const QString& message) { shown << message; });
        StoreErrors::setReporter(
            [this](const QString& title, const QString& message) { shown << title + ": " + message; });
        UncaughtExceptionHandler::resetFailureCountForTesting();
        // With an ender that does nothing, the crash case can return to the test and have its text
        // compared.
        CrashHandlers::setProcessEnder([] {});
        CrashAlert::setPresenter([this](const QString& title, const QString& message,
                                        const QStringList& buttons, CrashAlert::Answer answer) {
            // Keeps the first four lines of the message, fields 0 to 3: the advice, a blank line,
            // "Fehlerdetails:" and the reason "kaputt". Anything after them is cut, so the
            // expected text does not depend on it.
            shown << title + ": " + message.section(u'\n', 0, 3) + " [" + buttons.join(" | ") + "]";
            answer(1);
        });
    }
    // The handlers capture `this`, so they must be gone before the fixture is destroyed.
    void TearDown() override {
        CrashAlert::setPresenter({});
        CrashHandlers::setProcessEnder({});
        UncaughtExceptionHandler::resetFailureCountForTesting();
        StoreErrors::setReporter({});
        FileManager::setInformationHandler({});
        QDir(FileManager::documentsDirectory()).removeRecursively();
        UserDefaults::standard().resetForTesting();
    }

    static FileInfoPtr inDocuments(const QString& name) {
        auto info = std::make_shared<FileInfo>();
        info->name = name;
        info->parent = FileManager::getHomeDirectory();
        return info;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    PrivateHome home;
    RecordingAlertPresenter alerts;
    ReadyComposer composer;
    QStringList shown;
};

TEST_F(GermanTextsTest, textsShownOutsideTheNamedOperationsComeOutGerman) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
        QString expected;
    };
    // The first case creates the same folder twice: the single expected string means that the
    // first call stays silent and the second reports. In the last case a missing exception leaves
    // the list empty, which also fails the comparison.
    const std::vector<Case> cases = {
        {"folder that exists",
         [] {
             FileManager::createDirectory(inDocuments("A"));
             FileManager::createDirectory(inDocuments("A"));
         },
         QString::fromUtf8("Ordner existiert bereits.")},
        {"record deleted elsewhere", [] { ManagedObjectHelper::isDataOK(nullptr); },
         QString::fromUtf8("Information: Daten wurden durch die Synchronisierung geändert oder gelöscht.")},
        {"crash alert",
         [] {
             UncaughtExceptionHandler::handleCaughtException(
                 std::make_exception_ptr(NamedException("Test failure", "kaputt")));
         },
         QString::fromUtf8("Unbehandelte Ausnahme: Sie können versuchen fortzufahren, aber die Anwendung ist "
                           "möglicherweise instabil.\n\nFehlerdetails:\nkaputt [Beenden | Fortfahren]")},
        {"unreadable mail attachment",
         [this] {
             MailHelper::sendEmailToWithFile("support@example.com", "Debug Info", "/nonexistent/debug.log",
                                             nullptr, "text/plain");
             for (const auto& alert : alerts.shown())
                 shown << alert.title + ": " + alert.message;
         },
         QString::fromUtf8("Fehler: Die Datei „/nonexistent/debug.log“ konnte nicht gelesen werden.")},
        {"file manager failure",
         [this] {
             try {
                 FileManager::removeFileInfo(inDocuments(".."));
             } catch (const PLNException& exception) {
                 shown << exception.reason();
             }
         },
         QString::fromUtf8("„..“ ist kein gültiger Datei- oder Ordnername.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied, since the mail case copies every recorded alert and would
        // otherwise pick up older ones.
        shown.clear();
        alerts.clear();
        c.trigger();
        EXPECT_EQ(shown, QStringList{c.expected});
    }
    // The unreadable attachment must stop the mail before it reaches the composer.
    EXPECT_EQ(composer.composed, 0);
}

} // namespace
