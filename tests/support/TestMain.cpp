#include "QtTestFailureListener.h"
#include "platform/GuardedApplication.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Shared by every test binary: no display needed, and nothing touches the user's real files. CTest runs
// tests as parallel processes, so each process also gets a home folder of its own.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QByteArray realHome = qgetenv("HOME");
    // Tools found through the home folder (a pyenv python, say) must keep working under the private one.
    if (qEnvironmentVariableIsEmpty("PYENV_ROOT") &&
        QDir(QString::fromLocal8Bit(realHome) + "/.pyenv").exists())
        qputenv("PYENV_ROOT", realHome + "/.pyenv");
    QTemporaryDir home(QDir::tempPath() + "/pellorin-test-home-XXXXXX");
    if (home.isValid())
        qputenv("HOME", home.path().toLocal8Bit());

    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PellorinTests"));
    QApplication::setOrganizationName(QStringLiteral("Pellorin"));
    ::testing::InitGoogleTest(&argc, argv);
    auto* qtTestFailures = new QtTestFailureListener;
    ::testing::UnitTest::GetInstance()->listeners().Append(qtTestFailures);
    const int result = RUN_ALL_TESTS();
    // What the last test handed to deleteLater goes now, as the next test's event loop would have done:
    // the process ends without another pass of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return qtTestFailures->failedTest.empty() ? result : 1;
}
