/*
 * Connects the core's reporting hooks to logging and to visible messages, by handing each one a
 * callback that captures nothing.
 */
#include "core/messages/ErrorRouting.h"

#include "core/debug/CrashAlert.h"
#include "core/debug/DebugHelper.h"
#include "core/files/FileManager.h"
#include "core/messages/MessageHelper.h"
#include "core/messages/MessageLog.h"
#include "core/store/StoreErrors.h"
#include "platform/AlertPresenter.h"
#include "platform/AlertSink.h"

void installMessageRouting() {
    AlertPresenter::installIntoAlertSink();
    // The singleton is looked up when an error arrives, not while the hooks are being installed.
    MessageLog::setErrorLogger(
        [](const ErrorInfo& error, bool unhandled) { DebugHelper::singleton().logError(error, unhandled); });
    MessageLog::setExceptionLogger([](const std::exception& exception, bool unhandled) {
        DebugHelper::singleton().logException(exception, unhandled);
    });
    // The title only selects the kind of message and is not shown: the information title passes
    // false, any other title passes true.
    StoreErrors::setReporter([](const QString& title, const QString& message) {
        MessageHelper::ShowMessage(message, title != StoreErrors::informationTitle());
    });
    FileManager::setInformationHandler(
        [](const QString& message) { MessageHelper::ShowMessage(message, false); });
    // "Quit" and "Continue" of the crash alert are answered in a real alert.
    CrashAlert::setPresenter(
        [](const QString& title, const QString& message, const QStringList& buttons,
           CrashAlert::Answer answer) { AlertSink::show(title, message, buttons, std::move(answer)); });
}
