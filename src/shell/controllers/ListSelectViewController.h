#pragma once

#include "shell/controllers/MainCollectionViewController.h"

#include <QVariantList>
#include <functional>

// A grid that offers a list of choices and hands the chosen row and its index to a callback; its data
// side reads these fields.
class ListSelectViewController : public MainCollectionViewController {
    Q_OBJECT
public:
    using ListSelectHandler = std::function<void(const QVariant& row, qint64 index)>;

    static constexpr const char* NibName = "ListSelectViewController";

    Q_INVOKABLE explicit ListSelectViewController(QObject* parent = nullptr);
    ListSelectViewController(const QVariantList& rows, ListSelectHandler listSelectHandler,
                             QObject* parent = nullptr);

    QVariantList rows;
    ListSelectHandler listSelectHandler;
    QString image;
    QVariantList bridgeParameters;
    QStringList images;
};
