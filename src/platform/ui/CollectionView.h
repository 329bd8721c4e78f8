#pragma once

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewLayout.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <memory>

class CollectionViewCell;
class QTimer;

// A virtual grid: the layout places the items, and only the items that intersect the viewport have a
// cell. Cells leaving the viewport go to a reuse pool and are filled again for the items coming in, so
// scrolling never touches the rows that are off screen. One section, an optional pinned header, single
// selection, swipes, and long-press reordering with a reorderable layout.
class CollectionView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static inline const QString HeaderReuseIdentifier = QStringLiteral("CELL_HEADER");

    explicit CollectionView(std::shared_ptr<CollectionViewLayout> layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource* source) { dataSource_ = source; }
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    CollectionViewLayout* collectionViewLayout() const { return layout_.get(); }
    void setCellReuseIdentifier(const QString& identifier) { cellIdentifier_ = identifier; }
    // The header cell is made only when registered and the layout places one.
    void registerHeader(bool registered) { headerRegistered_ = registered; }
    // The viewport's fill where no cell covers it: a colour or a pattern.
    void setBackgroundBrush(const QBrush& brush);

    // Reads the item count again, lays out and refills every cell on screen.
    void reloadData();
    // Lays out again (the item sizes changed) and moves the cells, refilling none.
    void invalidateLayout();

    qint64 numberOfItems() const { return itemCount_; }
    QSizeF sizeForItem(qint64 item);
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset);
    QSizeF contentSize() const;
    // The content rectangle on screen.
    QRectF bounds() const;

    CollectionViewCell* cellForItem(qint64 item) const { return visible_.value(item); }
    QList<CollectionViewCell*> visibleCells() const;
    CollectionViewCell* headerView() const { return header_; }
    void scrollToItem(qint64 item);

    // Selection only; the data source is not told. A selection made in code (not by a tap) in a view
    // whose selection takes the keyboard brings the item into view and gives its action (the cell's first
    // control, else the cell) the keyboard, when the keyboard is on nothing or on another item here.
    void selectItem(qint64 item);
    void deselectItem(qint64 item);
    // Brings the item into view and gives its action the keyboard from wherever it is in this window (the
    // record a form just saved, which the screen then selects).
    void giveKeyboardTo(qint64 item) { takeKeyboardFor(item, true); }
    qint64 selectedItem() const { return selected_; }
    // The item the keyboard is on, kept while its row is scrolled out of sight (the view then holds the
    // keyboard, and the next key brings the row back); -1 when the keyboard was never on an item.
    qint64 currentItem() const { return current_; }

    // Arrow keys move the keyboard focus from cell to cell; in a list whose taps only select, they tap
    // the cell they come to, so the selection follows them.
    bool arrowKeysSelect() const { return arrowKeysSelect_; }
    void setArrowKeysSelect(bool select) { arrowKeysSelect_ = select; }
    bool selectionTakesKeyboard() const { return selectionTakesKeyboard_; }
    void setSelectionTakesKeyboard(bool takes) { selectionTakesKeyboard_ = takes; }
    // Rows that hold no controls of their own share one Tab stop, as a list's rows do: the row the
    // keyboard was on, else the selected one, else the first on screen; the arrows go on from it and Tab
    // leaves the view. A row's action (its Open) is no stop of its own; a row that holds other controls
    // stays a stop with them. Off, every cell is a stop.
    bool rowsShareOneTabStop() const { return oneTabStop_; }
    void setRowsShareOneTabStop(bool share);
    // Backtab out of the view: the keyboard goes to whatever stands before it.
    bool focusBeforeView();
    // The item an arrow key leads to from the item: the one before or after, or the nearest in the line
    // above or below; -1 at an edge.
    qint64 itemBeside(qint64 item, Qt::Key key) const;
    // The item Page Up or Page Down leads to: the farthest one up or down, in the same column, that shows
    // on one screen with the item; the item itself at an edge.
    qint64 itemAPageAway(qint64 item, Qt::Key key) const;

    // What a user's gestures do: taps select (the old item is deselected first, each reported).
    void tapItem(qint64 item);
    void swipeItem(qint64 item, CollectionViewDataSource::Swipe direction);
    bool beginInteractiveMovement(qint64 item);
    void updateInteractiveMovement(const QPointF& contentPoint);
    void endInteractiveMovement();
    void cancelInteractiveMovement();

    // How often cells were filled and made, for tests and benchmarks.
    quint64 configuredCells() const { return configured_; }
    quint64 createdCells() const { return created_; }

    // From the cells' mouse handlers.
    void cellPressed(CollectionViewCell* cell, const QPointF& globalPos);
    void cellMoved(CollectionViewCell* cell, const QPointF& globalPos);
    void cellReleased(CollectionViewCell* cell, const QPointF& globalPos);
    // From a focused cell: Space taps it, Return and Enter act on it (the data source's activation, else
    // a tap), arrows move on, Page Up and Page Down move a screen
    // on, Home and End to the first and the last item. In a grid wider than the view, Shift+Left and
    // Shift+Right scroll sideways instead, as the plain arrows move between rows. True when the key was
    // used.
    bool cellKeyPressed(CollectionViewCell* cell, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

signals:
    void cellsLaidOut();

protected:
    // The keyboard came to a cell or a control in it: its item is the current one and, when the keyboard
    // moved there from elsewhere, is brought into view clear of the pinned header.
    void keyboardMoved(QWidget* now, bool moved);
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The view stands for its items: the keyboard that comes to it goes on to the current item, brought
    // into view, else to the first cell that is a Tab stop (the last from Backtab), and stays on the view
    // only while no item shows. Backtab from a cell goes on past the view. Tab visits the cells on screen
    // only, so a long list is left with Tab; the arrows go on through it.
    void focusInEvent(QFocusEvent* event) override;
    // The view holds the keyboard while the current item is scrolled away: the keys a cell takes bring
    // that item back, its cell focused, and act from there.
    void keyPressEvent(QKeyEvent* event) override;
    // A dragged cell can be left behind by a fast pointer; the viewport carries the drag on.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Cut in the destructor: the base widget's destructor moves the focus after this view is gone.
    QMetaObject::Connection focusWatch_;
    void layoutCells(bool refill);
    void layoutPass(bool refill);
    void prepare();
    void updateScrollBars();
    // Scrolls a view's width less some overlap towards the key's side; false when nothing is hidden sideways.
    bool scrollSideways(Qt::Key key);
    CollectionViewCell* dequeueCell();
    CollectionViewCell* makeCell();
    void prepareSpareCells(const QList<LayoutAttributes>& shown);
    void enqueueCell(CollectionViewCell* cell);
    QPointF contentPoint(const QPointF& globalPos) const;
    // The height the pinned header covers at the top of the viewport; 0 without one.
    int pinnedHeaderHeight() const;
    void takeKeyboardFor(qint64 item, bool fromAnywhere = false);
    // Gives the keyboard the view has to the current item or the first (last) cell that is a Tab stop;
    // false when no item shows.
    bool handOnKeyboard(bool backwards, Qt::FocusReason reason);
    // Where rows share one Tab stop: the item whose cell is that stop, -1 when none shows.
    qint64 tabStopItem() const;
    void updateTabStops();
    // A key moved the keyboard to the item: it comes into view, is tapped where arrows select, and its
    // cell takes the keyboard.
    void moveKeyboardTo(qint64 item);

    std::shared_ptr<CollectionViewLayout> layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    QString cellIdentifier_ = QStringLiteral("CELL_CONTENT");
    bool headerRegistered_ = false;
    bool arrowKeysSelect_ = false;
    bool selectionTakesKeyboard_ = false;
    bool oneTabStop_ = false;
    // The view takes the keyboard itself for its current item scrolled away: it keeps it.
    int holding_ = 0;
    // Where the keyboard was before it came to the view.
    QPointer<QWidget> lastFocus_;
    // Inside a tap: the selection is the user's, and the keyboard stays where the tap left it.
    int tapping_ = 0;
    // A selection made in code while the cells were being laid out: its item takes the keyboard after.
    qint64 keyboardPending_ = -1;
    qint64 itemCount_ = 0;
    qint64 selected_ = -1;
    qint64 current_ = -1;
    bool needsPrepare_ = true;
    bool layingOut_ = false;
    // A layout asked for while one ran (a scroll bar shown or hidden by the new ranges).
    bool relayoutPending_ = false;
    bool refillPending_ = false;
    // Some cell shows another item than before: its place among the accessible children changed.
    bool cellsRefilled_ = false;
    int laidOutWidth_ = -1;
    QHash<qint64, CollectionViewCell*> visible_;
    QList<CollectionViewCell*> pool_;
    CollectionViewCell* header_ = nullptr;
    quint64 configured_ = 0;
    quint64 created_ = 0;

    QPointer<CollectionViewCell> pressCell_;
    QPointF pressPos_;
    bool pressMoved_ = false;
    QTimer* longPress_;
    qint64 moving_ = -1;
    QPointF movePoint_;
};
