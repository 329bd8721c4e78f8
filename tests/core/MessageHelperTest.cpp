/*
 * Checks the messages shown to the user and the validation of input, with alerts recorded by a
 * presenter instead of being answered by a person. The fixture redirects the loggers into lists
 * and empties the table of localized texts, so each test can compare what was logged with what was
 * shown. The tests cover plain messages, errors and exceptions, then the validators for fields,
 * texts, records and dictionaries. The last one follows messages from the store and the file
 * manager to the same alerts.
 */
#include "core/messages/MessageHelper.h"
#include "core/errors/PLNException.h"
#include "core/files/FileManager.h"
#include "core/messages/ErrorRouting.h"
#include "core/messages/MessageLog.h"
#include "core/store/StoreErrors.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertSink.h"
#include "platform/Device.h"
#include "platform/RecordingAlertPresenter.h"
#include "support/PrivateHome.h"

#include <QObject>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class MessageHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty table the titles appear as their English keys, which is what most tests
        // compare with.
        LocalizedStrings::setTableForTesting({});
        // The loggers are set for the whole process and capture this fixture. TearDown must
        // therefore replace them before the fixture is destroyed, or a later log call would reach
        // a dead object.
        MessageLog::setErrorLogger([this](const ErrorInfo& error, bool unhandled) {
            loggedErrors.append(error);
            loggedUnhandled.append(unhandled);
        });
        MessageLog::setExceptionLogger([this](const std::exception& exception, bool unhandled) {
            loggedExceptions.append(QString::fromUtf8(exception.what()));
            loggedUnhandled.append(unhandled);
        });
    }
    void TearDown() override {
        MessageLog::setErrorLogger({});
        MessageLog::setExceptionLogger({});
        LocalizedStrings::setTableForTesting({});
    }

    // Fails the test unless there is exactly one alert. Tests that loop over cases clear the
    // alerts first, so that the count applies to the current case.
    const RecordingAlertPresenter::Shown& onlyAlert() const {
        EXPECT_EQ(alerts.count(), 1);
        return alerts.shown().first();
    }

    RecordingAlertPresenter alerts;
    QList<ErrorInfo> loggedErrors;
    QStringList loggedExceptions;
    // Filled by both loggers, in the order of the calls. GoogleTest builds a new fixture for each
    // test, so the lists start out empty.
    QList<bool> loggedUnhandled;
};

// A record in the spirit of a saved server: texts, a number that may be unset, and an id.
class BaseRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name = "base";
};

// The defaults make a record that passes validation, and each case then spoils one value. The uid
// starts empty because it is exempt, and port is a QVariant so that it can be unset, which an int
// could not show.
class DerivedRecord : public BaseRecord {
    Q_OBJECT
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString server MEMBER server)
    Q_PROPERTY(QVariant port MEMBER port)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool ssl MEMBER ssl)
public:
    QString uid;
    QString server = "db01";
    QVariant port = 1433;
    int count = 0;
    bool ssl = false;
};

// A gadget has a meta-object but no QObject base, so it exercises the validation overload that
// takes the record by reference.
class PlainRecord {
    Q_GADGET
    Q_PROPERTY(QString column MEMBER column)
    Q_PROPERTY(double value MEMBER value)
public:
    QString column = "Name";
    double value = 0;
};

QObject* textHolder(QObject* parent, const QString& text) {
    auto* field = new QObject(parent);
    // QObject declares no such property, so this creates a dynamic one that can be read by name
    // like the text of a real field. The parent deletes the holder.
    field->setProperty("text", text);
    return field;
}

TEST_F(MessageHelperTest, showMessageTitleFollowsTheFlagAndTheButtonIsAlwaysTheLiteralOK) {
    // The table offers a translation for OK, yet the button is expected to read OK. Only the
    // titles go through the table.
    LocalizedStrings::setTableForTesting({{"Error", "Fehler"}, {"Information", "Hinweis"}, {"OK", "Jawohl"}});
    const struct {
        bool error;
        const char* title;
    } cases[] = {{false, "Hinweis"}, {true, "Fehler"}};
    for (const auto& c : cases) {
        alerts.clear();
        MessageHelper::ShowMessage("Saved.", c.error);
        const auto& shown = onlyAlert();
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.message, "Saved.");
        EXPECT_EQ(shown.buttons, QStringList({"OK"}));
        EXPECT_EQ(shown.cancelButtonIndex, -1);
    }
}

TEST_F(MessageHelperTest, showMessageReturnsBeforeTheAnswerAndGivesTheScreenBack) {
    // Input is blocked beforehand, as it would be during a long task. ShowMessage must lift the
    // block, or the user could not answer the alert.
    Device::beginIgnoringInteractionEvents();
    MessageHelper::ShowMessage("Done.", false);
    EXPECT_FALSE(Device::isIgnoringInteractionEvents());
    ASSERT_NE(alerts.alert(0), nullptr);
    // The alert is still open after the call has returned, so ShowMessage does not wait for the
    // answer.
    EXPECT_TRUE(alerts.alert(0)->isVisible());
    EXPECT_TRUE(alerts.answer(0, 0));
}

TEST_F(MessageHelperTest, showMessageFromAnotherThreadIsShownOnTheMainThread) {
    QThread* worker = QThread::create([] { MessageHelper::ShowMessage("From the pool.", true); });
    worker->start();
    // Waiting here blocks the main thread without running its event loop. If ShowMessage waited
    // for the main thread to show the alert, the worker could not finish and this would time out.
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    // Runs the event loop until the message handed over by the worker has been shown, for at most
    // five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    EXPECT_EQ(alerts.shown().first().message, "From the pool.");
    EXPECT_EQ(alerts.alert(0)->thread(), QThread::currentThread());
}

TEST_F(MessageHelperTest, showMultipleMessageJoinsTheTextsWithCarriageReturnLineFeed) {
    MessageHelper::ShowMultipleMessage({"Name is invalid.", "Server is invalid.", "Port is invalid."}, true);
    const auto& shown = onlyAlert();
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.message, "Name is invalid.\r\nServer is invalid.\r\nPort is invalid.");
}

TEST_F(MessageHelperTest, showErrorLogsThenShowsTheFullDescription) {
    // A default ErrorInfo means that there is no error, so nothing is logged or shown.
    MessageHelper::ShowError(ErrorInfo{});
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(loggedErrors.isEmpty());

    const ErrorInfo error{"NetworkError", 99, "The network connection was lost."};
    MessageHelper::ShowError(error);
    ASSERT_EQ(loggedErrors.size(), 1);
    // The log receives the error itself, with its plain description, while the alert shows domain,
    // code and description together.
    EXPECT_EQ(loggedErrors.first().description, error.description);
    EXPECT_EQ(loggedUnhandled, QList<bool>({false}));
    const auto& shown = onlyAlert();
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.message, "Error Domain=NetworkError Code=99 \"The network connection was lost.\"");
}

TEST_F(MessageHelperTest, showExceptionLogsThenShowsTheReason) {
    // A null exception is ignored. The count of two at the end of the test also shows that it was
    // not logged.
    MessageHelper::ShowException(nullptr);
    EXPECT_EQ(alerts.count(), 0);

    const struct {
        std::function<void()> raise;
        const char* reason;
    } cases[] = {
        {[] { throw PLNException("The folder could not be created."); }, "The folder could not be created."},
        {[] { throw std::runtime_error("plain failure"); }, "plain failure"},
    };
    for (const auto& c : cases) {
        alerts.clear();
        try {
            c.raise();
        } catch (const std::exception& exception) {
            // The exception arrives as a reference to its base class, so the reason must be found
            // from the object itself. For a standard exception it is the text of what().
            MessageHelper::ShowException(exception);
        }
        const auto& shown = onlyAlert();
        EXPECT_EQ(shown.title, "Error");
        EXPECT_EQ(shown.message, c.reason);
    }
    EXPECT_EQ(loggedExceptions.size(), 2);
    EXPECT_EQ(loggedUnhandled, QList<bool>({false, false}));
}

TEST_F(MessageHelperTest, throwIfErrorRaisesPLNExceptionWithTheDescription) {
    EXPECT_NO_THROW(MessageHelper::throwIfError(ErrorInfo{}));
    // A description is used alone as the reason. If it is empty, the domain and code take its
    // place, so the reason is never blank.
    const struct {
        ErrorInfo error;
        const char* reason;
    } cases[] = {
        {{"FileError", 4, "The file doesn’t exist."}, "The file doesn’t exist."},
        // Without a sentence the user still learns what failed.
        {{"StoreError", 7, ""}, "Error Domain=StoreError Code=7 \"\""},
    };
    for (const auto& c : cases) {
        try {
            MessageHelper::throwIfError(c.error);
            // Reached only if nothing was thrown; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const PLNException& exception) {
            EXPECT_EQ(exception.name(), "PLNException");
            EXPECT_EQ(exception.reason(), QString::fromUtf8(c.reason));
        }
    }
    // Raising is all that throwIfError does for the user; showing the message is left to whoever
    // catches the exception.
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(MessageHelperTest, validateTextFieldsChecksEveryFieldAndComplainsOnce) {
    QObject owner;
    QObject noText;
    // A null pointer ends the list, so an empty field behind it is not looked at and the call
    // passes. An object without any text property counts as empty, and two empty fields still give
    // one alert.
    const struct {
        const char* name;
        QList<const QObject*> fields;
        bool valid;
    } cases[] = {
        {"all filled", {textHolder(&owner, "a"), textHolder(&owner, "b")}, true},
        {"one empty among filled",
         {textHolder(&owner, "a"), textHolder(&owner, ""), textHolder(&owner, "c")},
         false},
        {"two empty", {textHolder(&owner, ""), textHolder(&owner, "")}, false},
        {"no text at all", {&noText}, false},
        {"nothing given", {}, true},
        {"null first ends the list", {nullptr, textHolder(&owner, "")}, true},
        {"null ends the list", {textHolder(&owner, "a"), nullptr, textHolder(&owner, "")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        EXPECT_EQ(MessageHelper::ValidateTextFields(c.fields), c.valid);
        if (c.valid) {
            EXPECT_EQ(alerts.count(), 0);
        } else {
            const auto& shown = onlyAlert();
            EXPECT_EQ(shown.title, "Error");
            EXPECT_EQ(shown.message, "Please enter valid data.");
        }
    }
}

TEST_F(MessageHelperTest, validateTextStringComplainsOnceForAnyEmptyText) {
    // Null and empty differ only in first place. A null first text ends the check and everything
    // passes, even with an empty text behind it, whereas a null further on counts as empty and
    // fails.
    const struct {
        const char* name;
        QStringList texts;
        bool valid;
    } cases[] = {
        {"all filled", {"a", "b"}, true},
        {"nothing given", {}, true},
        {"two empty among filled", {"a", "", ""}, false},
        {"null first passes unchecked", {QString(), ""}, true},
        {"null first alone", {QString()}, true},
        {"empty first", {"", "b"}, false},
        {"later null counts as empty", {"a", QString()}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        EXPECT_EQ(MessageHelper::ValidateTextString(c.texts), c.valid);
        EXPECT_EQ(alerts.count(), c.valid ? 0 : 1);
    }
}

TEST_F(MessageHelperTest, validateRecordChecksDeclaredPropertiesAndThenTheBaseClass) {
    const struct {
        const char* name;
        std::function<void(DerivedRecord&)> change;
        bool valid;
    } cases[] = {
        {"only the uid is empty", [](DerivedRecord&) {}, true},
        {"a text is empty", [](DerivedRecord& r) { r.server.clear(); }, false},
        {"a number is unset", [](DerivedRecord& r) { r.port = QVariant(); }, false},
        {"numbers and flags at zero pass", [](DerivedRecord& r) { r.port = 0; }, true},
        {"the base class's text is empty", [](DerivedRecord& r) { r.name.clear(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new, valid record, so only the change made by the case can
        // decide the result.
        DerivedRecord record;
        c.change(record);
        // The second argument names the class where the check begins, and its base classes follow.
        // That is why clearing the base class's name fails here.
        EXPECT_EQ(MessageHelper::ValidateTextStringInObject(&record, &DerivedRecord::staticMetaObject),
                  c.valid);
    }
    // Checked from the base class only, the derived class's empty text does not count.
    DerivedRecord record;
    record.server.clear();
    EXPECT_TRUE(MessageHelper::ValidateTextStringInObject(&record, &BaseRecord::staticMetaObject));
    // A record that lacks a property of the class it is checked against misses that value.
    BaseRecord base;
    EXPECT_FALSE(MessageHelper::ValidateTextStringInObject(&base, &DerivedRecord::staticMetaObject));
    // The cast gives the null pointer the type of a record pointer, which selects the overload for
    // QObjects. A missing record counts as invalid.
    EXPECT_FALSE(MessageHelper::ValidateTextStringInObject(static_cast<const QObject*>(nullptr),
                                                           &BaseRecord::staticMetaObject));

    PlainRecord plain;
    EXPECT_TRUE(MessageHelper::ValidateTextStringInObject(plain, &PlainRecord::staticMetaObject));
    plain.column.clear();
    EXPECT_FALSE(MessageHelper::ValidateTextStringInObject(plain, &PlainRecord::staticMetaObject));
    // Validating a record only returns the result. Unlike the checks of fields, texts and
    // dictionaries, it shows no alert, so the caller has to tell the user.
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(MessageHelperTest, validateDictionaryChecksTextValuesButTheUid) {
    // Only values that hold text are checked. An unset Owner passes here, although an unset
    // property fails in the record check above, and an empty uid is exempt in both.
    const struct {
        const char* name;
        QVariantMap dictionary;
        bool valid;
    } cases[] = {
        {"empty", {}, true},
        {"filled texts", {{"Column", "Name"}, {"Value", "x"}}, true},
        {"empty uid", {{"uid", ""}, {"Column", "Name"}}, true},
        {"other kinds are not checked", {{"Count", 0}, {"Owner", QVariant()}, {"Column", "Name"}}, true},
        {"two empty texts", {{"Column", ""}, {"Value", ""}, {"Operator", "="}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        EXPECT_EQ(MessageHelper::ValidateTextStringInDict(c.dictionary), c.valid);
        EXPECT_EQ(alerts.count(), c.valid ? 0 : 1);
    }
}

TEST_F(MessageHelperTest, storeAndFileMessagesReachAlertsOnceRoutingIsInstalled) {
    PrivateHome home;
    installMessageRouting();
    StoreErrors::report(StoreErrors::errorTitle(), "The store could not be saved.");
    StoreErrors::report(StoreErrors::informationTitle(), "Duplicate Server.");
    auto folder = std::make_shared<FileInfo>();
    folder->name = "reports";
    folder->parent = FileManager::getHomeDirectory();
    // The first call creates the folder without a message. The second finds it there, returns
    // false and causes the third alert expected below.
    EXPECT_TRUE(FileManager::createDirectory(folder));
    EXPECT_FALSE(FileManager::createDirectory(folder));
    // The handlers are set for the whole process, so they are removed again before other tests use
    // the store or the file manager.
    StoreErrors::setReporter({});
    FileManager::setInformationHandler({});

    const struct {
        const char* title;
        const char* message;
    } expected[] = {
        {"Error", "The store could not be saved."},
        {"Information", "Duplicate Server."},
        {"Information", "Folder already exists."},
    };
    // Stops the test when the count is wrong, because the loop reads the alerts by index. They
    // must appear in the order of the calls above.
    ASSERT_EQ(alerts.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(alerts.shown().at(i).title, expected[i].title);
        EXPECT_EQ(alerts.shown().at(i).message, expected[i].message);
        EXPECT_EQ(alerts.shown().at(i).buttons, QStringList({"OK"}));
    }
}

} // namespace

#include "MessageHelperTest.moc"
