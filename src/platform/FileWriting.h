#pragma once

#include <QByteArrayView>
#include <QString>

class QFileDevice;
class QIODevice;

// Writing files so that a failure keeps the system's own reason.
namespace FileWriting {

// Writes all the bytes, going on after a short write: the write that then fails is the one the system
// answers with its reason (a short write itself carries none, and reads "Unknown error").
bool writeAll(QIODevice& device, QByteArrayView bytes);

// Why the last operation on the file failed, in plain words ("No space left on device").
QString reason(const QFileDevice& file);

// Why a system call failed, from errno's value.
QString systemReason(int error);

// What stands at a path that is neither a folder nor a regular file, from its stat mode ("It is a named
// pipe, not a regular file").
QString specialKind(unsigned mode);

} // namespace FileWriting
