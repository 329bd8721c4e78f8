/*
 * Passes store failures to an exchangeable reporter or logger and falls back to qWarning while
 * none is set.
 */
#include "core/store/StoreErrors.h"

#include "core/strings/LocalizedStrings.h"

#include <QDebug>

namespace {

// A static inside a function is built on first use, so a handler can be set even during static
// initialization.
StoreErrors::Reporter& reporter() {
    static StoreErrors::Reporter instance;
    return instance;
}

StoreErrors::Logger& logger() {
    static StoreErrors::Logger instance;
    return instance;
}

} // namespace

void StoreErrors::report(const QString& title, const QString& message) {
    // An empty std::function tests false; calling it would throw.
    if (reporter())
        reporter()(title, message);
    else
        qWarning().noquote() << title + QStringLiteral(": ") + message;
}

void StoreErrors::log(const QString& message) {
    if (logger())
        logger()(message);
    else
        qWarning().noquote() << message;
}

void StoreErrors::setReporter(Reporter r) {
    reporter() = std::move(r);
}

void StoreErrors::setLogger(Logger l) {
    logger() = std::move(l);
}

QString StoreErrors::errorTitle() {
    return LocalizedStrings::Error();
}

QString StoreErrors::informationTitle() {
    return LocalizedStrings::Information();
}
