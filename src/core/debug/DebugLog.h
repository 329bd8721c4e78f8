#pragma once

#include <QString>

// Writes one line to standard error, prefixed with date, time, program name, process and thread, so the
// debug log reads the same wherever a line comes from. Safe from any thread.
void debugLog(const QString& line);
