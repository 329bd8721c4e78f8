#pragma once

#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QString>

// Writes a whole file so that readers see the old or the new contents, never a part.
namespace AtomicFile {

inline constexpr const char* kDomain = "FileWrite";

// A null error on success; the file is left as it was on failure, and the error's description names the
// file and says why ("The file "Services.csv" could not be saved: No space left on device.").
ErrorInfo write(const QString& path, const QByteArray& data);

} // namespace AtomicFile
