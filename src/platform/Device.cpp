/*
 * Answers questions about size, idiom and orientation from one shared state that the main window
 * and tests write to. A test override comes first, then the window's size, then the primary
 * screen; idiom and orientation are both worked out from that size. A separate counter, read by an
 * event filter on the application, decides whether user input is swallowed.
 */
#include "platform/Device.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>
#include <atomic>

namespace {
struct DeviceState {
    // Guards the fields below except the counter, which is atomic so that the filter can read it
    // for each event without locking.
    QMutex mutex;
    std::optional<QSizeF> windowSize;
    std::optional<QSizeF> overrideSize;
    std::optional<Device::Idiom> overrideIdiom;
    QMarginsF safeAreaInsets;
    bool networkActivityIndicator = false;
    // Nesting depth: input is dropped while it is above zero.
    std::atomic<int> ignoringInteraction{0};
};

DeviceState& state() {
    static DeviceState instance;
    return instance;
}

// Drops user input while the application ignores interaction; everything else passes.
class InteractionFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true ends the event's delivery here.
        if (state().ignoringInteraction.load(std::memory_order_relaxed) > 0 && isUserInput(event->type()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isUserInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// The filter belongs to the application's thread, so it is installed there once, whoever asks first.
void ensureInteractionFilter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<InteractionFilter> filter;
    // Runs at once on the application's thread and is queued from any other, so the static pointer
    // is used on that one thread and needs no lock. The pointer clears itself when the application
    // deletes the filter, and a later application gets a new one.
    QMetaObject::invokeMethod(app, [app] {
        if (filter)
            return;
        filter = new InteractionFilter(app);
        app->installEventFilter(filter);
    });
}
} // namespace

Device::Idiom Device::idiom() {
    {
        QMutexLocker lock(&state().mutex);
        if (state().overrideIdiom)
            return *state().overrideIdiom;
    }
    // The block above has released the mutex by now; screenSize locks it again, and it is not
    // recursive. A width of 767 gives a phone, 768 a pad.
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
    // With no screen either, this is the invalid size of -1 by -1, which reads as a phone in
    // portrait.
    return QSizeF();
}

Device::Orientation Device::orientation() {
    const QSizeF size = screenSize();
    // A square window counts as portrait.
    return size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait;
}

QMarginsF Device::safeAreaInsets() {
    QMutexLocker lock(&state().mutex);
    return state().safeAreaInsets;
}

QString Device::deviceName() {
    return QSysInfo::machineHostName();
}

bool Device::isNetworkActivityIndicatorVisible() {
    QMutexLocker lock(&state().mutex);
    return state().networkActivityIndicator;
}

void Device::setNetworkActivityIndicatorVisible(bool visible) {
    QMutexLocker lock(&state().mutex);
    state().networkActivityIndicator = visible;
}

void Device::beginIgnoringInteractionEvents() {
    ensureInteractionFilter();
    state().ignoringInteraction.fetch_add(1);
}

void Device::endIgnoringInteractionEvents() {
    int level = state().ignoringInteraction.load();
    // Lowers the count only while it is positive; a failed exchange reloads level and tries again.
    // Two begins and three ends go 2, 1, 0, 0. A plain decrement would reach -1 and cancel out the
    // next begin.
    while (level > 0 && !state().ignoringInteraction.compare_exchange_weak(level, level - 1)) {
    }
}

bool Device::isIgnoringInteractionEvents() {
    return state().ignoringInteraction.load() > 0;
}

// Only stores the size; it posts no idiom notification.
void Device::setMainWindowSize(std::optional<QSizeF> size) {
    QMutexLocker lock(&state().mutex);
    state().windowSize = size;
}

// Replaces both values, so leaving out the idiom also drops one set earlier.
void Device::setOverrideForTesting(QSizeF size, std::optional<Idiom> idiom) {
    QMutexLocker lock(&state().mutex);
    state().overrideSize = size;
    state().overrideIdiom = idiom;
}

void Device::setSafeAreaInsetsForTesting(QMarginsF insets) {
    QMutexLocker lock(&state().mutex);
    state().safeAreaInsets = insets;
}

// The window's own size is kept, so answers return to it.
void Device::clearOverrideForTesting() {
    QMutexLocker lock(&state().mutex);
    state().overrideSize.reset();
    state().overrideIdiom.reset();
    state().safeAreaInsets = QMarginsF();
}
