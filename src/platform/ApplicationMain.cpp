#include "platform/ApplicationMain.h"

#include "platform/MainWindow.h"

#include "platform/GuardedApplication.h"
#include <QTimer>

int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& factory) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellorin"));
    QApplication::setOrganizationName(QStringLiteral("Pellorin"));

    std::unique_ptr<ApplicationDelegateBase> delegate = factory ? factory() : nullptr;
    if (!delegate) {
        qCritical("No application delegate to run");
        return 1;
    }

    // The window exists before the launch, as the main interface file would have made it.
    MainWindow window;
    delegate->setWindow(&window);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, delegate.get(),
                     &ApplicationDelegateBase::applicationStateChanged);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate.get(),
                     &ApplicationDelegateBase::willTerminate);

    delegate->didFinishLaunching();
    window.show();

    if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-launch")))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = QApplication::exec();
    delegate.reset();
    return result;
}
