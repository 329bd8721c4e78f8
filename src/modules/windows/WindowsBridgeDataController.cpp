/*
 * Keeps one date for the event-log list, hands it to the bridge as text and lets the user change
 * it. An unset date becomes the moment one day before its first use and is then stored, so later
 * requests repeat it instead of moving with the clock. A pick in the sheet comes back through the
 * dateSelected signal and is stored before the refresh, so parameters built during that refresh
 * carry the new date.
 */
#include "modules/windows/WindowsBridgeDataController.h"

#include "framework/data/GridViewControllerProtocol.h"
#include "platform/ui/DatePickerSheet.h"

#include <QApplication>

#include <QCalendar>
#include <QLocale>

WindowsBridgeDataController::WindowsBridgeDataController(QObject* parent) : TableDataController(parent) {}

// The empty override keeps the base class's tap handling from running.
void WindowsBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

// ---- event logs ----

QVariantList WindowsBridgeDataController::eventlogParameters() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    return {screen ? screen->title : QString(), getDate()};
}

QString WindowsBridgeDataController::getDate() {
    if (!calendarDate_.isValid())
        calendarDate_ = QDateTime::currentDateTime().addDays(-1);
    // The bridge parses this text: never the user's calendar or digits.
    return QLocale::c().toString(calendarDate_, QStringLiteral("yyyy/MM/dd HH:mm"), QCalendar());
}

void WindowsBridgeDataController::calendarTouched(QObject* button) {
    if (!calendarDate_.isValid())
        calendarDate_ = QDateTime::currentDateTime().addDays(-1);
    // One sheet at a time: a second touch replaces the first.
    if (actionSheetDatePicker_)
        actionSheetDatePicker_->close();
    // Over the window of the pressed button, even when another window has the focus.
    const auto* origin = qobject_cast<const QWidget*>(button);
    auto* sheet = new DatePickerSheet(QString(), DatePicker::Mode::Date, calendarDate_, button,
                                      origin ? origin->window() : QApplication::activeWindow());
    // Held in a QPointer, so it reads null once the sheet is deleted and the next touch has
    // nothing to close.
    actionSheetDatePicker_ = sheet;
    const QDateTime now = QDateTime::currentDateTime();
    sheet->addCustomButton(tr("Today"), now);
    sheet->addCustomButton(tr("Yesterday"), now.addDays(-1));
    sheet->setHideCancel(true);
    connect(sheet, &DatePickerSheet::dateSelected, this, &WindowsBridgeDataController::dateWasSelected);
    sheet->showSheet();
}

void WindowsBridgeDataController::dateWasSelected(const QDateTime& date, QObject* element) {
    Q_UNUSED(element);
    calendarDate_ = date;
    refreshView();
}
