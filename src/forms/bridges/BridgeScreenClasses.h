#pragma once

// Registers the saved-bridges screen's data controller and its two forms by class name. Called once at
// start-up, after the forms are registered.
void registerBridgeScreenClasses();
