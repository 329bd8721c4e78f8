#pragma once

#include "platform/ApplicationDelegateBase.h"

#include <memory>

// How the layers meet at start-up: alerts and error routing, the screens and the classes named by
// text, the theme, the forms; then the application delegate the process runs with. The program and the
// end-to-end tests start the application through this one function.
std::unique_ptr<ApplicationDelegateBase> composeApplication();
