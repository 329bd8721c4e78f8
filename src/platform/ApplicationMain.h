#pragma once

#include "platform/ApplicationDelegateBase.h"

#include <functional>
#include <memory>

class MainWindow;

using ApplicationDelegateFactory = std::function<std::unique_ptr<ApplicationDelegateBase>()>;

// Runs the application: makes the QApplication, the delegate and the main window, launches the
// delegate and runs the event loop until the application quits. "--quit-after-launch" quits right
// after the launch (used by start-up checks).
int ApplicationMain(int argc, char** argv, const ApplicationDelegateFactory& factory);

// The launch inside a running QApplication: gives the delegate the window, connects the life-cycle
// events, launches the delegate and shows the window. Returns what the launch returned.
bool launchApplication(ApplicationDelegateBase& delegate, MainWindow& window);
