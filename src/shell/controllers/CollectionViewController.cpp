#include "shell/controllers/CollectionViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"
#include "framework/registry/Invocation.h"
#include "platform/Device.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "platform/ui/SearchBar.h"
#include "shell/rows/ColumnsRowViewController.h"
#include "shell/rows/RowViewContoller.h"
#include "shell/rows/TapRecognizer.h"
#include "shell/theme/ThemeColors.h"
#include "shell/toolbar/ImageButton.h"
#include "shell/toolbar/ToolBar.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QMultiHash>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>

CollectionViewController::CollectionViewController(QObject* parent) : BaseViewController(parent) {}

CollectionViewController::~CollectionViewController() {
    if (pstcollectionView_)
        pstcollectionView_->setDataSource(nullptr);
}

void CollectionViewController::initProperties() {
    BaseViewController::initProperties();
    makeRowView(BaseViewController::screen ? BaseViewController::screen->rowView : QString());
}

void CollectionViewController::makeRowView(const QString& rowViewClass) {
    QObject* made = rowViewClass.isEmpty() ? nullptr : ClassRegistry::create(rowViewClass);
    auto* rowView = qobject_cast<RowViewContoller*>(made);
    if (!rowView) {
        delete made;
        // A screen without a known row view still draws (nothing) rather than failing.
        rowView = new RowViewContoller;
    }
    rowViewContoller_.reset(rowView);
    rowView->initWithParent(this);
}

void CollectionViewController::loadView() {
    BaseViewController::loadView();
    auto* bar = new SearchBar(view());
    bar->setPlaceholder(LocalizedStrings::Search());
    searchBar_ = bar;
    connect(bar, &SearchBar::textDidBeginEditing, this, [bar] { bar->setShowsCancelButton(true); });
    connect(bar, &SearchBar::textDidEndEditing, this, [bar] { bar->setShowsCancelButton(false); });
    connect(bar, &SearchBar::searchButtonClicked, this, [bar] { bar->resignFirstResponder(); });
    connect(bar, &SearchBar::cancelButtonClicked, this,
            &CollectionViewController::searchBarCancelButtonClicked);
    connect(bar, &SearchBar::textDidChange, this, &CollectionViewController::searchBarTextDidChange);
    connect(bar, &SearchBar::moveToListRequested, this, [this] {
        if (CollectionView* list = collectionView())
            list->giveKeyboardTo(0);
    });
    connect(bar, &SearchBar::bookmarkButtonClicked, this, [this] {
        if (dataController && Invocation::implements(dataController.get(), "searchbarBookmarkClicked()"))
            Invocation::invoke(dataController.get(), QStringLiteral("searchbarBookmarkClicked"));
    });
    view()->installEventFilter(this);
    NotificationCenter::defaultCenter().addObserver(this, Device::idiomDidChangeNotification(),
                                                    [this](QObject*) { idiomChanged(); });
}

void CollectionViewController::idiomChanged() {
    // A list whose bar differs by idiom (a tablet's Add, Edit and Delete, a phone's one menu of them)
    // takes the new idiom's buttons.
    const ScreenDataPtr definition = BaseViewController::screen;
    if (definition && definition->tabletAndPhoneButtonBits && toolBar) {
        definition->buttonBits = Device::isPad() ? definition->tabletAndPhoneButtonBits->first
                                                 : definition->tabletAndPhoneButtonBits->second;
        toolBar->setButtonBits(definition->buttonBits);
        toolBar->ShowToolBar(this);
    }
    rowViewContoller_->followIdiom();
    if (pstcollectionView_)
        pstcollectionView_->setGeometry(gridviewContentSize().toRect());
    clearHeaders();
    refreshGrid();
}

bool CollectionViewController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        if (searchBar_)
            searchBar_->setGeometry(0, 0, view()->width(), searchBar_->height());
        if (pstcollectionView_)
            pstcollectionView_->setGeometry(gridviewContentSize().toRect());
    }
    return BaseViewController::eventFilter(watched, event);
}

void CollectionViewController::createGrid() {
    if (pstcollectionView_) {
        rowViewContoller_->clear();
        return;
    }
    selectedRow = -1;
    auto* grid = new CollectionView(rowViewContoller_->collectionViewLayout(), view());
    grid->setCellReuseIdentifier(CellIdentifier);
    grid->setDataSource(this);
    // A tap on a row or tile only selects it (its disclosure opens it), so arrows select as they go.
    grid->setArrowKeysSelect(true);
    // A row the screen selects itself (the record just saved, the selection found again after a reload)
    // takes the keyboard from nothing or from another row, so Return acts on what is selected.
    grid->setSelectionTakesKeyboard(true);
    // The grid is one Tab stop, as a list is: Tab goes on past its rows, the arrows go through them.
    grid->setRowsShareOneTabStop(true);
    grid->registerHeader(qobject_cast<ColumnsRowViewController*>(rowViewContoller_.get()) != nullptr);
    grid->setBackgroundBrush(ThemeColors::BackColor());
    grid->setGeometry(gridviewContentSize().toRect());
    grid->show();
    pstcollectionView_ = grid;
}

QRectF CollectionViewController::gridviewContentSize() const {
    auto* self = const_cast<CollectionViewController*>(this);
    QRectF bounds = self->view()->rect();
    if (searchBar_ && !searchBar_->isHidden())
        bounds.setTop(bounds.top() + searchBar_->height());
    const double inset = DeviceHelper::safeArea().x();
    const QWidget* root = self->view()->window();
    const double origin = root ? self->view()->mapTo(root, QPoint(0, 0)).x() : 0;
    if (inset > 0 && origin < inset)
        bounds.setLeft(bounds.left() + inset);
    return bounds;
}

double CollectionViewController::rowAreaWidth() const {
    if (pstcollectionView_ && pstcollectionView_->isVisible())
        return pstcollectionView_->viewport()->width();
    return isViewLoaded() ? gridviewContentSize().width() : 0;
}

void CollectionViewController::setBackGround() {
    BaseViewController::setBackGround();
    if (pstcollectionView_)
        pstcollectionView_->setBackgroundBrush(ThemeColors::BackColor());
}

void CollectionViewController::customViewWillAppear() {
    BaseViewController::customViewWillAppear();
    const qint64 current = DeviceHelper::getCurrentOrientation();
    if (orientation != current) {
        clearHeaders();
        refreshGrid();
        orientation = current;
    }
    localLoadData(true);
}

void CollectionViewController::localLoadData(bool load) {
    if (!BaseViewController::refresh)
        return;
    // A selection set without selectRow names its record here, while the rows are still those it meant.
    if (keyedRow_ != selectedRow)
        rememberSelectedRecord();
    rememberRowsBeforeAdd();
    loadData();
    if (dataController && !dataController->isAsyncLoad() && load)
        afterLoad();
}

void CollectionViewController::loadData() {
    if (dataController)
        dataController->loadData(BaseViewController::parentLink);
}

qint64 CollectionViewController::rowCount() const {
    return dataController ? dataController->count() : 0;
}

void CollectionViewController::afterLoad() {
    // Rows loaded under an active search are searched again before they are counted and drawn.
    if (dataController)
        dataController->searchAgain();
    const qint64 count = rowCount();
    const quint64 clicked = dataController ? dataController->lastClickedButton : 0;
    const qint64 deleted = clicked == 3 ? selectedRow : -1;
    if (clicked == 3) {
        selectedRow = -1;
    } else if (clicked == 1 && (!dataController || dataController->keyValuesOfRow(0).isEmpty())) {
        // A local list appends the new record; a list whose rows have key values has it anywhere, and
        // its selection stays with the record it was on.
        selectedRow = count - 1;
    }
    followSelectedRecord();
    // A list whose rows have key values selects the record the add brought, wherever it is listed. The
    // rows may come twice, the old ones first: the add is looked for until the rows change.
    qint64 added = -1;
    if (keysBeforeAdd_) {
        added = rowAdded();
        if (added >= 0) {
            selectedRow = added;
            rememberSelectedRecord();
        }
        if (added >= 0 || clicked != 1 || !rowsAsBeforeAdd())
            keysBeforeAdd_.reset();
    }
    if (count > 0 && selectedRow >= count)
        selectedRow = -1;
    // A load that lands before the saved row was selected (the bridge's reload right after the old rows
    // were shown again) leaves it the keyboard still to take.
    savedRowTakesKeyboard_ =
        (savedRowTakesKeyboard_ || clicked == 1 || clicked == 2 || added >= 0) && selectedRow >= 0;
    rowViewContoller_->clear();
    refreshGrid();
    if (deleted >= 0)
        keyboardAfterDelete(deleted);
    if (dataController)
        dataController->lastClickedButton = 0;
    BaseViewController::refresh = false;
    displayPageNumber();
}

void CollectionViewController::requestCompleted(const std::shared_ptr<BridgeResponse>& response) {
    BaseViewController::requestCompleted(response);
    if (!response || !response->error)
        return;
    const QPointer<CollectionViewController> self(this);
    Dispatch::dispatchMain([self] {
        if (self)
            self->displayPageNumber();
    });
}

void CollectionViewController::keyboardAfterDelete(qint64 deleted) {
    NavigationController* navigation = navigationController();
    if (!pstcollectionView_ || !navigation || navigation->topViewController() != this)
        return;
    // A modal confirmation just closed leaves nothing with the keyboard; the window's own focus then
    // goes where it is set here as the window comes back.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && !navigation->toolbar()->isAncestorOf(focus) &&
        !navigation->navigationBar()->isAncestorOf(focus))
        return;
    if (const qint64 count = rowCount(); count > 0) {
        pstcollectionView_->giveKeyboardTo(std::min(deleted, count - 1));
        return;
    }
    for (QWidget* item : toolbarItems()) {
        auto* button = qobject_cast<ImageButton*>(item);
        if (button && button->action() == "add" && button->button()->isVisible() &&
            button->button()->isEnabled()) {
            button->button()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CollectionViewController::refreshGrid() {
    const QVariant buttons = dataController && Invocation::implements(dataController.get(), "tilesButtons()")
                                 ? Invocation::invoke(dataController.get(), QStringLiteral("tilesButtons"))
                                 : QVariant(0);
    rowViewContoller_->tilesButtons = static_cast<qint8>(buttons.toInt());
    if (!pstcollectionView_)
        return;
    if (DeviceHelper::isIPHONENOTCH())
        pstcollectionView_->setGeometry(gridviewContentSize().toRect());
    pstcollectionView_->reloadData();
    if (rowCount() > 0 && selectedRow >= 0) {
        const QPointer<CollectionViewController> self(this);
        Dispatch::dispatchAfter(0.1, [self] {
            if (self)
                self->internalSelectRow();
        });
    }
}

void CollectionViewController::internalSelectRow() {
    selectRow(selectedRow);
}

void CollectionViewController::rememberSelectedRecord() {
    keyedRow_ = selectedRow;
    selectedKey_ =
        selectedRow >= 0 && dataController ? dataController->keyValuesOfRow(selectedRow) : QVariantList();
}

void CollectionViewController::rememberRowsBeforeAdd() {
    // A second load before the first one's rows came (the rows may be gone meanwhile) keeps the first's.
    if (keysBeforeAdd_)
        return;
    if (!dataController || dataController->lastClickedButton != 1)
        return;
    QList<QVariantList> keys;
    const qint64 count = rowCount();
    for (qint64 row = 0; row < count; ++row) {
        QVariantList key = dataController->keyValuesOfRow(row);
        if (key.isEmpty())
            return;
        keys.append(std::move(key));
    }
    keysBeforeAdd_ = std::move(keys);
}

namespace {

// A text of a row's key values that keys comparing equal share: it finds the few keys to compare, so a
// long list is not compared with itself row by row.
QString keyText(const QVariantList& key) {
    QStringList texts;
    texts.reserve(key.size());
    for (const QVariant& value : key)
        texts.append(value.toString());
    return texts.join(QChar(0x1F));
}

} // namespace

qint64 CollectionViewController::rowAdded() const {
    if (!keysBeforeAdd_ || !dataController)
        return -1;
    QMultiHash<QString, qsizetype> listedBefore;
    listedBefore.reserve(keysBeforeAdd_->size());
    for (qsizetype i = 0; i < keysBeforeAdd_->size(); ++i)
        listedBefore.insert(keyText(keysBeforeAdd_->at(i)), i);
    const auto wasListed = [&](const QVariantList& key) {
        const auto [first, last] = listedBefore.equal_range(keyText(key));
        return std::any_of(first, last, [&](qsizetype i) { return keysBeforeAdd_->at(i) == key; });
    };
    qint64 added = -1;
    const qint64 count = rowCount();
    for (qint64 row = 0; row < count; ++row) {
        const QVariantList key = dataController->keyValuesOfRow(row);
        if (key.isEmpty())
            return -1;
        if (wasListed(key))
            continue;
        // More than one new row: the add's cannot be told from the others.
        if (added >= 0)
            return -1;
        added = row;
    }
    return added;
}

bool CollectionViewController::rowsAsBeforeAdd() const {
    if (!keysBeforeAdd_ || !dataController || rowCount() != keysBeforeAdd_->size())
        return false;
    for (qint64 row = 0; row < rowCount(); ++row)
        if (dataController->keyValuesOfRow(row) != keysBeforeAdd_->at(row))
            return false;
    return true;
}

void CollectionViewController::followSelectedRecord() {
    if (selectedRow >= 0 && keyedRow_ == selectedRow && !selectedKey_.isEmpty() && dataController)
        selectedRow = dataController->indexOfRowWithKeyValues(selectedKey_);
    rememberSelectedRecord();
}

void CollectionViewController::refreshView() {
    BaseViewController::refreshView();
    localLoadData(true);
}

void CollectionViewController::orientationChanged() {
    BaseViewController::orientationChanged();
    clearHeaders();
    refreshGrid();
}

void CollectionViewController::clearHeaders() {
    rowViewContoller_->clear();
}

void CollectionViewController::changeRowViewController(const QString& rowViewClass) {
    const qint64 remembered = selectedRow;
    if (pstcollectionView_) {
        pstcollectionView_->setDataSource(nullptr);
        delete pstcollectionView_.data();
    }
    makeRowView(rowViewClass);
    createGrid();
    selectedRow = remembered;
    refreshGrid();
}

void CollectionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (searchBar_)
        searchBar_->resignFirstResponder();
}

// ---- selection ----

void CollectionViewController::selectRow(qint64 index) {
    if (index == -1 || rowCount() == 0 || !pstcollectionView_)
        return;
    selectedRow = index;
    const qint64 current = pstcollectionView_->selectedItem();
    if (current != index && current >= 0)
        unselectRow(current);
    // Selected again even when the view has it: a selection made here is the screen's, and takes the
    // keyboard (a tap's stays where the tap left it).
    pstcollectionView_->selectItem(index);
    if (std::exchange(savedRowTakesKeyboard_, false) && index < rowCount())
        pstcollectionView_->giveKeyboardTo(index);
    if (index >= rowCount()) {
        selectedRow = -1;
        return;
    }
    rememberSelectedRecord();
    flash(index, ThemeColors::RowHighLightColor());
    if (selectedRow >= 0)
        tapOnItem(selectedRow);
}

void CollectionViewController::unselectRow(qint64 index) {
    if (index == -1)
        return;
    flash(index, rowViewContoller_->rowbackColor(index));
}

void CollectionViewController::flash(qint64 index, const QColor& end) {
    CollectionViewCell* cell = pstcollectionView_ ? pstcollectionView_->cellForItem(index) : nullptr;
    if (!cell)
        return;
    auto* animation = new QVariantAnimation(cell);
    animation->setDuration(500);
    animation->setStartValue(ThemeColors::AnimateColor());
    animation->setEndValue(end);
    const QPointer<CollectionViewCell> guard(cell);
    connect(animation, &QVariantAnimation::valueChanged, cell,
            [guard, animation, index](const QVariant& value) {
                // A cell scrolled away and taken for another row mid-way shows that row as it was drawn.
                if (!guard || guard->item() != index)
                    animation->stop();
                else
                    guard->setBackgroundColor(value.value<QColor>());
            });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CollectionViewController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void CollectionViewController::tapOnDisclosure(qint64 index) {
    Q_UNUSED(index);
}

GMGridDataPtr CollectionViewController::getGMGridData(qint64 index) {
    return dataController ? dataController->getGMGridData(index) : nullptr;
}

void CollectionViewController::showHideSearchBar() {
    if (!searchBar_)
        return;
    searchBar_->setHidden(!searchBar_->isHidden());
    if (pstcollectionView_)
        pstcollectionView_->setGeometry(gridviewContentSize().toRect());
}

// ---- search ----

void CollectionViewController::searchBarTextDidChange(const QString& text) {
    if (!dataController)
        return;
    if (!text.isEmpty()) {
        selectedRow = -1;
        if (Invocation::implements(dataController.get(), "searchData(QString)"))
            Invocation::invoke(dataController.get(), QStringLiteral("searchData"), {text});
        return;
    }
    dataController->isSearchActive = false;
    refreshGrid();
}

void CollectionViewController::searchBarCancelButtonClicked() {
    if (!searchBar_)
        return;
    const QSignalBlocker quiet(searchBar_.data());
    searchBar_->setText(QString());
    searchBar_->setShowsCancelButton(false);
    searchBar_->resignFirstResponder();
    searchBarTextDidChange(QString());
}

// ---- grid protocol ----

ParentPtr CollectionViewController::createParent() const {
    auto link = std::make_shared<Parent>();
    link->parent = BaseViewController::parentLink;
    link->screen = BaseViewController::screen;
    if (selectedRow != -1 && dataController)
        link->data = dataController->getRowData(selectedRow);
    link->dataController = dataController.get();
    return link;
}

void CollectionViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender) {
    ViewController::performSegueWithIdentifier(identifier, sender);
}

void CollectionViewController::poptoscreen(const QString& screenId) {
    BaseViewController::poptoscreen(screenId);
}

qint64 CollectionViewController::rowViewPageSize() const {
    return rowViewContoller_ ? rowViewContoller_->pageSize() : -1;
}

bool CollectionViewController::isTileRowView() const {
    return rowViewContoller_ && rowViewContoller_->isTiles();
}

// ---- collection view ----

qint64 CollectionViewController::numberOfItems(CollectionView* view) {
    Q_UNUSED(view);
    return rowCount();
}

QSizeF CollectionViewController::sizeForItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    return rowViewContoller_->answersRowSizeForIndex() ? rowViewContoller_->getRowSizeForIndex(item)
                                                       : rowViewContoller_->getRowSize();
}

void CollectionViewController::viewportWidthChanged(CollectionView* view) {
    Q_UNUSED(view);
    // Column widths fill the viewport; they are measured again for the new width.
    rowViewContoller_->clear();
}

void CollectionViewController::configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) {
    // The cell's own size: the item's size on the pixel grid, so nothing drawn at its right edge is cut.
    rowViewContoller_->createRow(cell->contentView(), item, QSizeF(cell->size()));
    // The view's selection follows the row drawn selected (a row chosen in code, as after a save), so
    // what lies on the selection is drawn for it and readers hear it selected.
    if (item == selectedRow) {
        cell->setBackgroundColor(ThemeColors::RowHighLightColor());
        if (view->selectedItem() != item)
            view->selectItem(item);
    } else if (view->selectedItem() == item) {
        view->deselectItem(item);
    }
}

void CollectionViewController::configureHeader(CollectionView* view, CollectionViewCell* header) {
    Q_UNUSED(view);
    header->setBackgroundColor(ThemeColors::toolbarColor());
    if (rowViewContoller_->answersCreateHeader())
        rowViewContoller_->CreateHeader(header);
}

void CollectionViewController::didSelectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    selectRow(item);
}

bool CollectionViewController::activateItem(CollectionView* view, qint64 item) {
    CollectionViewCell* cell = view->cellForItem(item);
    QWidget* open = cell ? cell->rowAction() : nullptr;
    TapRecognizer* recognizer = open ? TapRecognizer::of(open) : nullptr;
    if (!recognizer)
        return false;
    recognizer->tap();
    return true;
}

void CollectionViewController::didDeselectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    unselectRow(item);
}

void CollectionViewController::willMoveItem(CollectionView* view, qint64 from, qint64 to) {
    Q_UNUSED(view);
    if (rowViewContoller_->answersMoves())
        rowViewContoller_->WillMoveItemFromIndex(from, to);
}

void CollectionViewController::didMoveItem(CollectionView* view, qint64 from, qint64 to) {
    Q_UNUSED(view);
    if (rowViewContoller_->answersMoves())
        rowViewContoller_->DidMoveItemFromIndex(from, to);
}

void CollectionViewController::didSwipe(CollectionView* view, qint64 item, Swipe direction) {
    Q_UNUSED(view);
    Q_UNUSED(item);
    // Swipes only matter while the data controller gives tile buttons.
    if (rowViewContoller_->tilesButtons == 0)
        return;
    const bool editing = direction == Swipe::Left;
    if (rowViewContoller_->editing == editing)
        return;
    rowViewContoller_->editing = editing;
    refreshGrid();
}

void CollectionViewController::setPagePicker(PickerWheel* picker) {
    pagePicker_ = picker;
}

void CollectionViewController::reloadRowViewController() {
    if (rowViewContoller())
        changeRowViewController(QString::fromLatin1(rowViewContoller()->metaObject()->className()));
}

// ---- what the data controller's toolbar hooks ask ----

bool CollectionViewController::isButtonInTopBar(QObject* button) const {
    return BaseViewController::isButtonInTopBar(qobject_cast<QWidget*>(button));
}

void CollectionViewController::dismissPopup() {
    BaseViewController::dismissPopup();
}

void CollectionViewController::popFromNavigation() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

bool CollectionViewController::rowViewInherits(const QString& className) const {
    return rowViewContoller_ && rowViewContoller_->inherits(className.toLatin1().constData());
}

QWidget* CollectionViewController::keyboardComesBackTo() const {
    CollectionView* view = collectionView();
    QWidget* cell = view && selectedRow >= 0 ? view->cellForItem(selectedRow) : nullptr;
    if (!cell)
        return nullptr;
    for (QWidget* stop : ScreenOrderFocus::chain(view->viewport()))
        if (stop == cell || cell->isAncestorOf(stop))
            return stop;
    return nullptr;
}
