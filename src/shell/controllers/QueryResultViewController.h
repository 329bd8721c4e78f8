#pragma once

#include "shell/controllers/MainCollectionViewController.h"

// The scene class of query results; a grid like any other.
class QueryResultViewController : public MainCollectionViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit QueryResultViewController(QObject* parent = nullptr)
        : MainCollectionViewController(parent) {}
};
