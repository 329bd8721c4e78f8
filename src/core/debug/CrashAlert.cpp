/*
 * Passes a crash alert to the installed presenter, or logs it and answers 0 before returning. The
 * one shared state is the presenter slot, which the mutex guards.
 */
#include "core/debug/CrashAlert.h"

#include "core/debug/DebugLog.h"

#include <QMutex>

namespace {

QMutex presenterMutex;

CrashAlert::Presenter& currentPresenter() {
    static CrashAlert::Presenter presenter;
    return presenter;
}

void presentByLogging(const QString& title, const QString& message, const QStringList&,
                      const CrashAlert::Answer& answer) {
    debugLog(title + QLatin1Char('\n') + message);
    answer(0);
}

} // namespace

void CrashAlert::setPresenter(Presenter presenter) {
    const QMutexLocker lock(&presenterMutex);
    currentPresenter() = std::move(presenter);
}

void CrashAlert::present(const QString& title, const QString& message, const QStringList& buttons,
                         Answer answer) {
    Presenter presenter;
    {
        // Only the copy is made under the lock. The presenter runs after it is released, so it may
        // call setPresenter or present without a deadlock.
        const QMutexLocker lock(&presenterMutex);
        presenter = currentPresenter();
    }
    if (presenter)
        presenter(title, message, buttons, std::move(answer));
    else
        presentByLogging(title, message, buttons, answer);
}
