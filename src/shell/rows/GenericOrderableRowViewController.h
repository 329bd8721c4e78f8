#pragma once

#include "shell/rows/GenericRowViewController.h"

// Tiles that a long press lifts and a drag moves into a new order (filter and sort editors).
class GenericOrderableRowViewController : public GenericRowViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit GenericOrderableRowViewController(QObject* parent = nullptr);

    bool answersMoves() const override { return true; }
    // Indexes count among the rows shown, which are the search matches while a search is active.
    void WillMoveItemFromIndex(qint64 from, qint64 to) override;
    void DidMoveItemFromIndex(qint64 from, qint64 to) override;

protected:
    std::shared_ptr<CollectionViewLayout> makeLayout() override;
};
