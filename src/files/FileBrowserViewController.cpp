/*
 * Runs a file dialog in two modes chosen by saveDialog: an open dialog shows the plain grid, a
 * save dialog puts a band with a name field and Save above it. loadView builds the bar in both
 * modes, viewDidLoad then hides or colours it, and viewDidAppear hands out the keyboard focus.
 * Opening a row and saving are passed on to dataController, the save by method name through
 * Invocation. instantiateLevel makes the screen for a deeper folder, which its caller must fill in
 * before the view loads.
 */
#include "files/FileBrowserViewController.h"

#include "core/bridge/ResponseRow.h"
#include "core/files/FileInfo.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "framework/registry/Invocation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "shell/controls/BButton.h"
#include "shell/rows/RowViewContoller.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {
// The grid of a save dialog ends this much above the view's bottom edge.
constexpr int kSaveDialogGridShortening = 95;
} // namespace

FileBrowserViewController::FileBrowserViewController(QObject* parent)
    : MainCollectionViewController(parent) {}

// Once the field exists its text counts even when it is empty, so clearing it does not bring the
// default name back.
QString FileBrowserViewController::typedFileName() const {
    return fileName_ ? fileName_->text() : defaultFileName;
}

void FileBrowserViewController::loadView() {
    MainCollectionViewController::loadView();
    applyTitleRules();
    buildSaveBar();
    // Needs buildSaveBar to have run, because fileName_ is used unchecked. This is the one time
    // defaultFileName is copied into the field, so a value set after loading does not show.
    fileName_->setText(defaultFileName);
    layoutSaveBand();
}

// A level opened through a link takes its title from what the link carries: the folder's name for
// a FileInfoPtr, the data controller's getTitle() for a ResponseRowPtr.
void FileBrowserViewController::applyTitleRules() {
    const ParentPtr link = BaseViewController::parentLink;
    if (link) {
        if (link->data.metaType() == QMetaType::fromType<FileInfoPtr>()) {
            if (const FileInfoPtr folder = link->data.value<FileInfoPtr>())
                setTitle(folder->name);
        } else if (link->data.metaType() == QMetaType::fromType<ResponseRowPtr>() && dataController &&
                   Invocation::implements(dataController.get(), "getTitle()")) {
            setTitle(Invocation::invoke(dataController.get(), QStringLiteral("getTitle")).toString());
        }
        // With a link the search for a title ends here, even if none was set, so a folder level
        // does not fall through to Save or Open.
        return;
    }
    const ScreenDataPtr definition = BaseViewController::screen;
    if (!definition || definition->title.isEmpty())
        setTitle(saveDialog ? LocalizedStrings::Save() : LocalizedStrings::Open());
}

void FileBrowserViewController::buildSaveBar() {
    auto* bar = new QWidget(view());
    bar->setObjectName(QStringLiteral("saveBar"));
    bar->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    const QString caption = LocalizedStrings::getLocalizedString(QStringLiteral("File Name"));
    auto* label = new QLabel(caption, bar);
    label->setObjectName(QStringLiteral("labelFileName"));
    auto* field = new QLineEdit(bar);
    field->setObjectName(QStringLiteral("fileName"));
    field->setAccessibleName(caption);
    label->setBuddy(field);
    auto* save = new BButton(LocalizedStrings::Save(), bar);
    save->setObjectName(QStringLiteral("buttonSave"));
    save->setAccessibleName(LocalizedStrings::Save());
    // The field beside it takes all the stretch, so the size hint is kept as a minimum to stop the
    // caption being squeezed.
    save->setMinimumWidth(save->sizeHint().width());
    connect(save, &QAbstractButton::clicked, this, [this] { saveButtonTouch(buttonSave_.data()); });
    // Return in the name saves, as the Save beside it does.
    connect(field, &QLineEdit::returnPressed, this, [this] { saveButtonTouch(buttonSave_.data()); });

    layout->addWidget(label);
    layout->addWidget(field, 1);
    layout->addWidget(save);
    saveBar_ = bar;
    labelFileName_ = label;
    fileName_ = field;
    buttonSave_ = save;
}

void FileBrowserViewController::viewDidLoad() {
    MainCollectionViewController::viewDidLoad();
    if (!saveBar_)
        return;
    // The bar is hidden, not removed: an open dialog still has its name field, and typedFileName
    // goes on reading from it.
    if (!saveDialog) {
        saveBar_->hide();
        return;
    }
    QPalette barPalette = saveBar_->palette();
    barPalette.setColor(QPalette::Window, ThemeColors::toolbarColor());
    saveBar_->setPalette(barPalette);
    QPalette captionPalette = labelFileName_->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::current()->titleColor());
    labelFileName_->setPalette(captionPalette);
    saveBar_->show();
}

void FileBrowserViewController::viewDidAppear(bool animated) {
    MainCollectionViewController::viewDidAppear(animated);
    placeKeyboard();
}

void FileBrowserViewController::placeKeyboard() {
    if (!isViewLoaded() || !view()->isVisible())
        return;
    if (!saveDialog) {
        CollectionView* list = collectionView();
        // A negative selection becomes the first row: -1 gives 0, and 0 < 5 holds in a grid of
        // five. In an empty grid 0 < 0 fails, which leads to the search bar. Without a grid the
        // value is not used.
        const qint64 start = list ? std::max<qint64>(0, list->selectedItem()) : -1;
        if (list && start < list->numberOfItems()) {
            // The row itself, so the file's name is what is heard; Return on it opens the file.
            list->scrollToItem(start);
            if (CollectionViewCell* row = list->cellForItem(start))
                row->setFocus(Qt::OtherFocusReason);
        } else if (searchBar() && searchBar()->isVisible()) {
            searchBar()->field()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (fileName_ && fileName_->isVisible() && fileName_->isEnabled()) {
        fileName_->setFocus(Qt::OtherFocusReason);
        // The offered name is taken whole, so a typed one replaces it.
        fileName_->selectAll();
    }
}

// The base filter runs first and its answer is returned unchanged, so the resize is only observed
// here and the band's geometry is set after whatever the base did.
bool FileBrowserViewController::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = MainCollectionViewController::eventFilter(watched, event);
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutSaveBand();
    return handled;
}

// Splits SaveBandHeight between the two bars. With a search bar 44 high, the save bar takes 0 to
// 46 and the search bar 46 to 90, where the grid starts; without one the save bar fills all 90.
void FileBrowserViewController::layoutSaveBand() {
    if (!saveDialog || !saveBar_ || !isViewLoaded())
        return;
    // The band holds the save bar and, under it, the search bar.
    const int width = view()->width();
    const int searchHeight = searchBar() ? searchBar()->height() : 0;
    saveBar_->setGeometry(0, 0, width, SaveBandHeight - searchHeight);
    if (searchBar())
        searchBar()->setGeometry(0, SaveBandHeight - searchHeight, width, searchHeight);
    if (collectionView())
        collectionView()->setGeometry(gridviewContentSize().toRect());
}

// The height is cut by the constant while the top moves down by the band: a view 600 high gives a
// grid at 90 with height 505, so its lower edge is at 595. Changing either number moves that edge.
QRectF FileBrowserViewController::gridviewContentSize() const {
    if (!saveDialog)
        return MainCollectionViewController::gridviewContentSize();
    auto* self = const_cast<FileBrowserViewController*>(this);
    const QRectF bounds = self->view()->rect();
    return QRectF(bounds.x(), bounds.y() + SaveBandHeight, bounds.width(),
                  bounds.height() - kSaveDialogGridShortening);
}

// The order matters: searching again can change the number of rows, and the selection must be
// settled before the grid is refreshed.
void FileBrowserViewController::afterLoad() {
    // Rows loaded under an active search are searched again before they are counted.
    if (dataController)
        dataController->searchAgain();
    const qint64 count = rowCount();
    if (dataController && (dataController->lastClickedButton == 1 || dataController->lastClickedButton == 3))
        selectedRow = -1;
    // Runs before the range check, so an index it leaves is tested too. With four rows, a
    // selectedRow of 4 is dropped and 3 is kept.
    followSelectedRecord();
    if (selectedRow >= count)
        selectedRow = -1;
    if (collectionView() && selectedRow == -1 && collectionView()->selectedItem() >= 0)
        collectionView()->deselectItem(collectionView()->selectedItem());
    rowViewContoller()->clear();
    refreshGrid();
    // Forgets the button, so the next reload does not clear the selection on account of an add or
    // delete already dealt with.
    if (dataController)
        dataController->lastClickedButton = 0;
    BaseViewController::refresh = false;
    displayPageNumber();
}

bool FileBrowserViewController::activateItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    const QVariant row = dataController ? dataController->getRowData(item) : QVariant();
    // A row holding another type than FileInfoPtr counts as no entry, and the item is reported as
    // not handled.
    const FileInfoPtr entry =
        row.metaType() == QMetaType::fromType<FileInfoPtr>() ? row.value<FileInfoPtr>() : nullptr;
    if (!entry || (saveDialog && !entry->isDir))
        return false;
    tapOnDisclosure(item);
    return true;
}

void FileBrowserViewController::saveButtonTouch(QObject* sender) {
    Q_UNUSED(sender);
    // The signature is checked first, so with a data controller that has no saveTouched the button
    // does nothing.
    if (dataController && Invocation::implements(dataController.get(), "saveTouched(QObject*)"))
        Invocation::invoke(dataController.get(), QStringLiteral("saveTouched"),
                           {QVariant::fromValue<QObject*>(nullptr)});
}

FileBrowserViewController* FileBrowserViewController::instantiateLevel(BaseViewController* from,
                                                                       const ParentPtr& link,
                                                                       const QString& screenId) {
    // Staying on the opener's storyboard keeps deeper levels in the same set of scenes; the main
    // one serves when there is no opener or it has none.
    Storyboard* board = from && from->storyboard() ? from->storyboard() : &Storyboard::main();
    ViewController* made = board->instantiateViewControllerWithIdentifier(SceneIdentifier);
    auto* next = qobject_cast<FileBrowserViewController*>(made);
    if (!next) {
        qWarning().noquote() << "The scene" << SceneIdentifier << "is no file browser";
        delete made;
        return nullptr;
    }
    // Link and screen must be in place before anyone asks for the view, since applyTitleRules
    // reads both during loadView.
    next->BaseViewController::parentLink = link;
    next->BaseViewController::screen = BridgeScreenFactory::GetScreen(screenId, link);
    next->callingViewController = from;
    return next;
}
