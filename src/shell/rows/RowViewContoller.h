#pragma once

#include "platform/ui/CollectionViewLayout.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <memory>

class BaseDataController;
class CollectionViewController;
class QWidget;

// The drawing side of a grid screen: its layout, row size, cell contents, header and page size. The
// grid makes one with itself as parent.
class RowViewContoller : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit RowViewContoller(QObject* parent = nullptr);

    virtual void initWithParent(CollectionViewController* grid);

    bool editing = false;
    qint8 tilesButtons = 0;
    CollectionViewController* gridViewController() const;
    BaseDataController* dataController() const;
    quint64 rows() const { return 0; }

    // The operations a grid asks for; the answers* calls tell which of the optional ones a class has.
    virtual bool answersRowSizeForIndex() const { return false; }
    virtual QSizeF getRowSizeForIndex(qint64 index);
    virtual QSizeF getRowSize() { return {}; }
    virtual bool answersCreateHeader() const { return false; }
    virtual void CreateHeader(QWidget* header);
    virtual void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize);
    virtual qreal getSpacing();
    virtual void clear() {}
    virtual QColor rowbackColor(qint64 index);
    virtual qint64 pageSize() { return -1; }
    virtual bool isTiles() const { return false; }
    // Made once and kept.
    std::shared_ptr<CollectionViewLayout> collectionViewLayout();
    // The window turned to the other idiom: what the layout took from the idiom follows.
    void followIdiom();
    virtual bool answersMoves() const { return false; }
    virtual void WillMoveItemFromIndex(qint64 from, qint64 to);
    virtual void DidMoveItemFromIndex(qint64 from, qint64 to);
    // A row's disclosure was tapped: select the row, then open its child.
    void localtapOnDisclousure(QObject* disclosure);

protected:
    virtual std::shared_ptr<CollectionViewLayout> makeLayout();
    // Gives the layout what it takes from the current idiom (the tiles' insets and gaps); nothing here.
    virtual void applyIdiom(CollectionViewLayout& layout) { Q_UNUSED(layout); }
    // Shows the tagged views of a cell or header drawn this time and hides the others, so that a
    // reused cell shows nothing left from the row or the columns it drew before.
    static void showOnlyTagged(QWidget* contentView, const QList<int>& drawn);

private:
    QPointer<QObject> grid_;
    std::shared_ptr<CollectionViewLayout> layout_;
};
