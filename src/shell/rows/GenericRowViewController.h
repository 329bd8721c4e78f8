#pragma once

#include "shell/rows/RowViewContoller.h"

class MainCollectionViewController;

// Tiles of 50 points with image, text and disclosure arrow, in a vertical flow; a swipe shows the
// tile's edit and delete buttons when the data controller gives them.
class GenericRowViewController : public RowViewContoller {
    Q_OBJECT
public:
    Q_INVOKABLE explicit GenericRowViewController(QObject* parent = nullptr);

    MainCollectionViewController* mainGridViewController() const;

    QSizeF getRowSize() override;
    qint64 ipadcolumns();
    qint64 dynamicColumns();
    QColor rowbackColor(qint64 index) override;
    qint64 pageSize() override;
    bool isTiles() const override { return true; }
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;
    void addTilesButtons(QWidget* contentView, qint64 index, const QSizeF& cellSize);
    void createTilesButton(const QRect& frame, int tag, QWidget* view, qint64 index);
    void hideTilesButton(int tag, QWidget* contentView);
    void tapOnTilesButton(QObject* button);

protected:
    std::shared_ptr<CollectionViewLayout> makeLayout() override;
    void applyIdiom(CollectionViewLayout& layout) override;
    double gridWidth() const;
};
