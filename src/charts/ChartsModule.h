#pragma once

// Makes the chart screens known by name. Called once at start-up, after the file browsers.
void registerChartsModule();
