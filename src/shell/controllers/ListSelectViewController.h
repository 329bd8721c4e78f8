#pragma once

#include "framework/data/ListSelectSource.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QVariantList>
#include <functional>

// A grid that offers a list of choices and hands the chosen row and its index to a callback; its data
// side reads these fields.
class ListSelectViewController : public MainCollectionViewController, public ListSelectSource {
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

    // A pick list pushed on a phone is left with Escape as with its back button: nothing is picked.
    bool leavesOnEscape() const override { return true; }

    // ListSelectSource.
    QVariantList listRows() const override { return rows; }
    QString listImage() const override { return image; }
    QStringList listImages() const override { return images; }
    bool hasListSelectHandler() const override { return static_cast<bool>(listSelectHandler); }
    void callListSelectHandler(const QVariant& row, qint64 index) override {
        // A copy: the callback may replace or release the pick list.
        const ListSelectHandler handler = listSelectHandler;
        handler(row, index);
    }
};
