#pragma once

// Start-up: the application delegate's export menu becomes the grid export of this library.
void registerReports();
