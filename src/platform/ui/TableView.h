#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <optional>

class QLabel;
class QToolButton;
class TableViewCell;

// A virtual table of sections of rows, plain or grouped. Row, header and footer heights come from the
// delegate, so every frame is known without widgets; only the rows that meet the viewport have a cell,
// asked of the data source. Cells leaving the viewport wait in a pool by reuse identifier for the data
// source to dequeue them again (cells without an identifier are not kept). Selection, editing with a
// reorder grip and a delete control, batched row and section updates, content insets. Main thread only.
class TableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Style { Plain = 0, Grouped = 1 };
    // Accepted for the toolkit's sake; rows change place at once.
    enum class RowAnimation { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
    static constexpr double DefaultRowHeight = 44;

    explicit TableView(Style style, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

    // ---- rows ----
    // Asks the data source for everything again; the cells on screen are filled anew.
    virtual void reloadData();
    qint64 numberOfSections() const { return sections_.size(); }
    qint64 numberOfRowsInSection(qint64 section) const;
    // A cell waiting in the pool under that identifier, or null.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    // The cell showing the row, or null when the row is off screen.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint) const;

    // ---- updates: deletes and reloads name rows as they were, inserts as they will be ----
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    // The rows' cells are asked of the data source again; other rows keep theirs.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation);
    void insertSections(const QList<qint64>& sections, RowAnimation animation);
    void deleteSections(const QList<qint64>& sections, RowAnimation animation);

    // ---- geometry, in content coordinates (the top of the first section is 0) ----
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForHeaderInSection(qint64 section) const;
    QRectF rectForFooterInSection(qint64 section) const;
    QSizeF contentSize() const;
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset, bool animated = false);
    QMarginsF contentInset() const { return contentInset_; }
    virtual void setContentInset(const QMarginsF& insets);
    QMarginsF scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(const QMarginsF& insets) { scrollIndicatorInsets_ = insets; }
    // What is on screen: the content offset and the viewport's size.
    QRectF bounds() const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // A content point in the table widget's own coordinates.
    QPointF mapFromContent(const QPointF& contentPoint) const;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    // Estimates are kept for the toolkit's sake; heights here are always exact.
    double estimatedRowHeight = 0;
    double estimatedSectionHeaderHeight = 0;
    double estimatedSectionFooterHeight = 0;
    bool cellLayoutMarginsFollowReadableWidth = true;

    // ---- selection ----
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // Nothing is asked of the delegate; null clears the selection.
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    // What a person's tap on the row does: the delegate may redirect or refuse it, then the row is
    // selected and the delegate told.
    void tapRowAtIndexPath(const IndexPath& indexPath);

    // ---- editing ----
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // A row dragged by its grip and dropped at the proposed place: the delegate decides the target, the
    // data source moves the row. False when the row cannot move or stays where it was.
    bool moveRowInteractively(const IndexPath& from, const IndexPath& proposed);
    // The row's delete control was pressed.
    void commitDeleteForRowAtIndexPath(const IndexPath& indexPath);

    // ---- look ----
    QBrush backgroundColor() const { return background_; }
    void setBackgroundColor(const QBrush& brush);
    // Fills the area behind the rows; the table owns it. Null removes it.
    QWidget* backgroundView() const { return backgroundView_.data(); }
    void setBackgroundView(QWidget* view);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor& color);
    // Off: the wheel and the scroll bar do not move the rows (the code still can).
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    // Off: presses on the rows and their controls do nothing.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    // The desktop does not bounce; kept for the toolkit's sake.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }

    // How many cells were asked of the data source, and how many distinct cells the table has shown.
    quint64 requestedCells() const { return requested_; }
    quint64 adoptedCells() const { return adopted_; }

signals:
    // The cells on screen were placed (after a scroll, a resize, a reload or an update).
    void cellsLaidOut();

protected:
    // Asks every row for its height again (a height may depend on the width) and places the cells on
    // screen anew, keeping them.
    void relayoutRows();
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab hands the focus on to the first row or field; Backtab goes on past the table.
    void focusInEvent(QFocusEvent* event) override;
    // Tab from the last control on screen scrolls the next rows in and goes on there.
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Width of the drag handle at the trailing edge of a reorderable cell.
    static constexpr int ReorderGripWidth = 38;

    struct SectionLayout {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        QList<double> rowTops;
        QList<double> rowHeights;
        QString headerTitle;
        QString footerTitle;
        double bottom() const;
    };
    // One batch of changes, named as UIKit names them.
    struct Batch {
        QList<qint64> deletedSections;
        QList<qint64> insertedSections;
        QList<IndexPath> deletedRows;
        QList<IndexPath> insertedRows;
        QList<IndexPath> reloadedRows;
        std::optional<std::pair<IndexPath, IndexPath>> moved;
        bool isEmpty() const;
    };
    struct SectionView {
        QPointer<QWidget> view;
        bool ownLabel = false;
    };

    // What has the keyboard while this window is active; while it is not (an alert over it has the
    // keyboard), the control it gives the keyboard back to once it is.
    QWidget* keyboardInWindow() const;
    // The row after (or before) the row, across sections.
    std::optional<IndexPath> rowBeside(const IndexPath& path, bool after) const;
    // Up and Down on a row: the keyboard goes to the next row that takes it.
    void moveKeyboardFromRow(TableViewCell* from, bool down);
    void rebuildGeometry();
    double automaticHeaderHeight(const SectionLayout& section, qint64 index) const;
    double automaticFooterHeight(const SectionLayout& section) const;
    void layoutCells();
    void placeSectionViews(const QRectF& visible);
    void releaseSectionViews();
    TableViewCell* requestCell(const IndexPath& indexPath);
    void adopt(TableViewCell* cell);
    void configureForEditing(TableViewCell* cell, const IndexPath& indexPath);
    void placeDeleteControl(TableViewCell* cell, const IndexPath& indexPath);
    void enqueue(TableViewCell* cell);
    void forget(QObject* cell);
    void updateScrollBars();
    void updateBackgroundView();
    void applyBatch(const Batch& batch);
    std::optional<IndexPath> mapIndexPath(const IndexPath& old, const Batch& batch,
                                          const QList<qint64>& newRowCounts) const;
    void scheduleFlush();
    bool isOnReorderGrip(TableViewCell* cell, const QPoint& position) const;
    void paintSeparators(QPainter& painter);

    Style style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    QList<SectionLayout> sections_;
    double contentHeight_ = 0;
    double rowHeight_ = DefaultRowHeight;
    QMarginsF contentInset_;
    QMarginsF scrollIndicatorInsets_;

    QMap<IndexPath, TableViewCell*> visible_;
    QHash<QString, QList<TableViewCell*>> pool_;
    QSet<const QObject*> known_;
    // Dropped first on destruction: the focus moves out of a table half destroyed.
    QMetaObject::Connection focusWatch_;
    QHash<QPair<qint64, bool>, SectionView> sectionViews_;
    QList<QLabel*> freeLabels_;
    QHash<const QObject*, QPointer<QToolButton>> deleteControls_;
    bool layingOut_ = false;
    bool layoutAgain_ = false;

    std::optional<IndexPath> selected_;
    // The row whose cell had the keyboard last: the keyboard stays with the row, not with the cell.
    std::optional<IndexPath> keyboardRow_;
    QPointer<TableViewCell> keyboardCell_;
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;

    int updateDepth_ = 0;
    Batch pending_;

    QBrush background_;
    QPointer<QWidget> backgroundView_;
    QColor separatorColor_;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool userInteractionEnabled_ = true;

    QPointer<TableViewCell> pressed_;
    QPoint pressPos_;
    std::optional<IndexPath> dragFrom_;
    double dragGrab_ = 0;

    quint64 requested_ = 0;
    quint64 adopted_ = 0;
};
