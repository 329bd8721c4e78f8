/*
 * Constructs the pick list either with its fields empty, to be set afterwards, or with the rows
 * copied and the callback moved in.
 */
#include "shell/controllers/ListSelectViewController.h"

ListSelectViewController::ListSelectViewController(QObject* parent) : MainCollectionViewController(parent) {}

ListSelectViewController::ListSelectViewController(const QVariantList& rows,
                                                   ListSelectHandler listSelectHandler, QObject* parent)
    : MainCollectionViewController(parent), rows(rows), listSelectHandler(std::move(listSelectHandler)) {}
