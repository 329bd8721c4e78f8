/*
 * Keeps two replaceable presenters, one plain and one that reports an answer, under a single
 * mutex, and hands each alert to the fitting one. An alert that wants an answer falls back to the
 * plain presenter, and that one to the log.
 */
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
AnsweringPresenter& currentAnsweringPresenter() {
    static AnsweringPresenter presenter;
    return presenter;
}
} // namespace

void show(const QString& title, const QString& message, const QStringList& buttons) {
    Presenter presenter;
    {
        // The presenter is copied under the lock and called after it is released. QMutex is not
        // recursive, so a presenter that itself called show or setPresenter would otherwise
        // deadlock.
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

void show(const QString& title, const QString& message, const QStringList& buttons, Answer answer) {
    AnsweringPresenter presenter;
    {
        QMutexLocker lock(&presenterMutex());
        presenter = currentAnsweringPresenter();
    }
    if (presenter) {
        presenter(title, message, buttons, std::move(answer));
        return;
    }
    // The plain road reports no choice, so the caller is told 0 whatever the buttons are.
    show(title, message, buttons);
    if (answer)
        answer(0);
}

AnsweringPresenter setAnsweringPresenter(AnsweringPresenter presenter) {
    QMutexLocker lock(&presenterMutex());
    AnsweringPresenter previous = std::move(currentAnsweringPresenter());
    currentAnsweringPresenter() = std::move(presenter);
    return previous;
}

} // namespace AlertSink
