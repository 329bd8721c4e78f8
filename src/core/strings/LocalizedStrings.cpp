/*
 * Looks up the application's texts in the language the user settings choose. The English text is
 * itself the key, so a missing table or entry simply yields English. A lookup first asks whether a
 * test table is set; otherwise chosenLanguage picks a code, tableFor finds its table in the cache
 * or has loadTable read it from the compiled-in resources, and the key is looked up there. One
 * read-write lock guards the shared state, and it is not held while a table is being read. The
 * long list at the end turns each label into a member function.
 */
#include "core/strings/LocalizedStrings.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QReadWriteLock>
#include <QStringList>
#include <memory>
#include <mutex>

// The string tables are compiled into this static library; without this nothing would pull them in.
static void initStringResources() {
    // The macro declares a function with global linkage, so this wrapper has to stay outside the
    // namespace below; inside it the link would fail.
    Q_INIT_RESOURCE(pellorin);
}

namespace {

using Table = QHash<QString, QString>;

// The lock guards the other members. It is not recursive, so a function holding it must not call
// another that takes it for writing.
struct Tables {
    QReadWriteLock lock;
    // While set, lookups are answered from testTable alone, and neither the settings nor the
    // resources are consulted.
    bool testing = false;
    Table testTable;
    // Loaded on first use per language code; a language without a table maps to an empty one.
    QHash<QString, std::shared_ptr<const Table>> byLanguage;
};

Tables& tables() {
    static Tables instance;
    return instance;
}

// A file that cannot be opened or parsed gives an empty table, which makes the lookups fall back
// to their keys.
Table readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error leaves a null document, so this one test catches both broken JSON and valid
    // JSON that holds something else, such as an array.
    if (!document.isObject()) {
        qWarning("String table %s is not a JSON object: %s", qPrintable(path),
                 qPrintable(error.errorString()));
        return {};
    }
    Table table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An empty or non-text entry would blank the label; the English text is the better fallback.
        const QString text = it.value().toString();
        if (!text.isEmpty())
            table.insert(it.key(), text);
    }
    return table;
}

// "de-DE" tries de_DE.json, then de.json; a named table lies in a folder of that name.
std::shared_ptr<const Table> loadTable(const QString& tableName, const QString& language) {
    // Lookups may come from several threads at once. call_once makes the others wait until the
    // resources are registered, so the exists() test below does not miss a table.
    static std::once_flag resourcesLoaded;
    std::call_once(resourcesLoaded, initStringResources);

    QString code = language;
    // Brings both spellings together: a pinned language may read "de-DE", while the system
    // locale's name reads "de_DE".
    code.replace(u'-', u'_');
    QStringList candidates{code};
    const qsizetype separator = code.indexOf(u'_');
    // The cut is at the first underscore: "zh-Hant-TW" tries zh_Hant_TW and then zh, but not
    // zh_Hant. A plain "en" has no separator and stays the only candidate.
    if (separator > 0)
        candidates << code.left(separator);
    // The first file that exists is used alone; tables are not merged. A key missing from
    // de_DE.json therefore shows in English even if de.json has it.
    for (const QString& candidate : candidates) {
        const QString path = tableName.isEmpty()
                                 ? QStringLiteral(":/strings/%1.json").arg(candidate)
                                 : QStringLiteral(":/strings/%1/%2.json").arg(tableName, candidate);
        if (QFile::exists(path))
            return std::make_shared<const Table>(readTable(path));
    }
    // An empty table, not a null pointer: tableFor takes null to mean "not loaded yet", and
    // getLocalizedString dereferences the result unchecked.
    return std::make_shared<const Table>();
}

std::shared_ptr<const Table> tableFor(const QString& tableName, const QString& language) {
    Tables& t = tables();
    // The default table in "de" is cached as "de", a table named "Menu" as "Menu/de". The code is
    // used as spelled, so "de-DE" and "de_DE" get separate entries with equal content.
    const QString key = tableName.isEmpty() ? language : tableName + u'/' + language;
    {
        // The inner block ends the read lock before the write lock is taken below; asking for the
        // write lock while still holding this one would deadlock.
        QReadLocker lock(&t.lock);
        // A missing key gives a null pointer. The copied pointer shares ownership, so the table
        // stays alive after the lock is released.
        if (auto found = t.byLanguage.value(key))
            return found;
    }
    // Read without the lock, so that lookups on other threads need not wait for the file. The
    // price is that two threads may load the same table.
    std::shared_ptr<const Table> loaded = loadTable(tableName, language);
    QWriteLocker lock(&t.lock);
    // Another thread may have loaded it meanwhile; both copies are equal.
    return *t.byLanguage.insert(key, loaded);
}

// Following the device means the pinned "AppleLanguages" list when there is one, else the system's
// language; not following it means English.
QString chosenLanguage() {
    // Asked again on each lookup, so a changed setting shows in the next text fetched; the cache
    // needs no clearing because it is kept per language.
    const UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.boolForKey(QStringLiteral("ioslanguage")))
        return QStringLiteral("en");
    // Only the first entry counts: "fr-CA" followed by "en" gives "fr-CA", and the second is not
    // tried as a fallback. A blank first entry leads to the system's language.
    const QStringList pinned = defaults.objectForKey(QStringLiteral("AppleLanguages")).toStringList();
    if (!pinned.isEmpty() && !pinned.first().trimmed().isEmpty())
        return pinned.first().trimmed();
    return QLocale::system().name();
}

} // namespace

// An empty table name stands for the default table, which lies directly in the strings folder.
QString LocalizedStrings::getLocalizedString(const QString& key) {
    return getLocalizedString(key, QString());
}

QString LocalizedStrings::getLocalizedString(const QString& key, const QString& table) {
    {
        Tables& t = tables();
        // Held only for this block. tableFor takes the same lock, possibly for writing, so calling
        // it from in here could block forever.
        QReadLocker lock(&t.lock);
        // The table name is ignored under test, so one flat map serves the named tables as well.
        if (t.testing)
            return t.testTable.value(key, key);
    }
    // The key is passed as the default value too, so an untranslated "Save Query" comes back as
    // "Save Query" and not as an empty label.
    return tableFor(table, chosenLanguage())->value(key, key);
}

void LocalizedStrings::setTableForTesting(QHash<QString, QString> table) {
    Tables& t = tables();
    QWriteLocker lock(&t.lock);
    // Must come before the move, which may leave the argument empty. Passing an empty table ends
    // the testing state and brings back the normal lookup.
    t.testing = !table.isEmpty();
    t.testTable = std::move(table);
}

QString LocalizedStrings::SelectedItem(const QString& verb) {
    return getMessageWithFormat(QStringLiteral("%@ the selected item?"), verb);
}

// The overload with a name builds a question; the one without, defined by the list below, is the
// bare "Delete" label.
QString LocalizedStrings::Delete(const QString& name) {
    return getMessageWithFormat(QStringLiteral("Delete %@?"), name);
}

// Here the pattern itself does not go through getLocalizedString; only the word put in for the
// placeholder is translated, by Style().
QString LocalizedStrings::iOS7Style() {
    return StringFormat::fill(QStringLiteral("iOS7 %@"), {Style()});
}

// Defines one member function per entry. The second argument must be a string literal and serves
// as both lookup key and fallback, so rewording it detaches the translations stored under the old
// text. The lookup runs on each call, so callers that keep the result do not follow a change of
// language.
#define PLN_TEXT(name, english)                                                                              \
    QString LocalizedStrings::name() {                                                                       \
        return getLocalizedString(QStringLiteral(english));                                                  \
    }

// The tables must repeat these texts exactly, including oddities such as the two spaces in
// "Project is  not open." and the line break ending "New Password". Entries with the same text
// share one translation: CheckedOutSuccess and FileCheckedOut, for example, cannot be worded
// differently in a table.
PLN_TEXT(InvalidTable, "Table name is invalid.")
PLN_TEXT(NoColumns, "No Columns defined.")
PLN_TEXT(PreferencesUpdated, "Preferences updated.")
PLN_TEXT(NoQueryEmail, "There is no query to email.")
PLN_TEXT(NoQuerySave, "There is no query to save.")
PLN_TEXT(QueryWindowNotAvaialble,
         "Query window is not available to show the result.Creating new query Window.")
PLN_TEXT(CheckedOut, "File already checked out.")
PLN_TEXT(NotCheckedOut, "File not checked out.")
PLN_TEXT(CheckedOutSuccess, "File checked out successfully.")
PLN_TEXT(CheckedInSuccess, "File checked in successfully.")
PLN_TEXT(UndoChangesCompleted, "Undo Changes Completed.")
PLN_TEXT(ItemNotLocked, "Item is not Locked.")
PLN_TEXT(OperationSuccessful, "Operation Completed Successfully.")
PLN_TEXT(WorkspaceDeleted, "Workspace deleted successfully.")
PLN_TEXT(WorkspaceMappingDeleted, "Workspace mapping deleted successfully.")
PLN_TEXT(CreateBlankSolution, "First create a blank solution and then add projects to it.")
PLN_TEXT(SolutionCreated, "Solution Created Successfully.")
PLN_TEXT(MachineStateChanged, "Machine state changed.")
PLN_TEXT(UserRemoved, "User Removed successfully.")
PLN_TEXT(UserCreated, "User Created Successfully.")
PLN_TEXT(UserAddedToGroup, "User added to Group.")
PLN_TEXT(UserRemovedFromGroup, "User removed from Group.")
PLN_TEXT(PasswordNotMatch, "Password does not match.")
PLN_TEXT(PasswordChanged, "Password changed successfully.")
PLN_TEXT(UserAlreadyUnlocked, "The user is already unlocked.")
PLN_TEXT(UserUnlocked, "User Unlocked.")
PLN_TEXT(ProjectIsNotOpen, "Project is  not open.")
PLN_TEXT(UserStateChanged, "User state changed.")
PLN_TEXT(DuplicateServer, "Duplicate Server.")
PLN_TEXT(NameInvalid, "Name is invalid.")
PLN_TEXT(ServerInvalid, "Server is invalid.")
PLN_TEXT(UserInvalid, "User is invalid.")
PLN_TEXT(PasswordInvalid, "Password is invalid.")
PLN_TEXT(PortInvalid, "Port is invalid.")
PLN_TEXT(DataSourceInvalid, "Data Source is invalid.")
PLN_TEXT(FileAlreadyExistsOverwrite, "File already exists. Overwrite?")
PLN_TEXT(DuplicateEntry, "Duplicate Entry.")
PLN_TEXT(MachineInvalid, "Machine is invalid.")
PLN_TEXT(DomainInvalid, "Domain is invalid.")
PLN_TEXT(BridgeServerInvalid, "Bridge Server is invalid.")
PLN_TEXT(TimeoutInvalid, "Timeout invalid.")
PLN_TEXT(DatabaseInvalid, "Database is invalid.")
PLN_TEXT(Timeout, "Timeout")
PLN_TEXT(SSL, "SSL")
PLN_TEXT(Yes, "Yes")
PLN_TEXT(No, "No")
PLN_TEXT(BridgeServer, "Bridge Server")
PLN_TEXT(Database, "Database")
PLN_TEXT(DataSource, "Data Source")
PLN_TEXT(WindowsAuthentication, "Windows Authentication")
PLN_TEXT(ImageTheme, "Image Theme")
PLN_TEXT(Tiles, "Tiles")
PLN_TEXT(Rows, "Rows")
PLN_TEXT(AutofitFont, "Autofit Font")
PLN_TEXT(SSLValidation, "SSL Validation")
PLN_TEXT(HideStatusbar, "Hide Statusbar(*)")
PLN_TEXT(IncomeingPort, "Incoming Port")
PLN_TEXT(Defaults, "Defaults")
PLN_TEXT(Preferences, "Preferences")
PLN_TEXT(Others, "Others")
PLN_TEXT(Style, "Style")
PLN_TEXT(SaveQuery, "Save Query")
PLN_TEXT(OpenQuery, "Open Query")
PLN_TEXT(FileCheckedOut, "File checked out successfully.")
PLN_TEXT(FileCheckedIn, "File checked in successfully.")
PLN_TEXT(WorkItemTypeInvalid, "WorkItem type is invalid.")
PLN_TEXT(TitleInvalid, "Title is invalid.")
PLN_TEXT(DescriptionInvalid, "Description is invalid.")
PLN_TEXT(AssignedToInvalid, "Assigned To is invalid.")
PLN_TEXT(StateIsInvalid, "State is invalid.")
PLN_TEXT(ReasonIsInvalid, "Reason is invalid.")
PLN_TEXT(TFSUrlIsInvalid, "TFS Url is invalid.")
PLN_TEXT(TFSUrl, "TFS Url")
PLN_TEXT(TestResults, "Test Results")
PLN_TEXT(CreateSolutionFolder, "Create Solution Folder")
PLN_TEXT(ProjectName, "Project Name")
PLN_TEXT(ItemName, "Item Name")
PLN_TEXT(OpenSolution, "Open Solution")
PLN_TEXT(NewSolution, "New Solution")
PLN_TEXT(AddExistingProject, "Add Existing Project")
PLN_TEXT(AddExistingitem, "Add Existing Item")
PLN_TEXT(OpenTestDll, "Open Test dll")
PLN_TEXT(SelectTemplate, "Select Template")
PLN_TEXT(SelectProject, "Select Project")
PLN_TEXT(SelectAssembly, "Select Assembly")
PLN_TEXT(OpenAssembly, "Open Assembly")
PLN_TEXT(Errors, "Errors")
PLN_TEXT(FirstNameIsInvalid, "FirstName is invalid.")
PLN_TEXT(LastNameIsInvalid, "LastName is invalid.")
PLN_TEXT(LogonNameIsInvalid, "LogonName is invalid.")
PLN_TEXT(NewPassword, "New Password\n")
PLN_TEXT(RetypePassword, "Retype Password")
PLN_TEXT(Machine, "Machine")
PLN_TEXT(Domain, "Domain")
PLN_TEXT(FirstName, "First Name")
PLN_TEXT(LastName, "Last Name")
PLN_TEXT(LogonName, "Logon Name")
PLN_TEXT(AddWorkItem, "Add WorkItem")
PLN_TEXT(EditWorkItem, "Edit WorkItem")
PLN_TEXT(QueryExecutionCompleted, "Query execution completed. Do you want to see the result?")
PLN_TEXT(Record, "Record")
PLN_TEXT(QueryInvalid, "Invalid Query")
PLN_TEXT(feature, "feature")
PLN_TEXT(Table, "Table")
PLN_TEXT(Start, "Start")
PLN_TEXT(Stop, "Stop")
PLN_TEXT(Result, "Result")
PLN_TEXT(BarTheme, "Bar Theme")
PLN_TEXT(AddColumn, "Add Column")
PLN_TEXT(EditColumn, "Edit Column")
PLN_TEXT(AddTable, "Add Table")
PLN_TEXT(EditTable, "Edit Table")
PLN_TEXT(UndoSelectedItem, "Undo the selected item?")
PLN_TEXT(Language, "*Device Language")
PLN_TEXT(UnlockSelectedItem, "Unlock the selected item?")
PLN_TEXT(Restart, "Restart")
PLN_TEXT(Background, "Background")
PLN_TEXT(Gradient, "Gradient")
PLN_TEXT(Debug, "Debug")
PLN_TEXT(EmailDebugInfo, "EMail Debug Info")
PLN_TEXT(CharSetInvalid, "Charset invalid.")
PLN_TEXT(Error, "Error")
PLN_TEXT(Information, "Information")
PLN_TEXT(OK, "Ok")
PLN_TEXT(Cancel, "Cancel")
PLN_TEXT(MailNotConfigured, "Mail not Configured.")
PLN_TEXT(AttachedCSV, "Please find the attached csv file.")
PLN_TEXT(NoDrive, "No Drive selected.")
PLN_TEXT(InvalidDirectory, "Invalid Directory.")
PLN_TEXT(InvalidFileName, "Invalid File Name.")
PLN_TEXT(FolderExists, "Folder already exists.")
PLN_TEXT(PleaseSelectRow, "Please select a Row.")
PLN_TEXT(DeleteRecord, "Delete Record?")
PLN_TEXT(Confirmation, "Confirmation")
PLN_TEXT(NoDataEmail, "No data to Email.")
PLN_TEXT(New, "New")
PLN_TEXT(Close, "Close")
PLN_TEXT(None, "None")
PLN_TEXT(InvalidName, "Invalid Name.")
PLN_TEXT(Operator, "Operator")
PLN_TEXT(Column, "Column")
PLN_TEXT(Value, "Value")
PLN_TEXT(Open, "Open")
PLN_TEXT(Save, "Save")
PLN_TEXT(Ascending, "Ascending")
PLN_TEXT(Descending, "Descending")
PLN_TEXT(First, "First")
PLN_TEXT(Last, "Last")
PLN_TEXT(Next, "Next")
PLN_TEXT(Previous, "Previous")
PLN_TEXT(EqualTo, "Equal To")
PLN_TEXT(NotEqualTo, "Not Equal To")
PLN_TEXT(GreaterThan, "Greater Than")
PLN_TEXT(GreaterThanOrEqualTo, "Greater Than or Equal To")
PLN_TEXT(LessThan, "Less Than")
PLN_TEXT(LessThanOrEqualTo, "Less Than or Equal To")
PLN_TEXT(Contains, "Contains")
PLN_TEXT(NotContains, "Not Contains")
PLN_TEXT(And, "And")
PLN_TEXT(Or, "Or")
PLN_TEXT(Sort, "Sort")
PLN_TEXT(Filter, "Filter")
PLN_TEXT(Add, "Add")
PLN_TEXT(Edit, "Edit")
PLN_TEXT(Delete, "Delete")
PLN_TEXT(Detail, "Detail")
PLN_TEXT(CreateFolder, "Create Folder")
PLN_TEXT(Name, "Name")
PLN_TEXT(Server, "Server")
PLN_TEXT(Port, "Port")
PLN_TEXT(User, "User")
PLN_TEXT(LoginInfo, "Login Info")
PLN_TEXT(Password, "Password")
PLN_TEXT(SortColumns, "Sort Columns")
PLN_TEXT(LatestBridgeServer, "Make sure you have the latest Tarnwick Bridge Server running.")
PLN_TEXT(FolderCreated, "Folder Created.")
PLN_TEXT(InvalidData, "Please enter valid data.")
PLN_TEXT(Order, "Order")
PLN_TEXT(Search, "Search")
PLN_TEXT(DataHasChanged, "Data has been changed or deleted by Sync.")
PLN_TEXT(SaveSuccess, "Successfully Saved.")
PLN_TEXT(Backup, "Backup")
PLN_TEXT(OperationFailed, "Operation Failed")
PLN_TEXT(Yours, "Yours")
PLN_TEXT(FileBrowser, "File Browser")
PLN_TEXT(ImportCSV, "Import CSV")
PLN_TEXT(TilesTheme, "Tiles Theme")
PLN_TEXT(Reminder, "Reminder")
PLN_TEXT(Once, "Once")
PLN_TEXT(Weekly, "Weekly")
PLN_TEXT(ResetReminders, "Reset Reminders")
PLN_TEXT(Date, "Date")
PLN_TEXT(Reminders, "Reminders")
PLN_TEXT(Notifications, "Notifications")
PLN_TEXT(FileAlreadyExists, "File already exists.")
PLN_TEXT(List, "List")
PLN_TEXT(Local, "Local")
PLN_TEXT(Online, "Online")
PLN_TEXT(MailCSV, "Mail CSV")
PLN_TEXT(MailPDF, "Mail PDF")
PLN_TEXT(MailXLS, "Mail XLS")
PLN_TEXT(SaveCSV, "Save CSV")
PLN_TEXT(SavePDF, "Save PDF")
PLN_TEXT(SaveXLS, "Save XLS")
PLN_TEXT(Options, "Options")
#undef PLN_TEXT
