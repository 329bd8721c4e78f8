#pragma once

// Points the store's and the file helper's user messages at MessageHelper, the errors MessageHelper shows
// at the debug log, and the core's alerts at the alert presenter. Called once at launch, on the main thread.
void installMessageRouting();
