#include "modules/windows/WindowsBridgeDataController.h"

#include "framework/data/GridViewControllerProtocol.h"

#include <QCalendar>
#include <QLocale>

WindowsBridgeDataController::WindowsBridgeDataController(QObject* parent) : TableDataController(parent) {}

void WindowsBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

QString WindowsBridgeDataController::screenId() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    return screen ? screen->id : QString();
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

void WindowsBridgeDataController::dateWasSelected(const QDateTime& date, QObject* element) {
    Q_UNUSED(element);
    calendarDate_ = date;
    refreshView();
}
