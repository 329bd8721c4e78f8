#pragma once

#include <QFileDevice>
#include <QString>

// Files and folders that only the user running the app may open: saved connections, logs and mail
// carry secrets or personal data, so nothing is left to the process's umask.
class PrivateFiles {
public:
    PrivateFiles() = delete;

    static QFileDevice::Permissions folderPermissions() {
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    }
    static QFileDevice::Permissions filePermissions() {
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    }

    // Creates the folder and its missing parents, each open to its owner only; folders already there are
    // left as they are. False, with the reason, when the path is no folder afterwards.
    static bool makePath(const QString& path, QString* error = nullptr);
    // Creates an empty file open to its owner only when nothing stands at the path; an existing file is
    // left as it is. False, with the reason, when there is no file afterwards.
    static bool createFile(const QString& path, QString* error = nullptr);
    // Takes group and other access away from an existing file or folder; false when that fails.
    static bool restrictToOwner(const QString& path);
};
