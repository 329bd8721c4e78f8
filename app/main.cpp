#include "core/app/PellorinAppDelegate.h"
#include "platform/ApplicationMain.h"

int main(int argc, char* argv[]) {
    return ApplicationMain(argc, argv, [] { return std::make_unique<PellorinAppDelegate>(); });
}
