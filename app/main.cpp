/*
 * Passes composition as a callback, so ApplicationMain decides when it runs.
 */
#include "AppComposition.h"
#include "platform/ApplicationMain.h"

int main(int argc, char* argv[]) {
    return ApplicationMain(argc, argv, [] { return composeApplication(); });
}
