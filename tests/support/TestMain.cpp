#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Shared by every test binary: no display needed, and nothing touches the user's real files.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PellorinTests"));
    QApplication::setOrganizationName(QStringLiteral("Pellorin"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
