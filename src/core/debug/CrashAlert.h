#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Shows the crash alert. The alert layer installs the real presenter at start-up and tests install one
// that answers; until then the alert is logged and answered "Quit" (index 0).
class CrashAlert {
public:
    // Called on the main thread with the chosen button's index, at once or later from the event loop.
    using Answer = std::function<void(int buttonIndex)>;
    using Presenter = std::function<void(const QString& title, const QString& message,
                                         const QStringList& buttons, Answer answer)>;

    // An empty presenter puts the default back.
    static void setPresenter(Presenter presenter);
    static void present(const QString& title, const QString& message, const QStringList& buttons,
                        Answer answer);
};
