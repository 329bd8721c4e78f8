#include "platform/AlertSink.h"

#include <QDebug>
#include <QMutex>

namespace AlertSink {
namespace {
QMutex& presenterMutex() {
    static QMutex mutex;
    return mutex;
}
Presenter& currentPresenter() {
    static Presenter presenter;
    return presenter;
}
} // namespace

void show(const QString& title, const QString& message, const QStringList& buttons) {
    Presenter presenter;
    {
        QMutexLocker lock(&presenterMutex());
        presenter = currentPresenter();
    }
    if (presenter)
        presenter(title, message, buttons);
    else
        qWarning().noquote() << "Alert:" << title << "-" << message;
}

Presenter setPresenter(Presenter presenter) {
    QMutexLocker lock(&presenterMutex());
    Presenter previous = std::move(currentPresenter());
    currentPresenter() = std::move(presenter);
    return previous;
}

} // namespace AlertSink
