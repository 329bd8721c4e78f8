#include "platform/Device.h"

#include <QGuiApplication>
#include <QMutex>
#include <QScreen>

namespace {
struct DeviceState {
    QMutex mutex;
    std::optional<QSizeF> windowSize;
    std::optional<QSizeF> overrideSize;
    std::optional<Device::Idiom> overrideIdiom;
};

DeviceState& state() {
    static DeviceState instance;
    return instance;
}
} // namespace

Device::Idiom Device::idiom() {
    {
        QMutexLocker lock(&state().mutex);
        if (state().overrideIdiom)
            return *state().overrideIdiom;
    }
    return screenSize().width() < PhoneWidthLimit ? Idiom::Phone : Idiom::Pad;
}

QSizeF Device::screenSize() {
    {
        QMutexLocker lock(&state().mutex);
        if (state().overrideSize)
            return *state().overrideSize;
        if (state().windowSize)
            return *state().windowSize;
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            return QSizeF(screen->availableSize());
    }
    return QSizeF();
}

void Device::setMainWindowSize(std::optional<QSizeF> size) {
    QMutexLocker lock(&state().mutex);
    state().windowSize = size;
}

void Device::setOverrideForTesting(QSizeF size, std::optional<Idiom> idiom) {
    QMutexLocker lock(&state().mutex);
    state().overrideSize = size;
    state().overrideIdiom = idiom;
}

void Device::clearOverrideForTesting() {
    QMutexLocker lock(&state().mutex);
    state().overrideSize.reset();
    state().overrideIdiom.reset();
}
