/*
 * Builds the paths of the app's working folders and creates each folder as its path is asked for,
 * so callers need no set-up step. The two lasting folders hang from one app data root and differ
 * in how they treat failure: the documents folder logs it and carries on, the private one throws.
 * The temporary folder is separate, and its removal is left to the caller.
 */
#include "core/app/AppFolders.h"

#include "core/errors/NamedException.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// Qt builds this path from the organization and application names, so both must be set before the
// first call.
QString appDataPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

QString AppFolders::documentsPath() {
    const QString path = appDataPath() + QStringLiteral("/Documents");
    QString failure;
    // A failure is logged and the path still returned, so a caller may get a folder that does not
    // exist.
    if (!PrivateFiles::makePath(path, &failure))
        qWarning("Could not create the documents folder %s", qPrintable(failure));
    return path;
}

QString AppFolders::hiddenDocumentsPath() {
    const QString path = appDataPath() + QStringLiteral("/Library/Private Documents");
    const QFileInfo info(path);
    // Tested before makePath so that a file in the folder's place gets its own message instead of
    // a general creation failure.
    if (info.exists() && !info.isDir())
        throw NamedException(QStringLiteral("'Private Documents' exists, and is a file"),
                             QStringLiteral("Path: %1").arg(path));
    QString failure;
    if (!PrivateFiles::makePath(path, &failure))
        throw NamedException(QStringLiteral("Failed creating directory"),
                             QStringLiteral("[%1], %2").arg(path, failure));
    // The saved connections live here; a folder left open by an earlier version is closed now.
    PrivateFiles::restrictToOwner(path);
    return path;
}

QString AppFolders::newTemporaryFolder() {
    // QTemporaryDir replaces the six X's with random characters, so two calls give two different
    // folders.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/Pellorin-XXXXXX"));
    if (!folder.isValid())
        return {};
    // Without this the destructor would delete the folder as the method returns its path.
    folder.setAutoRemove(false);
    return folder.path();
}
