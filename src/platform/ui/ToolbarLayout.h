#pragma once

#include <QIcon>
#include <QLayout>
#include <QList>
#include <QPointer>

class QAbstractButton;
class QToolButton;

// One row of bar items that never grows past its width, as a phone's toolbar: when the items do not
// fit, the fixed spaces go first and the items share the width as slots of at least the minimum hit
// width; what still does not fit goes behind an overflow button, whose menu presses the hidden buttons.
// A hidden item stands where the overflow button is, so whatever is anchored at it points there.
class ToolbarLayout : public QLayout {
    Q_OBJECT
public:
    // The narrowest slot a button gets before buttons move behind the overflow button. Read it by value:
    // the linker trips over a shared reference to it.
    static constexpr int minimumHitWidth = 32;

    // A gap of that width between two items; it shrinks to nothing when the row is short of room.
    static QWidget* fixedSpace(int width);
    // A gap that takes the width the other items leave.
    static QWidget* flexibleSpace();

    explicit ToolbarLayout(QWidget* parent = nullptr);
    ~ToolbarLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

    // Lists the items that do not fit; hidden while everything fits. Null before the layout has a widget.
    QToolButton* overflowButton();
    void setOverflowIcon(const QIcon& icon);
    // Three dots in that colour, 24 points square.
    static QIcon overflowIcon(const QColor& color);
    // The items behind the overflow button, in their order.
    QList<QWidget*> overflowedWidgets() const;

private:
    enum class Kind { Content, FixedSpace, FlexibleSpace };
    static Kind kindOf(const QLayoutItem* item);
    bool isShown(const QLayoutItem* item) const;
    void fillOverflowMenu();
    void setOverflowed(QWidget* widget, bool overflowed);

    QList<QLayoutItem*> items_;
    QList<QPointer<QWidget>> overflowed_;
    // The button each entry of the overflow menu presses, in the menu's order.
    QList<QPointer<QAbstractButton>> overflowTargets_;
    QPointer<QToolButton> overflow_;
    QIcon overflowIcon_;
    bool layingOut_ = false;
};
