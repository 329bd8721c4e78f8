#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The one road by which code below the shell asks for an alert. The alert layer, or a test, installs
// the presenter; without one the alert goes to the log so nothing is lost.
namespace AlertSink {

using Presenter =
    std::function<void(const QString& title, const QString& message, const QStringList& buttons)>;
// Receives the index of the button chosen (0 is the first button).
using Answer = std::function<void(int buttonIndex)>;
using AnsweringPresenter = std::function<void(const QString& title, const QString& message,
                                              const QStringList& buttons, Answer answer)>;

void show(const QString& title, const QString& message, const QStringList& buttons);
// Returns the presenter it replaced.
Presenter setPresenter(Presenter presenter);

// An alert whose answer matters (quit or go on). Without an answering presenter the alert goes the plain
// road and is answered with the first button at once, so a waiting caller never hangs.
void show(const QString& title, const QString& message, const QStringList& buttons, Answer answer);
// Returns the presenter it replaced.
AnsweringPresenter setAnsweringPresenter(AnsweringPresenter presenter);

} // namespace AlertSink
