#include "core/app/AppFolders.h"

#include "core/errors/NamedException.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

namespace {
QString appDataPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

QString AppFolders::documentsPath() {
    const QString path = appDataPath() + QStringLiteral("/Documents");
    if (!QDir().mkpath(path))
        qWarning("Could not create the documents folder %s", qPrintable(path));
    return path;
}

QString AppFolders::hiddenDocumentsPath() {
    const QString path = appDataPath() + QStringLiteral("/Library/Private Documents");
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        throw NamedException(QStringLiteral("'Private Documents' exists, and is a file"),
                             QStringLiteral("Path: %1").arg(path));
    if (!info.exists()) {
        std::error_code error;
        std::filesystem::create_directories(path.toStdString(), error);
        if (error || !QFileInfo(path).isDir()) {
            const QString message =
                error ? QString::fromStdString(error.message()) : QStringLiteral("not a folder");
            throw NamedException(QStringLiteral("Failed creating directory"),
                                 QStringLiteral("[%1], %2").arg(path, message));
        }
    }
    return path;
}

QString AppFolders::newTemporaryFolder() {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/Pellorin-XXXXXX"));
    if (!folder.isValid())
        return {};
    folder.setAutoRemove(false);
    return folder.path();
}
