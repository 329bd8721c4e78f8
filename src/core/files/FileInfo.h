#pragma once

#include <QMetaType>
#include <QString>
#include <memory>

class FileInfo;
using FileInfoPtr = std::shared_ptr<FileInfo>;

// One file or folder as the file dialogs list and choose it. The path is always the parent's fullName
// joined with name; the documents folder itself has no parent.
class FileInfo {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isDir MEMBER isDir)
    Q_PROPERTY(QString fullName MEMBER fullName)
public:
    QString name;
    bool isDir = false;
    FileInfoPtr parent; // the folder holding the entry, owned
    QString fullName;
};

Q_DECLARE_METATYPE(FileInfoPtr)
