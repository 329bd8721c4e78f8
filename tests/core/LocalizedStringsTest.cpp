/*
 * Checks which text LocalizedStrings returns for a given language setting: the fixed texts, the
 * formatted ones, the fallback for unknown keys, and lookups from several threads. Each test first
 * calls useLanguage, which writes the device language switch and the AppleLanguages entry, and
 * then compares the returned texts with literals. Those settings and the replacement table are
 * shared by the whole process, so the fixture resets them on both sides of each test. No reload
 * step stands between changing a setting and reading a text, because a lookup has to follow the
 * setting by itself.
 */
#include "core/strings/LocalizedStrings.h"
#include "core/settings/Preferences.h"
#include "platform/UserDefaults.h"
#include "support/PrivateHome.h"

#include <QFuture>
#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

// One row of the table below: a function that takes no arguments, with the English text it must
// return. A new fixed text needs only a new row, since the test walks the whole array.
struct FixedText {
    // Used only in the trace of a failing check, so that a mismatch can be tied to its function;
    // two rows may well expect the same text.
    const char* name;
    // The pointer type also picks the overload: Delete exists with and without an argument, and
    // only the form without one fits here. The form that takes an item name is checked in
    // formattedTextsFillTheTranslatedFormat.
    QString (*operation)();
    // Serves as the expected result and is at the same time the lookup key, because a key without
    // a translation is returned unchanged. Correcting a typo here alone makes the test fail, and
    // correcting it in the key as well cuts the link to the translations stored under the old
    // spelling.
    const char* english;
};

// Every fixed text, exactly as the string tables' keys read, typos and odd spacing included.
const FixedText fixedTexts[] = {
    {"InvalidTable", &LocalizedStrings::InvalidTable, "Table name is invalid."},
    {"NoColumns", &LocalizedStrings::NoColumns, "No Columns defined."},
    {"PreferencesUpdated", &LocalizedStrings::PreferencesUpdated, "Preferences updated."},
    {"NoQueryEmail", &LocalizedStrings::NoQueryEmail, "There is no query to email."},
    {"NoQuerySave", &LocalizedStrings::NoQuerySave, "There is no query to save."},
    {"QueryWindowNotAvaialble", &LocalizedStrings::QueryWindowNotAvaialble,
     "Query window is not available to show the result.Creating new query Window."},
    {"CheckedOut", &LocalizedStrings::CheckedOut, "File already checked out."},
    {"NotCheckedOut", &LocalizedStrings::NotCheckedOut, "File not checked out."},
    {"CheckedOutSuccess", &LocalizedStrings::CheckedOutSuccess, "File checked out successfully."},
    {"CheckedInSuccess", &LocalizedStrings::CheckedInSuccess, "File checked in successfully."},
    {"UndoChangesCompleted", &LocalizedStrings::UndoChangesCompleted, "Undo Changes Completed."},
    {"ItemNotLocked", &LocalizedStrings::ItemNotLocked, "Item is not Locked."},
    {"OperationSuccessful", &LocalizedStrings::OperationSuccessful, "Operation Completed Successfully."},
    {"WorkspaceDeleted", &LocalizedStrings::WorkspaceDeleted, "Workspace deleted successfully."},
    {"WorkspaceMappingDeleted", &LocalizedStrings::WorkspaceMappingDeleted,
     "Workspace mapping deleted successfully."},
    {"CreateBlankSolution", &LocalizedStrings::CreateBlankSolution,
     "First create a blank solution and then add projects to it."},
    {"SolutionCreated", &LocalizedStrings::SolutionCreated, "Solution Created Successfully."},
    {"MachineStateChanged", &LocalizedStrings::MachineStateChanged, "Machine state changed."},
    {"UserRemoved", &LocalizedStrings::UserRemoved, "User Removed successfully."},
    {"UserCreated", &LocalizedStrings::UserCreated, "User Created Successfully."},
    {"UserAddedToGroup", &LocalizedStrings::UserAddedToGroup, "User added to Group."},
    {"UserRemovedFromGroup", &LocalizedStrings::UserRemovedFromGroup, "User removed from Group."},
    {"PasswordNotMatch", &LocalizedStrings::PasswordNotMatch, "Password does not match."},
    {"PasswordChanged", &LocalizedStrings::PasswordChanged, "Password changed successfully."},
    {"UserAlreadyUnlocked", &LocalizedStrings::UserAlreadyUnlocked, "The user is already unlocked."},
    {"UserUnlocked", &LocalizedStrings::UserUnlocked, "User Unlocked."},
    {"ProjectIsNotOpen", &LocalizedStrings::ProjectIsNotOpen, "Project is  not open."},
    {"UserStateChanged", &LocalizedStrings::UserStateChanged, "User state changed."},
    {"DuplicateServer", &LocalizedStrings::DuplicateServer, "Duplicate Server."},
    {"NameInvalid", &LocalizedStrings::NameInvalid, "Name is invalid."},
    {"ServerInvalid", &LocalizedStrings::ServerInvalid, "Server is invalid."},
    {"UserInvalid", &LocalizedStrings::UserInvalid, "User is invalid."},
    {"PasswordInvalid", &LocalizedStrings::PasswordInvalid, "Password is invalid."},
    {"PortInvalid", &LocalizedStrings::PortInvalid, "Port is invalid."},
    {"DataSourceInvalid", &LocalizedStrings::DataSourceInvalid, "Data Source is invalid."},
    {"FileAlreadyExistsOverwrite", &LocalizedStrings::FileAlreadyExistsOverwrite,
     "File already exists. Overwrite?"},
    {"DuplicateEntry", &LocalizedStrings::DuplicateEntry, "Duplicate Entry."},
    {"MachineInvalid", &LocalizedStrings::MachineInvalid, "Machine is invalid."},
    {"DomainInvalid", &LocalizedStrings::DomainInvalid, "Domain is invalid."},
    {"BridgeServerInvalid", &LocalizedStrings::BridgeServerInvalid, "Bridge Server is invalid."},
    {"TimeoutInvalid", &LocalizedStrings::TimeoutInvalid, "Timeout invalid."},
    {"DatabaseInvalid", &LocalizedStrings::DatabaseInvalid, "Database is invalid."},
    {"Timeout", &LocalizedStrings::Timeout, "Timeout"},
    {"SSL", &LocalizedStrings::SSL, "SSL"},
    {"Yes", &LocalizedStrings::Yes, "Yes"},
    {"No", &LocalizedStrings::No, "No"},
    {"BridgeServer", &LocalizedStrings::BridgeServer, "Bridge Server"},
    {"Database", &LocalizedStrings::Database, "Database"},
    {"DataSource", &LocalizedStrings::DataSource, "Data Source"},
    {"WindowsAuthentication", &LocalizedStrings::WindowsAuthentication, "Windows Authentication"},
    {"ImageTheme", &LocalizedStrings::ImageTheme, "Image Theme"},
    {"Tiles", &LocalizedStrings::Tiles, "Tiles"},
    {"Rows", &LocalizedStrings::Rows, "Rows"},
    {"AutofitFont", &LocalizedStrings::AutofitFont, "Autofit Font"},
    {"SSLValidation", &LocalizedStrings::SSLValidation, "SSL Validation"},
    {"HideStatusbar", &LocalizedStrings::HideStatusbar, "Hide Statusbar(*)"},
    {"IncomeingPort", &LocalizedStrings::IncomeingPort, "Incoming Port"},
    {"Defaults", &LocalizedStrings::Defaults, "Defaults"},
    {"Preferences", &LocalizedStrings::Preferences, "Preferences"},
    {"Others", &LocalizedStrings::Others, "Others"},
    {"Style", &LocalizedStrings::Style, "Style"},
    {"SaveQuery", &LocalizedStrings::SaveQuery, "Save Query"},
    {"OpenQuery", &LocalizedStrings::OpenQuery, "Open Query"},
    {"FileCheckedOut", &LocalizedStrings::FileCheckedOut, "File checked out successfully."},
    {"FileCheckedIn", &LocalizedStrings::FileCheckedIn, "File checked in successfully."},
    {"WorkItemTypeInvalid", &LocalizedStrings::WorkItemTypeInvalid, "WorkItem type is invalid."},
    {"TitleInvalid", &LocalizedStrings::TitleInvalid, "Title is invalid."},
    {"DescriptionInvalid", &LocalizedStrings::DescriptionInvalid, "Description is invalid."},
    {"AssignedToInvalid", &LocalizedStrings::AssignedToInvalid, "Assigned To is invalid."},
    {"StateIsInvalid", &LocalizedStrings::StateIsInvalid, "State is invalid."},
    {"ReasonIsInvalid", &LocalizedStrings::ReasonIsInvalid, "Reason is invalid."},
    {"TFSUrlIsInvalid", &LocalizedStrings::TFSUrlIsInvalid, "TFS Url is invalid."},
    {"TFSUrl", &LocalizedStrings::TFSUrl, "TFS Url"},
    {"TestResults", &LocalizedStrings::TestResults, "Test Results"},
    {"CreateSolutionFolder", &LocalizedStrings::CreateSolutionFolder, "Create Solution Folder"},
    {"ProjectName", &LocalizedStrings::ProjectName, "Project Name"},
    {"ItemName", &LocalizedStrings::ItemName, "Item Name"},
    {"OpenSolution", &LocalizedStrings::OpenSolution, "Open Solution"},
    {"NewSolution", &LocalizedStrings::NewSolution, "New Solution"},
    {"AddExistingProject", &LocalizedStrings::AddExistingProject, "Add Existing Project"},
    {"AddExistingitem", &LocalizedStrings::AddExistingitem, "Add Existing Item"},
    {"OpenTestDll", &LocalizedStrings::OpenTestDll, "Open Test dll"},
    {"SelectTemplate", &LocalizedStrings::SelectTemplate, "Select Template"},
    {"SelectProject", &LocalizedStrings::SelectProject, "Select Project"},
    {"SelectAssembly", &LocalizedStrings::SelectAssembly, "Select Assembly"},
    {"OpenAssembly", &LocalizedStrings::OpenAssembly, "Open Assembly"},
    {"Errors", &LocalizedStrings::Errors, "Errors"},
    {"FirstNameIsInvalid", &LocalizedStrings::FirstNameIsInvalid, "FirstName is invalid."},
    {"LastNameIsInvalid", &LocalizedStrings::LastNameIsInvalid, "LastName is invalid."},
    {"LogonNameIsInvalid", &LocalizedStrings::LogonNameIsInvalid, "LogonName is invalid."},
    {"NewPassword", &LocalizedStrings::NewPassword, "New Password\n"},
    {"RetypePassword", &LocalizedStrings::RetypePassword, "Retype Password"},
    {"Machine", &LocalizedStrings::Machine, "Machine"},
    {"Domain", &LocalizedStrings::Domain, "Domain"},
    {"FirstName", &LocalizedStrings::FirstName, "First Name"},
    {"LastName", &LocalizedStrings::LastName, "Last Name"},
    {"LogonName", &LocalizedStrings::LogonName, "Logon Name"},
    {"AddWorkItem", &LocalizedStrings::AddWorkItem, "Add WorkItem"},
    {"EditWorkItem", &LocalizedStrings::EditWorkItem, "Edit WorkItem"},
    {"QueryExecutionCompleted", &LocalizedStrings::QueryExecutionCompleted,
     "Query execution completed. Do you want to see the result?"},
    {"Record", &LocalizedStrings::Record, "Record"},
    {"QueryInvalid", &LocalizedStrings::QueryInvalid, "Invalid Query"},
    {"feature", &LocalizedStrings::feature, "feature"},
    {"Table", &LocalizedStrings::Table, "Table"},
    {"Start", &LocalizedStrings::Start, "Start"},
    {"Stop", &LocalizedStrings::Stop, "Stop"},
    {"Result", &LocalizedStrings::Result, "Result"},
    {"BarTheme", &LocalizedStrings::BarTheme, "Bar Theme"},
    {"AddColumn", &LocalizedStrings::AddColumn, "Add Column"},
    {"EditColumn", &LocalizedStrings::EditColumn, "Edit Column"},
    {"AddTable", &LocalizedStrings::AddTable, "Add Table"},
    {"EditTable", &LocalizedStrings::EditTable, "Edit Table"},
    {"UndoSelectedItem", &LocalizedStrings::UndoSelectedItem, "Undo the selected item?"},
    {"Language", &LocalizedStrings::Language, "*Device Language"},
    {"UnlockSelectedItem", &LocalizedStrings::UnlockSelectedItem, "Unlock the selected item?"},
    {"Restart", &LocalizedStrings::Restart, "Restart"},
    {"Background", &LocalizedStrings::Background, "Background"},
    {"Gradient", &LocalizedStrings::Gradient, "Gradient"},
    {"Debug", &LocalizedStrings::Debug, "Debug"},
    {"EmailDebugInfo", &LocalizedStrings::EmailDebugInfo, "EMail Debug Info"},
    {"CharSetInvalid", &LocalizedStrings::CharSetInvalid, "Charset invalid."},
    {"Error", &LocalizedStrings::Error, "Error"},
    {"Information", &LocalizedStrings::Information, "Information"},
    {"OK", &LocalizedStrings::OK, "Ok"},
    {"Cancel", &LocalizedStrings::Cancel, "Cancel"},
    {"MailNotConfigured", &LocalizedStrings::MailNotConfigured, "Mail not Configured."},
    {"AttachedCSV", &LocalizedStrings::AttachedCSV, "Please find the attached csv file."},
    {"NoDrive", &LocalizedStrings::NoDrive, "No Drive selected."},
    {"InvalidDirectory", &LocalizedStrings::InvalidDirectory, "Invalid Directory."},
    {"InvalidFileName", &LocalizedStrings::InvalidFileName, "Invalid File Name."},
    {"FolderExists", &LocalizedStrings::FolderExists, "Folder already exists."},
    {"PleaseSelectRow", &LocalizedStrings::PleaseSelectRow, "Please select a Row."},
    {"DeleteRecord", &LocalizedStrings::DeleteRecord, "Delete Record?"},
    {"Confirmation", &LocalizedStrings::Confirmation, "Confirmation"},
    {"NoDataEmail", &LocalizedStrings::NoDataEmail, "No data to Email."},
    {"New", &LocalizedStrings::New, "New"},
    {"Close", &LocalizedStrings::Close, "Close"},
    {"None", &LocalizedStrings::None, "None"},
    {"InvalidName", &LocalizedStrings::InvalidName, "Invalid Name."},
    {"Operator", &LocalizedStrings::Operator, "Operator"},
    {"Column", &LocalizedStrings::Column, "Column"},
    {"Value", &LocalizedStrings::Value, "Value"},
    {"Open", &LocalizedStrings::Open, "Open"},
    {"Save", &LocalizedStrings::Save, "Save"},
    {"Ascending", &LocalizedStrings::Ascending, "Ascending"},
    {"Descending", &LocalizedStrings::Descending, "Descending"},
    {"First", &LocalizedStrings::First, "First"},
    {"Last", &LocalizedStrings::Last, "Last"},
    {"Next", &LocalizedStrings::Next, "Next"},
    {"Previous", &LocalizedStrings::Previous, "Previous"},
    {"EqualTo", &LocalizedStrings::EqualTo, "Equal To"},
    {"NotEqualTo", &LocalizedStrings::NotEqualTo, "Not Equal To"},
    {"GreaterThan", &LocalizedStrings::GreaterThan, "Greater Than"},
    {"GreaterThanOrEqualTo", &LocalizedStrings::GreaterThanOrEqualTo, "Greater Than or Equal To"},
    {"LessThan", &LocalizedStrings::LessThan, "Less Than"},
    {"LessThanOrEqualTo", &LocalizedStrings::LessThanOrEqualTo, "Less Than or Equal To"},
    {"Contains", &LocalizedStrings::Contains, "Contains"},
    {"NotContains", &LocalizedStrings::NotContains, "Not Contains"},
    {"And", &LocalizedStrings::And, "And"},
    {"Or", &LocalizedStrings::Or, "Or"},
    {"Sort", &LocalizedStrings::Sort, "Sort"},
    {"Filter", &LocalizedStrings::Filter, "Filter"},
    {"Add", &LocalizedStrings::Add, "Add"},
    {"Edit", &LocalizedStrings::Edit, "Edit"},
    {"Delete", &LocalizedStrings::Delete, "Delete"},
    {"Detail", &LocalizedStrings::Detail, "Detail"},
    {"CreateFolder", &LocalizedStrings::CreateFolder, "Create Folder"},
    {"Name", &LocalizedStrings::Name, "Name"},
    {"Server", &LocalizedStrings::Server, "Server"},
    {"Port", &LocalizedStrings::Port, "Port"},
    {"User", &LocalizedStrings::User, "User"},
    {"LoginInfo", &LocalizedStrings::LoginInfo, "Login Info"},
    {"Password", &LocalizedStrings::Password, "Password"},
    {"SortColumns", &LocalizedStrings::SortColumns, "Sort Columns"},
    {"LatestBridgeServer", &LocalizedStrings::LatestBridgeServer,
     "Make sure you have the latest Tarnwick Bridge Server running."},
    {"FolderCreated", &LocalizedStrings::FolderCreated, "Folder Created."},
    {"InvalidData", &LocalizedStrings::InvalidData, "Please enter valid data."},
    {"Order", &LocalizedStrings::Order, "Order"},
    {"Search", &LocalizedStrings::Search, "Search"},
    {"DataHasChanged", &LocalizedStrings::DataHasChanged, "Data has been changed or deleted by Sync."},
    {"SaveSuccess", &LocalizedStrings::SaveSuccess, "Successfully Saved."},
    {"Backup", &LocalizedStrings::Backup, "Backup"},
    {"OperationFailed", &LocalizedStrings::OperationFailed, "Operation Failed"},
    {"Yours", &LocalizedStrings::Yours, "Yours"},
    {"FileBrowser", &LocalizedStrings::FileBrowser, "File Browser"},
    {"ImportCSV", &LocalizedStrings::ImportCSV, "Import CSV"},
    {"TilesTheme", &LocalizedStrings::TilesTheme, "Tiles Theme"},
    {"Reminder", &LocalizedStrings::Reminder, "Reminder"},
    {"Once", &LocalizedStrings::Once, "Once"},
    {"Weekly", &LocalizedStrings::Weekly, "Weekly"},
    {"ResetReminders", &LocalizedStrings::ResetReminders, "Reset Reminders"},
    {"Date", &LocalizedStrings::Date, "Date"},
    {"Reminders", &LocalizedStrings::Reminders, "Reminders"},
    {"Notifications", &LocalizedStrings::Notifications, "Notifications"},
    {"FileAlreadyExists", &LocalizedStrings::FileAlreadyExists, "File already exists."},
    {"List", &LocalizedStrings::List, "List"},
    {"Local", &LocalizedStrings::Local, "Local"},
    {"Online", &LocalizedStrings::Online, "Online"},
    {"MailCSV", &LocalizedStrings::MailCSV, "Mail CSV"},
    {"MailPDF", &LocalizedStrings::MailPDF, "Mail PDF"},
    {"MailXLS", &LocalizedStrings::MailXLS, "Mail XLS"},
    {"SaveCSV", &LocalizedStrings::SaveCSV, "Save CSV"},
    {"SavePDF", &LocalizedStrings::SavePDF, "Save PDF"},
    {"SaveXLS", &LocalizedStrings::SaveXLS, "Save XLS"},
    {"Options", &LocalizedStrings::Options, "Options"},
};

// GoogleTest builds a new fixture object for each test, so home_ and prefs_ start afresh, but
// LocalizedStrings and UserDefaults::standard() outlive it. What one test sets there would
// otherwise be seen by the next, and the outcome would depend on the order of the tests.
class LocalizedStringsTest : public ::testing::Test {
protected:
    // Declared ahead of prefs_, so C++ constructs it first and destroys it last: the Preferences
    // object lives wholly within the lifetime of the private home.
    PrivateHome home_;
    Preferences prefs_;

    void SetUp() override {
        // The store is reset before the defaults are registered, so a test starts from the
        // registered defaults and not from a language that an earlier test chose.
        UserDefaults::standard().resetForTesting();
        Preferences::registerDefaults();
        // An empty table means "no replacement", not "a table without texts": lookups go back to
        // the tables chosen by the language setting.
        LocalizedStrings::setTableForTesting({});
    }
    // GoogleTest runs this even when a test body returns early at a failed ASSERT, so a
    // replacement table or a pinned language does not leak into the next test.
    void TearDown() override {
        LocalizedStrings::setTableForTesting({});
        UserDefaults::standard().resetForTesting();
    }

    // What the settings form does: follow the device, optionally pinned to a language, or English.
    void useLanguage(bool followDevice, const QStringList& pinned = {}) {
        // The switch outranks the list: with followDevice false the texts are English even if
        // pinned names German. The list matters only when the switch is on.
        prefs_.setIoslanguage(followDevice);
        // An empty list removes the entry instead of storing an empty one, so a language pinned by
        // an earlier call in the same test is gone. For example, useLanguage(true, {"de"})
        // followed by useLanguage(false) leaves no "de" behind.
        if (pinned.isEmpty())
            UserDefaults::standard().removeObject(QStringLiteral("AppleLanguages"));
        else
            UserDefaults::standard().setObject(QStringLiteral("AppleLanguages"), pinned);
    }
};

// Reaches English by two roads: with the device language switched off, and with a device language
// for which no table is found. Both must give the same texts, so one expected column is enough.
TEST_F(LocalizedStringsTest, everyFixedTextIsItsEnglishTextWhenNoTranslationApplies) {
    struct Setting {
        const char* label;
        bool followDevice;
        QStringList pinned;
    };
    // English pinned, and a device language that ships no table.
    const Setting settings[] = {{"english", false, {}}, {"french device", true, {"fr-FR"}}};
    // The French row pins "fr-FR" rather than leaving the list empty, so the result does not hang
    // on the language of the machine that runs the test.
    for (const Setting& setting : settings) {
        useLanguage(setting.followDevice, setting.pinned);
        for (const FixedText& text : fixedTexts) {
            // The trace reads like "french device NoColumns". The label is turned into a
            // std::string first because two plain character pointers cannot be joined with a plus
            // sign.
            SCOPED_TRACE(std::string(setting.label) + " " + text.name);
            // EXPECT lets the loop go on after a mismatch, so one run lists each text that differs
            // and not just the first.
            EXPECT_EQ(text.operation(), QString::fromUtf8(text.english));
        }
    }
}

// Guards the texts that look like mistakes and could be tidied away by a well-meant edit: two
// pairs of functions with equal wording, the "Ok" with a small k, and a prompt that ends in a line
// break.
TEST_F(LocalizedStringsTest, textsThatShareAKeyAndTheOddOnesReadAsWritten) {
    useLanguage(false);
    // Compares the two functions with each other only; the wording itself is held by their rows in
    // fixedTexts. Changing the text of one function of a pair without the other fails here.
    EXPECT_EQ(LocalizedStrings::CheckedOutSuccess(), LocalizedStrings::FileCheckedOut());
    EXPECT_EQ(LocalizedStrings::CheckedInSuccess(), LocalizedStrings::FileCheckedIn());
    EXPECT_EQ(LocalizedStrings::OK(), "Ok");
    // The line break is part of the text and of its lookup key. Trimming it would change the key,
    // and the German entry, which also ends in a line break, would no longer be found.
    EXPECT_TRUE(LocalizedStrings::NewPassword().endsWith(u'\n'));
}

// Covers how a language code leads to a table: an exact code, a code with a region in either
// spelling, and a code that has no table, which ends in the English keys.
TEST_F(LocalizedStringsTest, deviceLanguageSettingChoosesTheTable) {
    struct Case {
        const char* label;
        bool followDevice;
        QStringList pinned;
        // Two texts are compared per row, and both differ between English and German, so a wrong
        // table shows up in either of them.
        const char* error;
        const char* cancel;
    };
    // In the regional row the list is "de-AT", then "en": the region is dropped to find the German
    // table, and that wins over the exact match further down the list. The "de_CH" row shows that
    // an underscore separates the region just as a hyphen does. The fourth row keeps "de" in the
    // list and still expects English, because the switch is off.
    const Case cases[] = {
        {"german device", true, {"de"}, "Fehler", "Abbrechen"},
        {"regional code finds the language table", true, {"de-AT", "en"}, "Fehler", "Abbrechen"},
        {"underscore form", true, {"de_CH"}, "Fehler", "Abbrechen"},
        {"device language off pins english", false, {"de"}, "Error", "Cancel"},
        {"language without a table", true, {"fr"}, "Error", "Cancel"},
    };
    // All rows run in one fixture without a reset between them, so each row also checks the change
    // from the one before: the fourth must leave the German table that the third one used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useLanguage(c.followDevice, c.pinned);
        EXPECT_EQ(LocalizedStrings::Error(), QString::fromUtf8(c.error));
        EXPECT_EQ(LocalizedStrings::Cancel(), QString::fromUtf8(c.cancel));
    }
}

// Switches from German to English within one test. A text that was kept from its first lookup, or
// a table chosen once at start, would still read "Schließen" after the second useLanguage call.
TEST_F(LocalizedStringsTest, switchingTheSettingSwitchesTextsAtOnce) {
    useLanguage(true, {"de"});
    EXPECT_EQ(LocalizedStrings::Close(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(LocalizedStrings::NewPassword(), "Neues Kennwort\n");
    // This text has no row in fixedTexts, so its German and its English wording are both checked
    // in this test.
    EXPECT_EQ(LocalizedStrings::iOS7Style(), "iOS7 Stil");

    // Turns the switch off and, as no list is passed, removes the "de" entry too, so both settings
    // change in one step.
    useLanguage(false);
    EXPECT_EQ(LocalizedStrings::Close(), "Close");
    EXPECT_EQ(LocalizedStrings::iOS7Style(), "iOS7 Style");
}

// German is active here on purpose: a table is loaded, and the key is still returned when that
// table has no entry for it. A missing translation therefore shows readable English instead of a
// blank.
TEST_F(LocalizedStringsTest, missingKeyShowsTheKey) {
    useLanguage(true, {"de"});
    EXPECT_EQ(LocalizedStrings::getLocalizedString("No such text anywhere."), "No such text anywhere.");
    // An empty key must come back empty. Qt treats a null and an empty QString as equal, so the
    // check holds whichever of the two is returned.
    EXPECT_EQ(LocalizedStrings::getLocalizedString(QString()), QString());
    // Left untranslated in the German table.
    EXPECT_EQ(LocalizedStrings::SSL(), "SSL");
}

// The argument is put into the format after translation, not before. Otherwise the lookup would
// search for "Delete Workspace?", a key that would need an entry for each possible item name.
TEST_F(LocalizedStringsTest, formattedTextsFillTheTranslatedFormat) {
    struct Case {
        const char* label;
        bool followDevice;
        QString deleteText;
        QString selectedText;
    };
    // The argument changes its place with the language. "Workspace" stands last in "Delete
    // Workspace?" but first in "Workspace löschen?", while "Undo" opens the English sentence and
    // follows the colon in the German one.
    const Case cases[] = {
        {"english", false, "Delete Workspace?", "Undo the selected item?"},
        {"german reorders", true, QString::fromUtf8("Workspace löschen?"),
         QString::fromUtf8("Ausgewähltes Element: Undo?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both rows pin "de" and differ only in the switch, so the English row also proves that
        // the pinned language is ignored for formatted texts.
        useLanguage(c.followDevice, {"de"});
        EXPECT_EQ(LocalizedStrings::Delete(QStringLiteral("Workspace")), c.deleteText);
        EXPECT_EQ(LocalizedStrings::SelectedItem(QStringLiteral("Undo")), c.selectedText);
    }
    // The loop ended in German, so the language is set again before the English checks that
    // follow.
    useLanguage(false);
    // Without an argument this is the plain caption "Delete", a different text from the question
    // built by the overload that takes an item name.
    EXPECT_EQ(LocalizedStrings::Delete(), "Delete");
    // Two arguments fill the two placeholders from left to right. The quotes around the first
    // placeholder and the colon inside "onSave:" are copied as they are.
    EXPECT_EQ(LocalizedStrings::getMessageWithFormat("No method '%@' was found on controller %@",
                                                     "onSave:", "Form"),
              "No method 'onSave:' was found on controller Form");
}

// While a test table is set it stands in for the loaded one completely and is not merged with it.
// Tests in other files rely on this to fix a single text without knowing the active language.
TEST_F(LocalizedStringsTest, testTableReplacesTheLoadedOneUntilCleared) {
    useLanguage(true, {"de"});
    // The table holds "Error" alone, although the language setting still points to German.
    LocalizedStrings::setTableForTesting({{"Error", "Oops"}});
    EXPECT_EQ(LocalizedStrings::Error(), "Oops");
    // "Cancel" is absent from the test table, so the key itself comes back; falling through to the
    // German table would have given "Abbrechen".
    EXPECT_EQ(LocalizedStrings::Cancel(), "Cancel");

    // Clearing brings the German table back without another useLanguage call, so the language
    // setting was left untouched by the replacement.
    LocalizedStrings::setTableForTesting({});
    EXPECT_EQ(LocalizedStrings::Error(), "Fehler");
}

// Runs the first lookups for a language from several threads at once. A reader that saw a
// half-loaded table would get the English key instead of the German text. The setting is written
// on the test thread before a task starts, so the tasks themselves only read.
TEST_F(LocalizedStringsTest, poolThreadsLookUpWhileTheTableLoads) {
    // A language code not asked for before, so the threads race to load its table.
    useLanguage(true, {"de-LU"});
    // Keeps a handle on each task, so the test can collect its verdict and wait for its end.
    QList<QFuture<bool>> futures;
    // Eight tasks of 200 rounds with two lookups each make up to 3200 lookups. How many tasks
    // really overlap depends on the size of the global thread pool.
    for (int i = 0; i < 8; ++i) {
        // The lambda captures nothing, so LocalizedStrings and what lies behind it is all the
        // tasks share. Each one returns a verdict, which is checked back on the test thread.
        futures << QtConcurrent::run([] {
            // Once this turns false, the && chain skips the remaining lookups, so a task that met
            // one wrong text cannot report success later.
            bool same = true;
            for (int n = 0; n < 200; ++n)
                same = same && LocalizedStrings::Save() == "Speichern" &&
                       LocalizedStrings::Delete("x") == QString::fromUtf8("x löschen?");
            return same;
        });
    }
    // result() blocks until its task has finished. EXPECT matters here: an ASSERT would leave the
    // loop at the first failure, and TearDown could then reset the settings while other tasks are
    // still reading them.
    for (QFuture<bool>& future : futures)
        EXPECT_TRUE(future.result());
}

} // namespace
