/*
 * Starts a test assembly's tab at its classes list, which keeps the assembly for the levels below
 * and has no parent link, as no list opened it.
 */
#include "modules/visualstudio/UnitTestViewController.h"

#include "modules/visualstudio/VisualStudioScreenFactory.h"

UnitTestViewController::UnitTestViewController(QObject* parent) : ListSelectViewController(parent) {}

UnitTestViewController* UnitTestViewController::forAssembly(const FileInfoPtr& assembly) {
    auto* classes = new UnitTestViewController;
    classes->testContainer = assembly;
    classes->setScreen(
        VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_UNIT_TEST_ID"), nullptr));
    return classes;
}
