#pragma once

#include "framework/data/TableDataController.h"
#include "platform/ui/DatePickerSheet.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

// The data controller of every Windows grid: the event-log date, the state changes of services, sites,
// application pools, computers and virtual machines, and the Active Directory user actions.
class WindowsBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsBridgeDataController(QObject* parent = nullptr);

    // A tap only selects the row.
    Q_INVOKABLE void tapOnItem(qint64 index) override;

    // ---- event logs ----
    // The screen's own title and the event-log date.
    Q_INVOKABLE QVariantList eventlogParameters();
    // The event-log date as "yyyy/MM/dd HH:mm", Gregorian with Latin digits whatever the locale; a day
    // before now until one is picked.
    Q_INVOKABLE QString getDate();
    QDateTime calendarDate() const { return calendarDate_; }
    void setCalendarDate(const QDateTime& date) { calendarDate_ = date; }
    // Offers the event-log date in a date picker with Today and Yesterday as quick choices.
    Q_INVOKABLE void calendarTouched(QObject* button);
    DatePickerSheet* actionSheetDatePicker() const { return actionSheetDatePicker_.data(); }
    // The picked date becomes the event-log date and the list is requested again.
    Q_INVOKABLE void dateWasSelected(const QDateTime& date, QObject* element);

    // ---- state changes ----
    // The word the server expects for a button, or an empty text when the screen has none for it.
    static QString getServiceAction(quint64 button);
    static QString getApplicationPoolAction(quint64 button);
    static QString getHyperVisorAction(quint64 button);
    static QString getESXAction(quint64 button);

    // Toolbar methods: ask before changing the selected row's state.
    Q_INVOKABLE void showServiceAction(QObject* button);
    Q_INVOKABLE void showSiteAction(QObject* button);
    Q_INVOKABLE void showApplicationPoolAction(QObject* button);
    Q_INVOKABLE void showComputerAction(QObject* button);

    // The answered confirmation (its tag is the pressed button) changes the selected row's state.
    void changeServiceStatus(AlertView* alertView);
    void changeSiteStatus(AlertView* alertView);
    void changeApplicationPoolStatus(AlertView* alertView);
    void changeComputerState(AlertView* alertView);
    void changeHyperVisorVirtualMachineState(AlertView* alertView);
    void changeESXVirtualMachineState(AlertView* alertView);

    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // ---- directory users ----
    // The users list opens the new-user form; the member-of list opens the group picker.
    Q_INVOKABLE void addRow();
    // Checks the new user, then creates it with its password sealed under the connection token.
    Q_INVOKABLE void saveUser(const QVariant& user, QObject* sender);
    // Removes the selected user or membership; the reply reloads, so the framework does not.
    Q_INVOKABLE bool deleteRow();
    void removeUser();
    void removeGroup();
    // Adds the user to the group picked in the picker; the picker stays for more.
    Q_INVOKABLE void saveGroup();
    Q_INVOKABLE void showEanbleDisableUser();
    Q_INVOKABLE void showUnlockUser();
    void changeUserState(AlertView* alertView, int buttonIndex);
    void unlockUser(AlertView* alertView, int buttonIndex);
    // Asks for the new password twice, then sets it sealed under the connection token.
    Q_INVOKABLE void setUserPassword();
    void promptPassword(bool retype);
    // Answers of both entries; a Cancel ends the flow and forgets the first entry.
    void changeUserPassword(AlertView* alertView, int buttonIndex);
    // The first entry while the second is asked; empty otherwise.
    QString password() const { return password_; }

private:
    // Alert tags of the directory user questions, asked in one file and answered in another.
    static constexpr int kUserStateTag = 62;
    static constexpr int kUnlockTag = 63;
    static constexpr int kPasswordTag = 61;
    static constexpr int kRetypePasswordTag = 64;
    // A password sealed for the wire under the connection token; empty when it cannot be sealed.
    static QString sealForBridge(const QString& text);
    // Overwrites the first entry's characters before letting it go.
    void forgetPassword();
    // A column of the row selected in the users list, from this screen or one above it.
    QString userColumn(const QString& column) const;
    // The distinguished name of the group chosen on that screen; an empty text, shown as a failure, when
    // none.
    QString chosenGroup(const QString& screenId);
    // A single call on the directory type with the connection token first.
    void callDirectory(const QString& method, const QVariantList& parameters, const QString& message,
                       std::function<void()> done, QObject* delegate = nullptr);
    void confirmChange(QObject* button, const QString& format, QString (*word)(quint64));
    // Sends the change of that screen's selected row, with the word of the answered alert's tag.
    void changeState(const QString& stateScreenId, AlertView* alertView);

    QDateTime calendarDate_;
    QPointer<DatePickerSheet> actionSheetDatePicker_;
    QString password_;
};
