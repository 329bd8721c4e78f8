#pragma once

// Writes the crash entry of a fatal signal from inside its handler: async-signal-safe calls only, no
// allocation, to a descriptor chosen in advance.
namespace SignalSafeLog {

// Chooses the descriptor (-1 writes nothing) and notes the local time offset for the line prefix.
void prepare(int fd);

// "Unhandled Crash: Signal N was raised.", then "Stack Trace: " and one line per frame.
void writeSignalEntry(int signalNumber);

} // namespace SignalSafeLog
