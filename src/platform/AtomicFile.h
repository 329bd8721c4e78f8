#pragma once

#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QString>

// Writes a whole file so that readers see the old or the new contents, never a part.
namespace AtomicFile {

// A null error on success; the file is left as it was on failure.
ErrorInfo write(const QString& path, const QByteArray& data);

} // namespace AtomicFile
