#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The one road by which code below the shell asks for an alert. The alert layer, or a test, installs
// the presenter; without one the alert goes to the log so nothing is lost.
namespace AlertSink {

using Presenter =
    std::function<void(const QString& title, const QString& message, const QStringList& buttons)>;

void show(const QString& title, const QString& message, const QStringList& buttons);
// Returns the presenter it replaced.
Presenter setPresenter(Presenter presenter);

} // namespace AlertSink
