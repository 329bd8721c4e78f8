#pragma once

#include "platform/ApplicationDelegateBase.h"

#include <functional>
#include <memory>

using ApplicationDelegateFactory = std::function<std::unique_ptr<ApplicationDelegateBase>()>;

// Runs the application: makes the QApplication, the delegate and the main window, launches the
// delegate and runs the event loop until the application quits. "--quit-after-launch" quits right
// after the launch (used by start-up checks).
int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& factory);
