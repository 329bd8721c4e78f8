#pragma once

#include "framework/data/TableDataController.h"

#include <QDateTime>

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

    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

private:
    void confirmChange(QObject* button, const QString& format, QString (*word)(quint64));
    // Sends the change for the screen of this controller, with the word of the answered alert's tag.
    void changeState(int button);
    QString screenId() const;

    QDateTime calendarDate_;
};
