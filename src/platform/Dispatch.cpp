/*
 * Sends work to the main thread's event loop or to Qt's global thread pool.
 */
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace Dispatch {

void dispatchMain(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void dispatchAfter(double seconds, std::function<void()> fn) {
    const int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000.0);
    // The timer is started from the main thread, so callers need no event loop. The delay counts
    // from when that thread gets to it.
    dispatchMain([ms, fn = std::move(fn)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fn));
    });
}

void dispatchBackground(std::function<void()> fn) {
    // The priority orders the pool's queue, ahead of work at the default 0.
    backgroundPool()->start(std::move(fn), QThread::HighPriority);
}

QThreadPool* backgroundPool() {
    return QThreadPool::globalInstance();
}

bool isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace Dispatch
