#pragma once

#include <QString>
#include <functional>

// The one way store failures reach the user (an alert) or the debug log. Both default to qWarning until
// the application points them at its alert presenter and debug log.
class StoreErrors {
public:
    using Reporter = std::function<void(const QString& title, const QString& message)>;
    using Logger = std::function<void(const QString& message)>;

    // An alert: title "Error" for failures, "Information" for notices.
    static void report(const QString& title, const QString& message);
    // The debug log only; fetches and counts report this way.
    static void log(const QString& message);

    // An empty function restores the default.
    static void setReporter(Reporter reporter);
    static void setLogger(Logger logger);

    static QString errorTitle();
    static QString informationTitle();
};
