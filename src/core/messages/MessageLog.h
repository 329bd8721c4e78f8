#pragma once

#include "platform/ErrorInfo.h"

#include <exception>
#include <functional>

// Where the errors and exceptions that MessageHelper shows are written first. Start-up points it at the
// debug log; until then they go to qWarning.
class MessageLog {
public:
    MessageLog() = delete;

    using ErrorLogger = std::function<void(const ErrorInfo& error, bool unhandled)>;
    using ExceptionLogger = std::function<void(const std::exception& exception, bool unhandled)>;

    static void logError(const ErrorInfo& error, bool unhandled);
    static void logException(const std::exception& exception, bool unhandled);

    // An empty function puts qWarning back.
    static void setErrorLogger(ErrorLogger logger);
    static void setExceptionLogger(ExceptionLogger logger);
};
