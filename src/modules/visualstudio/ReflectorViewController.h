#pragma once

#include "core/files/FileInfo.h"
#include "shell/controllers/ListSelectViewController.h"

#include <QPointer>

class ReflectorProtocol;

// One level of an assembly's tree in an object-browser tab: the top level lists the assembly, deeper
// levels the children of the element they were opened from. Every level knows the same assembly.
class ReflectorViewController : public ListSelectViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReflectorViewController(QObject* parent = nullptr);

    FileInfoPtr fileInfo;
    // The id the PC gave the opened assembly; later calls name it.
    QString assemblyId;
    // Not owned: the workspace, which answers ReflectorProtocol.
    QPointer<QObject> delegate;

    ReflectorProtocol* reflectorDelegate() const;
};
