#pragma once

#include "platform/store/ObjectModel.h"

// The data model of the local store: the entities "Bridge" and "Server".
class StoreModel {
public:
    static constexpr const char* name = "Pellorin";
    // Raise when an entity gains attributes; older files gain the new columns when opened.
    static constexpr int version = 1;

    static ObjectModelPtr create();
};
