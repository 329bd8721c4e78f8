/*
 * Turns the image addresses of a report template into bytes, read from the application's resources
 * or from the documents folder. The prefix of the address picks the source; a documents name must
 * first pass documentsPath, which gives back a resolved path or a reason, and both routes end in
 * the same file read. A refusal comes back as an empty result with its text in *error.
 */
#include "reports/pdf/DoralinImageSource.h"

#include "core/files/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString bundleImagePrefix = QStringLiteral("bundleimage://");
const QString documentsImagePrefix = QStringLiteral("documentsimage://");

QByteArray readImageFile(const QString& path, const QString& address, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The image \"%1\" of the report could not be found.").arg(address);
        return {};
    }
    return file.readAll();
}

} // namespace

bool DoralinImageSource::handles(const QString& address) {
    return address.startsWith(bundleImagePrefix, Qt::CaseInsensitive) ||
           address.startsWith(documentsImagePrefix, Qt::CaseInsensitive);
}

QString DoralinImageSource::documentsPath(const QString& folder, const QString& name, QString* error) {
    const QString refused = QStringLiteral("The image \"%1\" lies outside the documents folder.").arg(name);
    // Whole path parts are compared, so "a/../b.png" is refused while "a..b.png" passes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)) ||
        name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        *error = refused;
        return {};
    }
    // Both paths are resolved before they are compared, so a documents folder itself reached
    // through a link still matches. The slash added to the root keeps "/data/docs2" from passing
    // for "/data/docs".
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = folder + QLatin1Char('/') + name;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // A path that does not exist resolves to an empty string, so a missing file gets its own
    // message.
    if (resolved.isEmpty()) {
        *error = QStringLiteral("The image \"%1\" of the report could not be found.").arg(name);
        return {};
    }
    // A link inside the folder may still point anywhere.
    if (root.isEmpty() || !resolved.startsWith(root + QLatin1Char('/'))) {
        *error = refused;
        return {};
    }
    return resolved;
}

QByteArray DoralinImageSource::load(const QString& address, QString* error) {
    if (address.startsWith(bundleImagePrefix, Qt::CaseInsensitive)) {
        const QString name = address.mid(bundleImagePrefix.size());
        if (name.isEmpty() || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            *error = QStringLiteral("The image \"%1\" of the report could not be found.").arg(address);
            return {};
        }
        return readImageFile(QStringLiteral(":/") + name, address, error);
    }
    if (address.startsWith(documentsImagePrefix, Qt::CaseInsensitive)) {
        const QString path =
            documentsPath(FileManager::documentsDirectory(), address.mid(documentsImagePrefix.size()), error);
        return path.isEmpty() ? QByteArray() : readImageFile(path, address, error);
    }
    *error = QStringLiteral("The image \"%1\" of the report is not one the report may load.").arg(address);
    return {};
}
