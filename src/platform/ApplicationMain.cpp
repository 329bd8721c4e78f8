#include "platform/ApplicationMain.h"

#include "platform/MainWindow.h"

#include "platform/DesktopBrowserLaunch.h"
#include "platform/GuardedApplication.h"
#include <QTimer>

bool launchApplication(ApplicationDelegateBase& delegate, MainWindow& window) {
    // The window exists before the launch, as the main interface file would have made it.
    delegate.setWindow(&window);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &delegate,
                     &ApplicationDelegateBase::applicationStateChanged);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate,
                     &ApplicationDelegateBase::willTerminate);
    const bool launched = delegate.didFinishLaunching();
    window.show();
    return launched;
}

int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& factory) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellorin"));
    QApplication::setOrganizationName(QStringLiteral("Pellorin"));
    // Views that say a page opened in the browser say so only once a browser took it.
    DesktopOpener::setWebHandOff(&DesktopBrowserLaunch::handOff);

    std::unique_ptr<ApplicationDelegateBase> delegate = factory ? factory() : nullptr;
    if (!delegate) {
        qCritical("No application delegate to run");
        return 1;
    }

    MainWindow window;
    launchApplication(*delegate, window);

    if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-launch")))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = QApplication::exec();
    delegate.reset();
    return result;
}
