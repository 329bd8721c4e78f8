/*
 * Registers the data controller directly with ClassRegistry and both forms through
 * registerFormClass; a form added here should take the second route too.
 */
#include "forms/bridges/BridgeScreenClasses.h"

#include "forms/FormsClasses.h"
#include "forms/bridges/BridgeDataController.h"
#include "forms/bridges/BridgeDetailViewController.h"
#include "forms/bridges/PreferencesDetailViewController.h"

void registerBridgeScreenClasses() {
    ClassRegistry::registerClass<BridgeDataController>();
    registerFormClass<BridgeDetailViewController>();
    registerFormClass<PreferencesDetailViewController>();
}
