#pragma once

// Registers the theme and the theme colours with the application delegate; call once at start-up,
// before the delegate launches.
void registerShellTheme();
