#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The permission bits of a path as the system reports them (0 when it cannot be read), written the usual
// way: 0700, 0644.
inline unsigned fileMode(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Runs a test under a given file-creation mask, the common 022 by default, and puts the old one back.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask = 022) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};
