#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

ErrorInfo write(const QString& path, const QByteArray& data) {
    const QString domain = QStringLiteral("FileWrite");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ErrorInfo{domain, static_cast<int>(file.error()), file.errorString()};
    if (file.write(data) != data.size()) {
        const ErrorInfo error{domain, static_cast<int>(file.error()), file.errorString()};
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return ErrorInfo{domain, static_cast<int>(file.error()), file.errorString()};
    return {};
}

} // namespace AtomicFile
