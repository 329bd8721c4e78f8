#include "core/app/PellorinAppDelegate.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/ApplicationMain.h"
#include "shell/ShellClasses.h"

int main(int argc, char* argv[]) {
    return ApplicationMain(argc, argv, [] {
        registerFrameworkClasses();
        registerShellClasses();
        return std::make_unique<PellorinAppDelegate>();
    });
}
