#pragma once

#include "core/files/FileInfo.h"
#include "shell/controllers/ListSelectViewController.h"

// One level of a unit-test tab: the test classes of an assembly, a class's test methods, or the results
// of a run. Every level knows the same test assembly.
class UnitTestViewController : public ListSelectViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit UnitTestViewController(QObject* parent = nullptr);

    FileInfoPtr testContainer;

    // The top level of a test assembly's tab: its test classes.
    static UnitTestViewController* forAssembly(const FileInfoPtr& assembly);
};
