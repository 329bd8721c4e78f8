#pragma once

#include <QThreadPool>
#include <functional>

// Where work runs: the main thread owns the UI and all reply handling; the pool builds forms and exports.
namespace Dispatch {

// Posts fn to the main thread's event loop; runs later even when called on the main thread.
void dispatchMain(std::function<void()> fn);

// Runs fn on the main thread after the given delay.
void dispatchAfter(double seconds, std::function<void()> fn);

// Runs fn on the background pool (the "global high-priority queue").
void dispatchBackground(std::function<void()> fn);

// The shared background pool.
QThreadPool* backgroundPool();

bool isMainThread();

} // namespace Dispatch
