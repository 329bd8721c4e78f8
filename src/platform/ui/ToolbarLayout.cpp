/*
 * Lays out a toolbar in one row and moves the items that do not fit into the menu of a button at
 * its end. Each setGeometry pass measures the shown items, deals out the width, places what stays,
 * hides the rest and refills the menu when the hidden set has changed. The list overflowed_ ties
 * this together: it tells items hidden here from those their owner hid, so that only the former
 * come back when there is room.
 */
#include "platform/ui/ToolbarLayout.h"

#include "platform/ui/BarToolButton.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {
// Marks the space widgets for kindOf. A widget without the property reads as 0 and so counts as
// content.
constexpr const char* kSpaceProperty = "toolbarSpace";
constexpr int kFixed = 1;
constexpr int kFlexible = 2;

bool stretches(const QLayoutItem* item) {
    return (item->expandingDirections() & Qt::Horizontal) != 0;
}

// The least a content item takes while the row is short: a button keeps a hit area of the minimum width
// (or its own fixed width); an item that stretches gives way down to its minimum.
int leastWidth(const QLayoutItem* item) {
    if (stretches(item))
        return item->minimumSize().width();
    // A size hint above the hit width wins. The cap by the maximum width keeps a narrow fixed item
    // from being given more than it can fill.
    return std::max(item->sizeHint().width(),
                    std::min(int{ToolbarLayout::minimumHitWidth}, item->maximumSize().width()));
}

// Hands out extra points one share each, the remainder to the first ones.
QList<int> shares(int extra, qsizetype count) {
    QList<int> result(count, 0);
    // Guards the division by zero, and keeps a negative extra from shrinking anyone.
    if (count == 0 || extra <= 0)
        return result;
    // 17 points among 5 give 3 each with 2 left over: 4, 4, 3, 3, 3. The shares always add up to
    // the extra, so no gap is left by rounding.
    const int each = extra / static_cast<int>(count);
    int rest = extra % static_cast<int>(count);
    for (int& share : result) {
        share = each + (rest > 0 ? 1 : 0);
        rest = std::max(0, rest - 1);
    }
    return result;
}

} // namespace

QIcon ToolbarLayout::overflowIcon(const QColor& color) {
    const qreal scale = 2.0;
    // The pixmap has 48 by 48 pixels, but with the ratio set the painting below works in 24 by 24
    // points: three dots centred at 5, 12 and 19 on the middle line.
    QPixmap pixmap(QSize(24, 24) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const qreal x : {5.0, 12.0, 19.0})
        painter.drawEllipse(QPointF(x, 12.0), 2.2, 2.2);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

namespace {
QAbstractButton* buttonOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button;
    // An item may wrap its button in a container; the first button found inside it, at any depth,
    // stands for the item. Null means there is nothing to press.
    return widget ? widget->findChild<QAbstractButton*>() : nullptr;
}

// What the menu calls a hidden item: its button's spoken name, else what the button shows.
QString captionOf(const QWidget* widget, const QAbstractButton* button) {
    for (const QString& text :
         {button ? button->accessibleName() : QString(), button ? button->text() : QString(),
          button ? button->toolTip() : QString(), widget->accessibleName()}) {
        if (!text.isEmpty())
            return text;
    }
    return widget->objectName();
}
} // namespace

QWidget* ToolbarLayout::fixedSpace(int width) {
    // Made without a parent: it belongs to the caller until it is put into a parent or layout.
    auto* space = new QWidget;
    space->setObjectName(QStringLiteral("fixedSpace"));
    space->setProperty(kSpaceProperty, kFixed);
    space->setFixedWidth(width);
    return space;
}

QWidget* ToolbarLayout::flexibleSpace() {
    auto* space = new QWidget;
    space->setObjectName(QStringLiteral("flexibleSpace"));
    space->setProperty(kSpaceProperty, kFlexible);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

ToolbarLayout::ToolbarLayout(QWidget* parent) : QLayout(parent) {}

ToolbarLayout::~ToolbarLayout() {
    // takeAt gives null once the list is empty, which ends the loop. The items are the layout's to
    // delete; their widgets are not deleted with them.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ToolbarLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int ToolbarLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* ToolbarLayout::itemAt(int index) const {
    // Null past the end, which is how Qt's walks over a layout know where to stop.
    return items_.value(index);
}

QLayoutItem* ToolbarLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    // Its mark goes as well, so the overflow menu no longer lists a widget that has left the
    // layout. The item returned now belongs to the caller.
    if (QWidget* widget = item->widget())
        overflowed_.removeAll(widget);
    invalidate();
    return item;
}

ToolbarLayout::Kind ToolbarLayout::kindOf(const QLayoutItem* item) {
    const QWidget* widget = item->widget();
    const int space = widget ? widget->property(kSpaceProperty).toInt() : 0;
    if (space == kFixed)
        return Kind::FixedSpace;
    // A plain spacer item has no widget to carry the property and is treated as flexible, whatever
    // its own policy.
    if (space == kFlexible || dynamic_cast<const QSpacerItem*>(item))
        return Kind::FlexibleSpace;
    return Kind::Content;
}

// Items the owner hid stay out of the row; items hidden here for want of room still belong to it.
bool ToolbarLayout::isShown(const QLayoutItem* item) const {
    QWidget* widget = item->widget();
    // A spacer item always reports itself empty, so it has to be let in by its type.
    if (!widget)
        return !item->isEmpty() || dynamic_cast<const QSpacerItem*>(item);
    // isHidden tells whether the widget itself was hidden, not whether a parent is, so a bar not
    // yet on screen still measures its items. Hiding for want of room sets it too, hence the
    // second test.
    return !widget->isHidden() || overflowed_.contains(widget);
}

QSize ToolbarLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    // Items now in the overflow menu are counted too, so the hint stays the width of the full row
    // and the bar can grow back to it.
    for (const QLayoutItem* item : items_) {
        if (!isShown(item))
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

// As narrow as the overflow button alone: the row never widens its window.
QSize ToolbarLayout::minimumSize() const {
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (isShown(item))
            height = std::max(height, item->minimumSize().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(minimumHitWidth + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

Qt::Orientations ToolbarLayout::expandingDirections() const {
    return Qt::Horizontal;
}

QToolButton* ToolbarLayout::overflowButton() {
    // Made at the first need and kept; without a parent widget there is none and the result is
    // null. The button is not among items_, so count() and itemAt() do not show it.
    if (overflow_ || !parentWidget())
        return overflow_.data();
    auto* button = new BarToolButton(parentWidget());
    button->setObjectName(QStringLiteral("toolbarOverflow"));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAccessibleName(tr("More"));
    button->setToolTip(button->accessibleName());
    button->setIcon(overflowIcon_.isNull()
                        ? overflowIcon(parentWidget()->palette().color(QPalette::ButtonText))
                        : overflowIcon_);
    button->setIconSize(QSize(24, 24));
    auto* menu = new QMenu(button);
    menu->setAccessibleName(button->accessibleName());
    // A bar disabled while a call is out disables its hidden buttons too: the entries follow them.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QList<QAction*> entries = menu->actions();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Entry and target share an index, because fillOverflowMenu appends to both lists in
            // step. A button destroyed meanwhile reads as null and its entry is disabled.
            const QAbstractButton* target = overflowTargets_.value(i).data();
            entries[i]->setEnabled(target && target->isEnabled());
        }
    });
    button->setMenu(menu);
    button->hide();
    overflow_ = button;
    return button;
}

void ToolbarLayout::setOverflowIcon(const QIcon& icon) {
    overflowIcon_ = icon;
    // A null icon leaves an existing button with the icon it has; the drawn default is chosen only
    // when the button is made.
    if (overflow_ && !icon.isNull())
        overflow_->setIcon(icon);
}

QList<QWidget*> ToolbarLayout::overflowedWidgets() const {
    QList<QWidget*> widgets;
    // Walks the items and not overflowed_, so the menu follows the order of the row and not the
    // order of hiding.
    for (QLayoutItem* item : items_) {
        if (QWidget* widget = item->widget(); widget && overflowed_.contains(widget))
            widgets.append(widget);
    }
    return widgets;
}

void ToolbarLayout::setOverflowed(QWidget* widget, bool overflowed) {
    // This also protects items the owner hid: they are not in the list, so clearing the mark on
    // them never calls show().
    if (overflowed_.contains(widget) == overflowed)
        return;
    if (overflowed) {
        // Listed before it is hidden, so that isShown does not take it, even for a moment, for an
        // item its owner hid.
        overflowed_.append(widget);
        widget->hide();
    } else {
        overflowed_.removeAll(widget);
        widget->show();
    }
}

// Each entry presses its hidden button, so the action and its argument are the button's own.
void ToolbarLayout::fillOverflowMenu() {
    QToolButton* button = overflowButton();
    if (!button)
        return;
    QMenu* menu = button->menu();
    // An entry's own press may lead here (a screen that shows its toolbar anew): it goes later.
    for (QAction* old : menu->actions()) {
        // Taken out at once, so the menu holds only the new entries, while the deletion waits for
        // the event loop.
        menu->removeAction(old);
        old->deleteLater();
    }
    overflowTargets_.clear();
    for (QWidget* widget : overflowedWidgets()) {
        QAbstractButton* pressed = buttonOf(widget);
        // An item without a button gets neither an entry nor a target, which keeps the two lists
        // in step.
        if (!pressed)
            continue;
        QAction* action = menu->addAction(pressed->icon(), captionOf(widget, pressed));
        const QPointer<QAbstractButton> target(pressed);
        overflowTargets_.append(target);
        connect(action, &QAction::triggered, menu, [target] {
            // click() does nothing on a disabled button, but works on a hidden one, which these
            // are.
            if (target)
                target->click();
        });
    }
}

void ToolbarLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Showing an item lays its parent out again at once; this pass already does.
    if (layingOut_)
        return;
    const QScopedValueRollback<bool> busy(layingOut_, true);
    // Kept to tell at the end whether the menu needs refilling.
    const QList<QWidget*> before = overflowedWidgets();
    const QRect area = contentsRect();
    const int available = area.width();

    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (isShown(item))
            shown.append(item);
    }
    qsizetype contentCount = 0;
    int natural = 0;
    int least = 0;
    for (const QLayoutItem* item : shown) {
        const Kind kind = kindOf(item);
        if (kind == Kind::FlexibleSpace)
            continue;
        // The natural width counts content and fixed spaces, the least width content alone, since
        // spaces are given up first. Flexible spaces count in neither; they live off what is left.
        natural += item->sizeHint().width();
        if (kind == Kind::Content) {
            ++contentCount;
            least += leastWidth(item);
        }
    }

    // Width per shown item, and how many content items stay on the bar.
    QList<int> widths(shown.size(), 0);
    qsizetype kept = contentCount;
    bool overflowing = false;
    int overflowWidth = 0;
    if (natural <= available) {
        QList<qsizetype> growing;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Kind kind = kindOf(shown[i]);
            if (kind != Kind::FlexibleSpace)
                widths[i] = shown[i]->sizeHint().width();
            if (kind == Kind::FlexibleSpace || (kind == Kind::Content && stretches(shown[i])))
                growing.append(i);
        }
        // With 300 points, a natural width of 180 and two flexible spaces, each space gets 60.
        // When nothing can grow, the rest stays free at the right end.
        const QList<int> extra = shares(available - natural, growing.size());
        for (qsizetype g = 0; g < growing.size(); ++g)
            widths[growing[g]] += extra[g];
    } else {
        // Short of room: the spaces go, and the items share the width as slots.
        int used = 0;
        // Four items of at least 50 in 170 points need 200. The button's slot takes 50 first, two
        // items bring it to 150 and a third would make 200, so two are kept. The 20 left over go
        // out as 7, 7 and 6, the last to the button.
        if (least > available) {
            overflowing = true;
            QToolButton* button = overflowButton();
            overflowWidth = std::max(button ? button->sizeHint().width() : 0, int{minimumHitWidth});
            used = overflowWidth;
            kept = 0;
            for (const QLayoutItem* item : shown) {
                if (kindOf(item) != Kind::Content)
                    continue;
                // Stops at the first item that does not fit, even if a narrower one follows, so
                // the bar keeps the start of the row and the menu gets its tail.
                if (used + leastWidth(item) > available)
                    break;
                used += leastWidth(item);
                ++kept;
            }
        } else {
            used = least;
        }
        const QList<int> extra = shares(available - used, kept + (overflowing ? 1 : 0));
        qsizetype slot = 0;
        // Spaces are passed over and keep the width 0 they started with.
        for (qsizetype i = 0; i < shown.size() && slot < kept; ++i) {
            if (kindOf(shown[i]) != Kind::Content)
                continue;
            widths[i] = leastWidth(shown[i]) + extra[slot];
            ++slot;
        }
        // The button's share is the one after those of the kept items, which is why one more was
        // asked for above.
        if (overflowing)
            overflowWidth += extra[kept];
    }

    int x = area.left();
    qsizetype content = 0;
    QList<QWidget*> hidden;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QLayoutItem* item = shown[i];
        const bool isContent = kindOf(item) == Kind::Content;
        // The counter moves on for content only, so spaces do not use up the places of kept items.
        if (isContent && content++ >= kept) {
            if (QWidget* widget = item->widget())
                hidden.append(widget);
            continue;
        }
        // An item coming back is shown before it is placed. The layout pass this may set off
        // returns early because layingOut_ is set.
        if (QWidget* widget = item->widget())
            setOverflowed(widget, false);
        item->setGeometry(QRect(x, area.top(), widths[i], area.height()));
        x += widths[i];
    }

    // The button is created only when something overflows; otherwise one left from an earlier pass
    // is just hidden.
    QToolButton* button = overflowing ? overflowButton() : overflow_.data();
    // By now x is past the last kept item, so the slot begins where the row ends. Hidden items are
    // given this rectangle too.
    const QRect overflowSlot(x, area.top(), overflowWidth, area.height());
    for (QWidget* widget : hidden) {
        setOverflowed(widget, true);
        widget->setGeometry(overflowSlot);
    }
    if (button) {
        if (overflowing) {
            const QSize size(overflowWidth, std::min(area.height(), button->sizeHint().height()));
            // The 1 makes up for the rounding of QRect::center(): in a bar 50 high from 0 the
            // centre is 24, so a button 40 high starts at 24 - 20 + 1 = 5, with 5 points free
            // above and below.
            button->setGeometry(
                QRect(QPoint(overflowSlot.x(), overflowSlot.center().y() - size.height() / 2 + 1), size));
            button->show();
            button->raise();
        } else {
            button->hide();
        }
    }
    // Refilling only on a change leaves the entries alone during a mere resize. The second test
    // covers a button whose menu has nothing in it yet although the hidden set is the same.
    if (overflowedWidgets() != before || (button && button->menu()->isEmpty() && overflowing))
        fillOverflowMenu();
}
