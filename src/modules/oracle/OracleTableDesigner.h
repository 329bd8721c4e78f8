#pragma once

// The Oracle cells and calls of the shared table designer: no identity and no schema chooser.
void registerOracleTableDesigner();
