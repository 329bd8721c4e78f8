#pragma once

// Makes the Windows module's classes known by name and installs its screen factory.
void registerWindowsModule();
