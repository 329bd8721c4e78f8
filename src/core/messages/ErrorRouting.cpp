#include "core/messages/ErrorRouting.h"

#include "core/files/FileManager.h"
#include "core/messages/MessageHelper.h"
#include "core/store/StoreErrors.h"
#include "platform/AlertPresenter.h"

void installMessageRouting() {
    AlertPresenter::installIntoAlertSink();
    StoreErrors::setReporter([](const QString& title, const QString& message) {
        MessageHelper::ShowMessage(message, title != StoreErrors::informationTitle());
    });
    FileManager::setInformationHandler(
        [](const QString& message) { MessageHelper::ShowMessage(message, false); });
}
