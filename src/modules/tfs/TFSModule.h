#pragma once

// Makes the TFS module's classes known by name and installs its screen factory, scene and transition.
void registerTFSModule();
