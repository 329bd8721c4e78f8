/*
 * Passes each error or exception to a replaceable logger, or to qWarning when none is set, with
 * one mutex guarding both loggers.
 */
#include "core/messages/MessageLog.h"

#include <QDebug>
#include <QMutex>

namespace {

QMutex loggerMutex;

// Starts as an empty function, meaning no logger. Call it only with loggerMutex held, as the
// returned reference is shared by all threads.
MessageLog::ErrorLogger& errorLogger() {
    static MessageLog::ErrorLogger logger;
    return logger;
}

MessageLog::ExceptionLogger& exceptionLogger() {
    static MessageLog::ExceptionLogger logger;
    return logger;
}

} // namespace

void MessageLog::logError(const ErrorInfo& error, bool unhandled) {
    ErrorLogger logger;
    {
        // The logger is copied under the lock and called after it is released, so it may itself
        // log or replace a logger without deadlocking.
        const QMutexLocker lock(&loggerMutex);
        logger = errorLogger();
    }
    if (logger)
        logger(error, unhandled);
    else
        qWarning().noquote() << "Error:" << error.domain << error.code << error.description;
}

void MessageLog::logException(const std::exception& exception, bool unhandled) {
    ExceptionLogger logger;
    {
        const QMutexLocker lock(&loggerMutex);
        logger = exceptionLogger();
    }
    if (logger)
        logger(exception, unhandled);
    else
        qWarning().noquote() << "Exception:" << QString::fromUtf8(exception.what());
}

// A call that has already copied the old logger may still run it after this returns.
void MessageLog::setErrorLogger(ErrorLogger logger) {
    const QMutexLocker lock(&loggerMutex);
    errorLogger() = std::move(logger);
}

void MessageLog::setExceptionLogger(ExceptionLogger logger) {
    const QMutexLocker lock(&loggerMutex);
    exceptionLogger() = std::move(logger);
}
