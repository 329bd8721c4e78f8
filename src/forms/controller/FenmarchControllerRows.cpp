// Rows and sections shown and hidden in one table update, and the loading overlay of a form.
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "platform/Device.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ViewTag.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <algorithm>

namespace {

// Length in milliseconds of the fade in either direction, so after loading(false) the overlay
// stays up for another 300 ms before it is hidden.
constexpr int kLoadingFadeMs = 300;

} // namespace

// Changes the hidden flags and the table in one batch: all removals are worked out before the
// first insertion, so deleted places refer to the table before the update and inserted places to
// the table after it. Both lists are expected in form order. A visible row named in both lists is
// hidden and then shown again, giving one delete and one insert.
void FenmarchController::showHideElementsWithInsertAnimation(RowAnimation insertAnimation,
                                                             RowAnimation removeAnimation,
                                                             const QList<FmElementPtr>& elementsToInsert,
                                                             const QList<FmElementPtr>& elementsToRemove) {
    FenmarchTableView* table = fenmarchTableView_.data();
    if (table)
        table->beginUpdates();
    // Hidden from last to first, so each row's place is taken as the table still has it.
    QList<IndexPath> removed;
    for (auto it = elementsToRemove.crbegin(); it != elementsToRemove.crend(); ++it) {
        const FmElementPtr& element = *it;
        // Rows already hidden are passed over, which also makes a duplicate harmless: its second
        // turn finds the flag already set and adds no second path.
        if (!element || element->hidden())
            continue;
        // The path must be read before the flag changes. With rows 2 and 4 to hide, 4 goes first
        // and reports 4, then 2 reports 2; in forward order, hiding 2 first would make the other
        // report 3.
        const std::optional<FmIndexPath> path = element->getIndexPath();
        element->setHidden(true);
        if (path)
            removed.append(IndexPath{path->section, path->row});
    }
    // Shown in order, so each row's place is taken as the table will have it.
    QList<IndexPath> inserted;
    for (const FmElementPtr& element : elementsToInsert) {
        if (!element || !element->hidden())
            continue;
        // Here the flag changes before the path is read, so the place counts this row and those
        // shown before it. Two rows that end up at 1 and 3 report exactly that, because the second
        // already counts the first.
        element->setHidden(false);
        if (const std::optional<FmIndexPath> path = element->getIndexPath())
            inserted.append(IndexPath{path->section, path->row});
    }
    // Without a table the flags have still changed, and no update was begun that would need
    // ending.
    if (!table)
        return;
    table->deleteRowsAtIndexPaths(removed, removeAnimation);
    table->insertRowsAtIndexPaths(inserted, insertAnimation);
    table->endUpdates();
}

// Works as the row version does, with visible section indexes in place of paths: removals are read
// backwards before hiding, insertions forwards after showing.
void FenmarchController::showHideSectionsWithInsertAnimation(RowAnimation insertAnimation,
                                                             RowAnimation removeAnimation,
                                                             const QList<FmSectionPtr>& sectionsToInsert,
                                                             const QList<FmSectionPtr>& sectionsToRemove) {
    FenmarchTableView* table = fenmarchTableView_.data();
    if (table)
        table->beginUpdates();
    QList<qint64> removed;
    for (auto it = sectionsToRemove.crbegin(); it != sectionsToRemove.crend(); ++it) {
        const FmSectionPtr& section = *it;
        if (!section || section->hidden())
            continue;
        // Read while the section still counts as visible; FmNotFound means the table has no
        // section to delete, though the flag is set all the same.
        const qint64 index = section->visibleIndex();
        section->setHidden(true);
        if (index != FmNotFound)
            removed.append(index);
    }
    QList<qint64> inserted;
    for (const FmSectionPtr& section : sectionsToInsert) {
        if (!section || !section->hidden())
            continue;
        section->setHidden(false);
        const qint64 index = section->visibleIndex();
        if (index != FmNotFound)
            inserted.append(index);
    }
    if (!table)
        return;
    table->deleteSections(removed, removeAnimation);
    table->insertSections(inserted, insertAnimation);
    table->endUpdates();
}

// Flips each row's state. The rows are sorted into two lists before any flag changes, so no row is
// judged by a state this same call gave it.
void FenmarchController::switchElementsWithAnimation(RowAnimation animation,
                                                     const QList<FmElementPtr>& elements) {
    QList<FmElementPtr> toShow, toHide;
    for (const FmElementPtr& element : elements) {
        if (!element)
            continue;
        (element->hidden() ? toShow : toHide).append(element);
    }
    showHideElementsWithInsertAnimation(animation, animation, toShow, toHide);
}

void FenmarchController::hideElementsWithAnimation(RowAnimation animation,
                                                   const QList<FmElementPtr>& elements) {
    showHideElementsWithInsertAnimation(animation, animation, {}, elements);
}

void FenmarchController::showElementsWithAnimation(RowAnimation animation,
                                                   const QList<FmElementPtr>& elements) {
    showHideElementsWithInsertAnimation(animation, animation, elements, {});
}

void FenmarchController::hideSectionsWithAnimation(RowAnimation animation,
                                                   const QList<FmSectionPtr>& sections) {
    showHideSectionsWithInsertAnimation(animation, animation, {}, sections);
}

void FenmarchController::showSectionsWithAnimation(RowAnimation animation,
                                                   const QList<FmSectionPtr>& sections) {
    showHideSectionsWithInsertAnimation(animation, animation, sections, {});
}

// ---- loading overlay ----

QWidget* FenmarchController::createLoadingView() {
    FenmarchTableView* table = fenmarchTableView_.data();
    if (!table)
        return nullptr;
    // The table is the parent and so owns the overlay. A child added to a widget already on screen
    // stays invisible until show() is called, which loading() does.
    auto* overlay = new QWidget(table);
    overlay->setObjectName(QStringLiteral("loadingView"));
    // loading() finds the overlay again by this tag, so one overlay serves all later calls.
    setViewTag(overlay, LoadingViewTag);
    // Without this the window colour set below, black at 40 percent, would not be painted.
    overlay->setAutoFillBackground(true);
    QPalette palette = overlay->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.4f));
    overlay->setPalette(palette);
    auto* indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, overlay);
    indicator->startAnimating();
    indicator->sizeToFit();
    overlay->setGeometry(table->rect());
    overlay->raise();
    return overlay;
}

// Shows or hides the overlay with a fade, creating it on first use. The device's activity
// indicator is switched even when there is no table.
void FenmarchController::loading(bool visible) {
    Device::setNetworkActivityIndicatorVisible(visible);
    FenmarchTableView* table = fenmarchTableView_.data();
    if (!table)
        return;
    QWidget* overlay = viewWithTag(table, LoadingViewTag);
    if (!overlay)
        overlay = createLoadingView();
    // Over what is on screen, the wheel centred at a third of its height.
    overlay->setGeometry(table->rect());
    if (auto* indicator = overlay->findChild<ActivityIndicatorView*>()) {
        // With a 300 by 600 overlay and a 40 by 40 wheel this gives x = 130 and y = 180, which
        // puts the wheel's centre at height 200.
        indicator->move((overlay->width() - indicator->width()) / 2,
                        overlay->height() / 3 - indicator->height() / 2);
    }
    // While loading, mouse events pass by the viewport and the rows inside it; the attribute is
    // cleared as soon as loading ends, without waiting for the fade.
    table->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, visible);
    if (visible) {
        overlay->show();
        overlay->raise();
    }
    // A child widget has no window opacity of its own to animate, so the fade runs on a graphics
    // effect, which the overlay owns and later calls reuse.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(overlay);
        overlay->setGraphicsEffect(effect);
    }
    effect->setOpacity(visible ? 0.0 : 1.0);
    // A later call wins over a fade still running.
    if (loadingFade_)
        loadingFade_->stop();
    // Stopping a fade early does not emit finished, so an interrupted fade-out cannot hide an
    // overlay that a newer loading(true) has just shown.
    auto* fade = new QPropertyAnimation(effect, "opacity", overlay);
    loadingFade_ = fade;
    fade->setDuration(kLoadingFadeMs);
    fade->setStartValue(visible ? 0.0 : 1.0);
    fade->setEndValue(visible ? 1.0 : 0.0);
    const QPointer<QWidget> shown(overlay);
    // Only a fade-out needs an ending step: the overlay must stay visible until its opacity has
    // reached zero.
    if (!visible) {
        connect(fade, &QPropertyAnimation::finished, overlay, [shown] {
            if (shown)
                shown->hide();
            Device::setNetworkActivityIndicatorVisible(false);
        });
    }
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
