#pragma once

#include "core/containers/OrderedDictionary.h"
#include "framework/screens/ScreenData.h"

// A screen whose rows come from one paged bridge call.
class BridgeScreenData : public ScreenData {
public:
    QString brigeType;
    QString bridgeMethod;
    QString determinBridgeParameters; // operation of the data controller returning the parameters
    QString titleField;
    QString bridgeEntity;
    QStringList keyFields;
    OrderedDictionary bridgeParameters; // column name -> ancestor screen id, in parameter order
    QString determineChildScreen;       // operation returning the child screen id of the tapped row
    QString toolbarMethod;              // operation run by start/stop/pause/restart/suspend with the button
    QString selectMethod;               // operation run on the tapping screen's controller instead of opening
};

using BridgeScreenDataPtr = std::shared_ptr<BridgeScreenData>;
