#pragma once

#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QString>

// Writes a whole file so that readers see the old or the new contents, never a part.
namespace AtomicFile {

inline constexpr const char* kDomain = "FileWrite";

// A null error on success; the file is left as it was on failure, and the error's description names the
// file and says why ("The file "Services.csv" could not be saved: No space left on device.").
// A link, or a chain of links, is written through to the file it finally names and stays a link.
ErrorInfo write(const QString& path, const QByteArray& data);

// What would refuse a write to the path before any of it is written (a link that ends nowhere or loops,
// a folder, a file that may not be written), described as write describes it; null when nothing does.
ErrorInfo refusal(const QString& path);

// Called with the final file's path once the new contents are written beside it and before they replace
// it (tests only: the place where something else may change what stands at the path). Null turns it off.
using BeforeReplaceHook = void (*)(const QByteArray& finalPath);
void setBeforeReplaceHookForTesting(BeforeReplaceHook hook);

} // namespace AtomicFile
