#pragma once

#include <QPointer>
#include <QWidget>

class CollectionView;

// One reusable cell of a collection view; it is its own content view. Presses on it (or on children
// that do not take them) are handed to the collection view as taps, swipes and drags; Tab and clicks
// give it the keyboard, and its keys (Enter, Space, arrows) go to the collection view too.
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    CollectionViewCell(CollectionView* view, const QString& reuseIdentifier, QWidget* parent);

    QWidget* contentView() { return this; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    CollectionView* collectionView() const { return view_.data(); }
    // The item shown, -1 for the header or while the cell waits in the pool.
    qint64 item() const { return item_; }
    void setItem(qint64 item) { item_ = item; }
    bool isSelected() const { return selected_; }
    // Redraws the cell and what it holds, which may look different when selected.
    void setSelected(bool selected);
    // The background the owner set; cells paint it themselves.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    // Marks the control that does what its row is for (the row's Open). Where rows share one Tab stop it
    // is no stop of its own, the row stands for it; it still takes the keyboard when given it.
    static void setRowAction(QWidget* control);
    static bool isRowAction(const QWidget* control);
    // The keys that move among the rows of a list.
    static bool isRowWalkKey(int key);
    // The row action this cell shows, null when none shows.
    QWidget* rowAction() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Shift+Tab from the row action leaves the list as from the row, where rows share one stop.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<CollectionView> view_;
    QString reuseIdentifier_;
    qint64 item_ = -1;
    bool selected_ = false;
    bool ringShown_ = false;
    QColor background_;
};
