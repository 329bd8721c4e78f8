/*
 * Lays out menu tiles with an optional image, a label, an optional arrow, and edit and delete
 * buttons for editing mode. getRowSize turns the grid's width and column count into a tile size,
 * and createRow fills a cell of the size it is given, looking up the child views by tag when the
 * cell is reused. Arrow and buttons carry the tile's index, renewed whenever they are drawn, so a
 * tap on a button reaches the tile now shown.
 */
#include "shell/rows/GenericRowViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/helpers/DeviceHelper.h"
#include "framework/registry/Invocation.h"
#include "platform/ShownText.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/MetroImageView.h"
#include "shell/controls/MetroLabel.h"
#include "shell/controls/TilesButtonView.h"
#include "shell/rows/TapRecognizer.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"
#include "shell/theme/ThemedImage.h"

#include <QPixmap>
#include <cmath>

namespace {
constexpr int kEditTag = 2001;
constexpr int kDeleteTag = 2002;
constexpr int kDisclosureTag = 2000;
constexpr int kLabelTag = 3000;
constexpr int kImageTag = 4000;

void setFrame(QWidget* view, const QRect& frame) {
    if (view->geometry() != frame)
        view->setGeometry(frame);
}
} // namespace

GenericRowViewController::GenericRowViewController(QObject* parent) : RowViewContoller(parent) {}

MainCollectionViewController* GenericRowViewController::mainGridViewController() const {
    return qobject_cast<MainCollectionViewController*>(gridViewController());
}

std::shared_ptr<CollectionViewLayout> GenericRowViewController::makeLayout() {
    auto layout = std::make_shared<FlowLayout>();
    applyIdiom(*layout);
    return layout;
}

// A layout that is not a FlowLayout is left as it is. getSpacing is virtual, so a subclass that
// overrides it changes the outer insets and the gaps together.
void GenericRowViewController::applyIdiom(CollectionViewLayout& layout) {
    auto* flow = dynamic_cast<FlowLayout*>(&layout);
    if (!flow)
        return;
    const qreal spacing = getSpacing();
    flow->setSectionInset(QMarginsF(spacing, spacing, spacing, spacing));
    flow->setMinimumInteritemSpacing(spacing);
    flow->setMinimumLineSpacing(spacing);
}

double GenericRowViewController::gridWidth() const {
    const CollectionViewController* grid = gridViewController();
    return grid ? grid->rowAreaWidth() : 0;
}

qint64 GenericRowViewController::pageSize() {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const Preferences* preferences = delegate ? delegate->currentPreferences() : nullptr;
    const qint64 tiles = preferences ? preferences->tiles().toLongLong() : Preferences().tiles().toLongLong();
    // Zero, a negative number and text that is no number all end up as -1.
    return tiles <= 0 ? -1 : tiles;
}

QSizeF GenericRowViewController::getRowSize() {
    const double w = gridWidth();
    if (DeviceHelper::isIPHONE())
        return QSizeF(w - 20, 50);
    // A column count set below 1 must not reach the division.
    const qint64 c = std::max<qint64>(1, ipadcolumns());
    // With a spacing of 15 and three columns the gaps are 15 * 2 + 30 = 60, so a grid 1000 wide
    // gives tiles of about 313.3.
    const double gaps = std::floor(getSpacing() * static_cast<double>(c - 1) + 30);
    return QSizeF(static_cast<float>((w - gaps) / static_cast<double>(c)), 50);
}

qint64 GenericRowViewController::ipadcolumns() {
    const BaseDataController* controller = dataController();
    // An ipadColumns of 0 counts as not set, and the number then follows the grid's width.
    if (controller && controller->ipadColumns != 0)
        return static_cast<qint64>(controller->ipadColumns);
    return dynamicColumns();
}

qint64 GenericRowViewController::dynamicColumns() {
    // The grid's own width, scroll bar or not: counting from the viewport would drop a column when the
    // tiles need a scroll bar, which makes more lines and keeps the bar.
    const CollectionViewController* grid = gridViewController();
    // Before the view is loaded the width counts as 0, which gives one column.
    const double w = grid && grid->isViewLoaded() ? grid->gridviewContentSize().width() : 0;
    const qint64 most = static_cast<qint64>(w / 300);
    qint64 best = 1;
    for (qint64 n = 1; n <= most; ++n) {
        // Each column needs 300 points, with 15 between columns and 30 for the margins. A width of
        // 1000 holds three, as 900 + 30 + 30 = 960 fits; at 940 the same 960 does not, so two
        // remain.
        if (static_cast<double>(n) * 300 + static_cast<double>(n - 1) * 15 + 30 <= w)
            best = n;
    }
    return best;
}

QColor GenericRowViewController::rowbackColor(qint64 index) {
    Q_UNUSED(index);
    return ThemeColors::MetroRowBackColor();
}

void GenericRowViewController::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    const int W = qRound(cellSize.width());
    const int H = qRound(cellSize.height());
    if (auto* cell = qobject_cast<CollectionViewCell*>(contentView))
        cell->setBackgroundColor(ThemeColors::MetroRowBackColor());
    CollectionViewController* grid = gridViewController();
    BaseDataController* controller = dataController();
    const GMGridDataPtr tile = grid ? grid->getGMGridData(index) : nullptr;
    const QString menu = tile ? tile->Menu : QString();
    const QString imageName = tile ? tile->Image : QString();

    int x = 0;
    auto* imageView = viewWithTag<MetroImageView>(contentView, kImageTag);
    if (!imageName.isEmpty()) {
        if (!imageView) {
            imageView = new MetroImageView(contentView);
            imageView->setGeometry(0, 0, 50, 50);
        }
        imageView->show();
        // A pixmap from getDynamicUIImage comes first, then a name from getDynamicImage, then the
        // tile's own Image. Neither method is asked unless the tile names an image, and any valid
        // answer from the first keeps the second from being asked.
        QVariant dynamic;
        if (controller && Invocation::implements(controller, "getDynamicUIImage(qint64)"))
            dynamic = Invocation::invoke(controller, QStringLiteral("getDynamicUIImage"), {index});
        QString name = imageName;
        if (!dynamic.isValid() && controller &&
            Invocation::implements(controller, "getDynamicImage(qint64)")) {
            const QString answered =
                Invocation::invoke(controller, QStringLiteral("getDynamicImage"), {index}).toString();
            if (!answered.isEmpty())
                name = answered;
        }
        const bool picture = dynamic.canConvert<QPixmap>() && !dynamic.value<QPixmap>().isNull();
        // Stored under an empty name, so the next themed image drawn in this cell differs by name
        // and is loaded.
        if (picture)
            imageView->setImage(dynamic.value<QPixmap>(), QString());
        else if (imageView->imageName() != name)
            imageView->setImage(QPixmap::fromImage(ThemedImage::themedimageNamed(name)), name);
        // A themed icon is drawn in the tile's text colour on the selection, whose hue it shares.
        imageView->setSelectedColor(picture ? QColor() : Theme::current()->MetroRowLabelForeColor());
        // One point past the 50-point image.
        x = 51;
    } else if (imageView) {
        // A reused cell keeps no image of the tile drawn in it before.
        imageView->hide();
    }

    // The arrow takes the right 50 points: in a tile of 300 with an image, the label keeps 300 -
    // 51 - 50 = 199.
    const bool disclosure = grid && grid->screen() && grid->screen()->disclosure;
    auto* label = viewWithTag<MetroLabel>(contentView, kLabelTag);
    if (!label) {
        label = new MetroLabel(contentView);
        label->show();
    }
    // Re-framed on reuse too: the tile may have been drawn at another width or with(out) an image.
    setFrame(label, QRect(x, 0, disclosure ? W - x - 50 : W - x, 50));
    // The label holds the shortened text, so that is what it is compared with, not the whole menu
    // text.
    if (const QString shown = ShownText::beginning(menu); label->text() != shown)
        label->setText(shown);

    if (disclosure) {
        auto* arrow = viewWithTag<DisclosureView>(contentView, kDisclosureTag);
        if (!arrow) {
            arrow = new DisclosureView(contentView);
            arrow->setImage(
                QPixmap::fromImage(ThemedImage::themedimageNamed(QStringLiteral("metrodisclosure"))),
                QStringLiteral("metrodisclosure"));
            arrow->setAccessibleName(tr("Open"));
            TapRecognizer::attach(arrow, [this](QWidget* view) { localtapOnDisclousure(view); });
        }
        arrow->setSelectedColor(Theme::current()->MetroRowLabelForeColor());
        setFrame(arrow, QRect(W - 50, 0, 50, 50));
        arrow->setIndex(static_cast<quint64>(index));
        // While editing, the delete button takes the same right edge, so the arrow gives way.
        arrow->setVisible(!editing);
    }
    addTilesButtons(contentView, index, QSizeF(W, H));
}

void GenericRowViewController::addTilesButtons(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    // Any value but 0 brings the delete button, and bit 2 adds the edit button: 1 gives delete
    // alone, 3 gives both.
    if (tilesButtons == 0)
        return;
    if (editing) {
        const int y = qRound((cellSize.height() - 25) / 2);
        // In a tile 200 wide the delete button starts at 170 and the edit button at 135, which
        // leaves 10 points between them.
        int x = qRound(cellSize.width() - 30);
        createTilesButton(QRect(x, y, 25, 25), kDeleteTag, contentView, index);
        x -= 35;
        if (tilesButtons & 2)
            createTilesButton(QRect(x, y, 25, 25), kEditTag, contentView, index);
    } else {
        hideTilesButton(kDeleteTag, contentView);
        if (tilesButtons & 2)
            hideTilesButton(kEditTag, contentView);
    }
}

void GenericRowViewController::createTilesButton(const QRect& frame, int tag, QWidget* view, qint64 index) {
    auto* button = viewWithTag<TilesButtonView>(view, tag);
    if (!button) {
        button = new TilesButtonView(view);
        setViewTag(button, tag);
        const QString name = tag == kDeleteTag ? QStringLiteral("deletem") : QStringLiteral("editm");
        button->setImage(QPixmap::fromImage(ThemedImage::themedimageNamed(name)), name);
        button->setAccessibleName(tag == kDeleteTag ? tr("Delete") : tr("Edit"));
        // Both buttons share this handler; tapOnTilesButton tells them apart by the tag set above.
        TapRecognizer::attach(button, [this](QWidget* tapped) { tapOnTilesButton(tapped); });
    }
    setFrame(button, frame);
    button->setIndex(static_cast<quint64>(index));
    button->show();
    // A reused cell may have gained an image or arrow after the button was made; raising keeps the
    // button above them and within reach of taps.
    button->raise();
}

void GenericRowViewController::hideTilesButton(int tag, QWidget* contentView) {
    if (QWidget* button = viewWithTag(contentView, tag))
        button->hide();
}

void GenericRowViewController::tapOnTilesButton(QObject* button) {
    auto* view = qobject_cast<TilesButtonView*>(button);
    CollectionViewController* grid = gridViewController();
    BaseDataController* controller = dataController();
    if (!view || !grid)
        return;
    const qint64 index = static_cast<qint64>(view->index());
    const int tag = viewTag(view);
    // edit and remove are given no index, so the selection has to be moved to the tapped tile
    // before they run.
    grid->selectedRow = index;
    grid->selectRow(index);
    if (!controller)
        return;
    if (tag == kEditTag)
        controller->edit(nullptr);
    else if (tag == kDeleteTag)
        controller->remove(nullptr);
}
