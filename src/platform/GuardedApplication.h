#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The application object. An exception that escapes an event handler is handed to the installed
// handler, which may let the event loop go on; without one it propagates as usual.
class GuardedApplication : public QApplication {
public:
    // Returns true when the application can go on after the exception.
    using ExceptionHandler = std::function<bool(std::exception_ptr)>;

    GuardedApplication(int& argc, char** argv);

    static void setExceptionHandler(ExceptionHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;
};
