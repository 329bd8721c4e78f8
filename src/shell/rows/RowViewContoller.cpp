/*
 * Supplies the defaults and shared plumbing for classes that draw a grid's rows. initWithParent
 * stores the grid, through which the data controller is reached, so both are null before that
 * call. The layout is built on first request and then shared, and taps on a disclosure are passed
 * back to the grid.
 */
#include "shell/rows/RowViewContoller.h"

#include "core/helpers/DeviceHelper.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/controls/DisclosureView.h"

#include <QWidget>

RowViewContoller::RowViewContoller(QObject* parent) : QObject(parent) {}

void RowViewContoller::initWithParent(CollectionViewController* grid) {
    grid_ = grid;
}

// The cast is sound because initWithParent is the only writer of grid_ and accepts nothing but
// this type. The QPointer does not own the grid and turns null once it is destroyed.
CollectionViewController* RowViewContoller::gridViewController() const {
    return static_cast<CollectionViewController*>(grid_.data());
}

BaseDataController* RowViewContoller::dataController() const {
    const CollectionViewController* grid = gridViewController();
    return grid ? grid->dataController.get() : nullptr;
}

QSizeF RowViewContoller::getRowSizeForIndex(qint64 index) {
    Q_UNUSED(index);
    return getRowSize();
}

void RowViewContoller::CreateHeader(QWidget* header) {
    Q_UNUSED(header);
}

void RowViewContoller::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    Q_UNUSED(contentView);
    Q_UNUSED(index);
    Q_UNUSED(cellSize);
}

qreal RowViewContoller::getSpacing() {
    return DeviceHelper::isIPHONE() ? 10 : 15;
}

QColor RowViewContoller::rowbackColor(qint64 index) {
    Q_UNUSED(index);
    return {};
}

std::shared_ptr<CollectionViewLayout> RowViewContoller::collectionViewLayout() {
    // Made here and not in the constructor, where the virtual call would not reach a subclass's
    // makeLayout.
    if (!layout_)
        layout_ = makeLayout();
    return layout_;
}

void RowViewContoller::followIdiom() {
    if (layout_)
        applyIdiom(*layout_);
}

std::shared_ptr<CollectionViewLayout> RowViewContoller::makeLayout() {
    return std::make_shared<FlowLayout>();
}

void RowViewContoller::WillMoveItemFromIndex(qint64 from, qint64 to) {
    Q_UNUSED(from);
    Q_UNUSED(to);
}

void RowViewContoller::DidMoveItemFromIndex(qint64 from, qint64 to) {
    Q_UNUSED(from);
    Q_UNUSED(to);
}

void RowViewContoller::localtapOnDisclousure(QObject* disclosure) {
    auto* view = qobject_cast<DisclosureView*>(disclosure);
    CollectionViewController* grid = gridViewController();
    if (!view || !grid)
        return;
    const qint64 index = static_cast<qint64>(view->index());
    // selectedRow is set first, so it already holds the tapped row when the two calls run.
    grid->selectedRow = index;
    grid->selectRow(index);
    grid->tapOnDisclosure(index);
}

void RowViewContoller::showOnlyTagged(QWidget* contentView, const QList<int>& drawn) {
    for (QObject* child : contentView->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        // Children that are not widgets, such as a TapRecognizer, count as tag 0 and are left
        // alone, as are untagged views.
        const int tag = view ? viewTag(view) : 0;
        if (tag == 0)
            continue;
        const bool shown = drawn.contains(tag);
        // isHidden reports the view's own state; isVisible would also be false whenever the parent
        // is not showing.
        if (view->isHidden() == shown)
            view->setVisible(shown);
    }
}
