/*
 * Sorts a file into a preview kind by its MIME type and turns a preview address into a path.
 */
#include "shell/web/FilePreviewKind.h"

#include <QImageReader>
#include <QMimeDatabase>

FilePreviewKind filePreviewKind(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")))
        return FilePreviewKind::Pdf;
    const QList<QByteArray> images = QImageReader::supportedMimeTypes();
    if (images.contains(type.name().toLatin1()))
        return FilePreviewKind::Image;
    // This must come before the plain text test: text/html also inherits text/plain and would end
    // up as Text.
    if (type.inherits(QStringLiteral("text/html")))
        return FilePreviewKind::Html;
    if (type.inherits(QStringLiteral("text/plain")))
        return FilePreviewKind::Text;
    return FilePreviewKind::Other;
}

QString filePreviewPath(const QUrl& url) {
    if (url.isLocalFile())
        return url.toLocalFile();
    // For example, "qrc:/help/a.html" gives ":/help/a.html".
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return u':' + url.path();
    return {};
}
