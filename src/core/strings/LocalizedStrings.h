/*
 * Gives callers one static entry point for the application's texts. They call a named function for
 * a fixed text, pass an English key to getLocalizedString, or hand a format and its values to
 * getMessageWithFormat. That last path first swaps the English format for its translation, then
 * packs the values into a QVariantList and lets StringFormat::fill put them in place. Because the
 * English text is itself the key, a change to its wording also changes the key, and the tables
 * have to change with it.
 */
#pragma once

#include "core/strings/StringFormat.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <type_traits>

// The user-visible texts, looked up by their English text in the string table of the chosen language;
// a missing translation shows the English text. Any thread may look texts up.
class LocalizedStrings {
public:
    // No object can be made, since the functions are static and work on shared state. A table set
    // by one test therefore stays in force for the next until it is replaced.
    LocalizedStrings() = delete;

    // The text of the current language for the English key, or the key itself.
    static QString getLocalizedString(const QString& key);
    // The same from a named table of its own (resources "strings/<table>/<language>.json").
    static QString getLocalizedString(const QString& key, const QString& table);

    // Replaces the string table (tests only); an empty table turns the lookup off again.
    static void setTableForTesting(QHash<QString, QString> table);

    // Looks the format up, then fills its placeholders ("%@", "%d", "%2$@" ...) with the arguments.
    template <typename... Args>
    static QString getMessageWithFormat(const QString& format, const Args&... args) {
        // The lookup must come before the filling: the key is the format with its placeholders
        // still in it, and a filled text such as "Delete Orders?" would match no entry. The braces
        // keep the arguments in call order, so the first lands at index 0 and "%2$@" takes the
        // second. With no arguments the list is empty but the format is still processed, so a
        // literal percent sign has to be written "%%": "100%% done" gives "100% done", while in
        // "100% done" the "% d" is read as a placeholder.
        return StringFormat::fill(getLocalizedString(format), QVariantList{argument(args)...});
    }

    // "<verb> the selected item?"
    static QString SelectedItem(const QString& verb);
    // "Delete <name>?"
    static QString Delete(const QString& name);
    // Only "Style" is translated; the prefix stays as it is.
    static QString iOS7Style();

    // Fixed texts, each named after what it says.
    static QString InvalidTable();
    // These functions take no parameter, so a caller cannot pass in which column, query or item is
    // meant. A text that has to name something goes through getMessageWithFormat or one of the
    // functions above that take an argument.
    static QString NoColumns();
    static QString PreferencesUpdated();
    static QString NoQueryEmail();
    static QString NoQuerySave();
    static QString QueryWindowNotAvaialble();

    static QString CheckedOut();
    static QString NotCheckedOut();
    static QString CheckedOutSuccess();
    static QString CheckedInSuccess();
    static QString UndoChangesCompleted();
    static QString ItemNotLocked();

    static QString OperationSuccessful();
    static QString WorkspaceDeleted();
    static QString WorkspaceMappingDeleted();
    static QString CreateBlankSolution();
    static QString SolutionCreated();
    static QString MachineStateChanged();

    static QString UserRemoved();
    static QString UserCreated();
    static QString UserAddedToGroup();
    static QString UserRemovedFromGroup();
    static QString PasswordNotMatch();
    static QString PasswordChanged();

    static QString UserAlreadyUnlocked();
    static QString UserUnlocked();
    static QString ProjectIsNotOpen();
    static QString UserStateChanged();
    static QString DuplicateServer();
    // Not the same member as InvalidName() further down; a search for the callers of one does not
    // find those of the other.
    static QString NameInvalid();

    static QString ServerInvalid();
    static QString UserInvalid();
    static QString PasswordInvalid();
    static QString PortInvalid();
    static QString DataSourceInvalid();
    // A separate member from FileAlreadyExists() further down, so a caller has to choose between
    // the two.
    static QString FileAlreadyExistsOverwrite();

    static QString DuplicateEntry();
    static QString MachineInvalid();
    static QString DomainInvalid();
    static QString BridgeServerInvalid();
    static QString TimeoutInvalid();
    static QString DatabaseInvalid();

    static QString Timeout();
    static QString SSL();
    static QString Yes();
    static QString No();
    static QString BridgeServer();
    static QString Database();

    static QString DataSource();
    static QString WindowsAuthentication();
    static QString ImageTheme();
    static QString Tiles();
    static QString Rows();
    static QString AutofitFont();

    static QString SSLValidation();
    static QString HideStatusbar();
    static QString IncomeingPort();
    static QString Defaults();
    static QString Preferences();
    static QString Others();

    static QString Style();
    static QString SaveQuery();
    static QString OpenQuery();
    static QString FileCheckedOut();
    static QString FileCheckedIn();
    static QString WorkItemTypeInvalid();

    static QString TitleInvalid();
    static QString DescriptionInvalid();
    static QString AssignedToInvalid();
    static QString StateIsInvalid();
    static QString ReasonIsInvalid();
    static QString TFSUrlIsInvalid();

    static QString TFSUrl();
    static QString TestResults();
    static QString CreateSolutionFolder();
    static QString ProjectName();
    static QString ItemName();
    static QString OpenSolution();

    static QString NewSolution();
    static QString AddExistingProject();
    static QString AddExistingitem();
    static QString OpenTestDll();
    static QString SelectTemplate();
    static QString SelectProject();

    static QString SelectAssembly();
    static QString OpenAssembly();
    static QString Errors();
    static QString FirstNameIsInvalid();
    static QString LastNameIsInvalid();
    static QString LogonNameIsInvalid();

    static QString NewPassword();
    static QString RetypePassword();
    static QString Machine();
    static QString Domain();
    static QString FirstName();
    static QString LastName();

    static QString LogonName();
    static QString AddWorkItem();
    static QString EditWorkItem();
    static QString QueryExecutionCompleted();
    static QString Record();
    static QString QueryInvalid();

    static QString feature();
    static QString Table();
    static QString Start();
    static QString Stop();
    static QString Result();
    static QString BarTheme();

    static QString AddColumn();
    static QString EditColumn();
    static QString AddTable();
    static QString EditTable();
    // Takes no verb, unlike SelectedItem(verb), which builds its question from the verb it is
    // given; the same holds for UnlockSelectedItem().
    static QString UndoSelectedItem();
    static QString Language();

    static QString UnlockSelectedItem();
    static QString Restart();
    static QString Background();
    static QString Gradient();
    static QString Debug();
    static QString EmailDebugInfo();

    static QString CharSetInvalid();
    static QString Error();
    static QString Information();
    static QString OK();
    static QString Cancel();
    static QString MailNotConfigured();

    static QString AttachedCSV();
    static QString NoDrive();
    static QString InvalidDirectory();
    static QString InvalidFileName();
    static QString FolderExists();
    static QString PleaseSelectRow();

    static QString DeleteRecord();
    static QString Confirmation();
    static QString NoDataEmail();
    static QString New();
    static QString Close();
    static QString None();

    static QString InvalidName();
    static QString Operator();
    static QString Column();
    static QString Value();
    static QString Open();
    static QString Save();

    static QString Ascending();
    static QString Descending();
    static QString First();
    static QString Last();
    static QString Next();
    static QString Previous();

    static QString EqualTo();
    static QString NotEqualTo();
    static QString GreaterThan();
    static QString GreaterThanOrEqualTo();
    static QString LessThan();
    static QString LessThanOrEqualTo();

    static QString Contains();
    static QString NotContains();
    static QString And();
    static QString Or();
    static QString Sort();
    static QString Filter();

    static QString Add();
    static QString Edit();
    // Overloads Delete(name): the argument alone decides between this fixed text and the question
    // about a named item, so dropping the argument still compiles but yields a different text.
    static QString Delete();
    static QString Detail();
    static QString CreateFolder();
    static QString Name();

    static QString Server();
    static QString Port();
    static QString User();
    static QString LoginInfo();
    static QString Password();
    static QString SortColumns();

    static QString LatestBridgeServer();
    static QString FolderCreated();
    static QString InvalidData();
    static QString Order();
    static QString Search();
    static QString DataHasChanged();

    static QString SaveSuccess();
    static QString Backup();
    static QString OperationFailed();
    static QString Yours();
    static QString FileBrowser();
    static QString ImportCSV();

    static QString TilesTheme();
    static QString Reminder();
    static QString Once();
    static QString Weekly();
    static QString ResetReminders();
    static QString Date();

    static QString Reminders();
    static QString Notifications();
    static QString FileAlreadyExists();
    static QString List();
    static QString Local();
    static QString Online();

    // CSV, PDF and XLS each have one text for mailing and one for saving, so another format would
    // need an entry in both groups.
    static QString MailCSV();
    static QString MailPDF();
    static QString MailXLS();
    static QString SaveCSV();
    static QString SavePDF();
    static QString SaveXLS();

    static QString Options();

private:
    // Turns one argument into the QVariant that StringFormat::fill expects. The branch is chosen
    // at compile time from the argument's type; with plain run-time branches, the ones that do not
    // fit the type would have to compile too.
    template <typename T> static QVariant argument(const T& value) {
        // A QVariant passes through as it is. Anything that converts to QString is stored as text,
        // which covers string literals: there T is a char array, which could not be stored by
        // value. Other types keep their own type, so an int 42 reaches "%d" as a number and a
        // double 3.5 gives "3.50" for "%.2f".
        if constexpr (std::is_same_v<T, QVariant>)
            return value;
        else if constexpr (std::is_convertible_v<const T&, QString>)
            return QVariant(QString(value));
        else
            return QVariant::fromValue(value);
    }
};
