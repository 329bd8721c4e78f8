#pragma once

// The MySQL cells and calls of the shared table designer: no schema chooser, auto-increment kept in
// "EXTRA".
void registerMySqlTableDesigner();
