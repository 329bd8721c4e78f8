/*
 * Builds the store's model, pairing each entity's description with a factory that makes a blank
 * record of its class.
 */
#include "core/store/StoreModel.h"

#include "core/store/Bridge.h"
#include "core/store/Server.h"

ObjectModelPtr StoreModel::create() {
    auto model = std::make_shared<ObjectModel>(QString::fromLatin1(name), version);
    model->addEntity(Bridge::description(), [] { return std::make_shared<Bridge>(); });
    model->addEntity(Server::description(), [] { return std::make_shared<Server>(); });
    return model;
}
