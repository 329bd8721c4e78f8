/*
 * Creates the id on default construction; a copied filter keeps its source's id.
 */
#include "core/bridge/FilterExtended.h"

#include <QUuid>

FilterExtended::FilterExtended() : id(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}
