/*
 * Keeps the current presenter and connects AlertSink to alert views. An alert from the sink
 * becomes an AlertView on the main thread, its show() reaches the current presenter, and the
 * chosen index returns through the completion.
 */
#include "platform/AlertPresenter.h"

#include "platform/AlertView.h"
#include "platform/Dispatch.h"
#include "platform/MessageBoxAlertPresenter.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// Null means that the default is in use. The pointer is not owned: a presenter has to outlive its
// time as the current one.
AlertPresenter*& replacement() {
    static AlertPresenter* presenter = nullptr;
    return presenter;
}

AlertPresenter* defaultPresenter() {
    static MessageBoxAlertPresenter presenter;
    return &presenter;
}

// The sink may be called from any thread; alert views live on the main thread.
void showThroughAlertView(const QString& title, const QString& message, const QStringList& buttons,
                          AlertSink::Answer answer) {
    // Holds copies of the texts, as it may run after the caller has returned. It moves the answer
    // out, so it can run only once.
    auto make = [title, message, buttons, answer = std::move(answer)]() mutable {
        // The null cancel title adds no button, so index 0 is the first entry of buttons. The
        // alert deletes itself once answered.
        auto* alert = new AlertView(title, message, nullptr, QString(), buttons);
        alert->setCompletion(std::move(answer));
        alert->show();
    };
    if (Dispatch::isMainThread())
        make();
    else if (QCoreApplication::instance())
        Dispatch::dispatchMain(std::move(make));
    else
        qWarning().noquote() << "Alert:" << title << "-" << message;
}

} // namespace

AlertPresenter::~AlertPresenter() = default;

AlertPresenter* AlertPresenter::current() {
    AlertPresenter* presenter = replacement();
    return presenter ? presenter : defaultPresenter();
}

AlertPresenter* AlertPresenter::setCurrent(AlertPresenter* presenter) {
    AlertPresenter* previous = replacement();
    replacement() = presenter;
    return previous;
}

void AlertPresenter::installIntoAlertSink() {
    AlertSink::setPresenter([](const QString& title, const QString& message, const QStringList& buttons) {
        showThroughAlertView(title, message, buttons, {});
    });
    AlertSink::setAnsweringPresenter(
        [](const QString& title, const QString& message, const QStringList& buttons,
           AlertSink::Answer answer) { showThroughAlertView(title, message, buttons, std::move(answer)); });
}
