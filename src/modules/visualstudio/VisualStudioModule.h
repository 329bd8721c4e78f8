#pragma once

// Makes the Visual Studio module's classes known by name and installs its screen factory and workspace.
void registerVisualStudioModule();
