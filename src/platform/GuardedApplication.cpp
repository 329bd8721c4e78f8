#include "platform/GuardedApplication.h"

#include "platform/text/TextEditAccessible.h"
#include "platform/ui/ButtonAccessible.h"
#include "platform/ui/ButtonRowAccessible.h"
#include "platform/ui/ComboBoxAccessible.h"
#include "platform/ui/LineEditAccessible.h"
#include "platform/ui/SliderAccessible.h"

#include <QMutex>

namespace {
QMutex& handlerMutex() {
    static QMutex mutex;
    return mutex;
}
GuardedApplication::ExceptionHandler& installedHandler() {
    static GuardedApplication::ExceptionHandler handler;
    return handler;
}
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Every line edit and text view of the application: one the user cannot edit takes no text from
    // assistive tools. Every combo box is heard by its own name, its choice as its value.
    LineEditAccessible::install();
    TextEditAccessible::install();
    ComboBoxAccessible::install();
    // Every button, slider and scroll bar: under a modal window a reader's press or value does nothing.
    ButtonAccessible::install();
    SliderAccessible::install();
    // A dialog's row of buttons does not say it has the keyboard along with the button that has it.
    ButtonRowAccessible::install();
}

void GuardedApplication::setExceptionHandler(ExceptionHandler handler) {
    QMutexLocker lock(&handlerMutex());
    installedHandler() = std::move(handler);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ExceptionHandler handler;
        {
            QMutexLocker lock(&handlerMutex());
            handler = installedHandler();
        }
        if (handler && handler(std::current_exception()))
            return false;
        throw;
    }
}
