#pragma once

// Registers the framework's data controller classes with the class registry, so screen definitions can
// name them. Called once at start-up, before the first screen opens.
void registerFrameworkClasses();
