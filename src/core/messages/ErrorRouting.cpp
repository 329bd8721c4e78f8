#include "core/messages/ErrorRouting.h"

#include "core/debug/DebugHelper.h"
#include "core/files/FileManager.h"
#include "core/messages/MessageHelper.h"
#include "core/messages/MessageLog.h"
#include "core/store/StoreErrors.h"
#include "platform/AlertPresenter.h"

void installMessageRouting() {
    AlertPresenter::installIntoAlertSink();
    MessageLog::setErrorLogger(
        [](const ErrorInfo& error, bool unhandled) { DebugHelper::singleton().logError(error, unhandled); });
    MessageLog::setExceptionLogger([](const std::exception& exception, bool unhandled) {
        DebugHelper::singleton().logException(exception, unhandled);
    });
    StoreErrors::setReporter([](const QString& title, const QString& message) {
        MessageHelper::ShowMessage(message, title != StoreErrors::informationTitle());
    });
    FileManager::setInformationHandler(
        [](const QString& message) { MessageHelper::ShowMessage(message, false); });
}
