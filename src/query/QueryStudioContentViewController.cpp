/*
 * Builds and runs the page of one query tab. loadView creates the widgets and viewDidLoad colours
 * them and attaches the keyboard accessory, so the getters must cope with widgets that do not
 * exist yet. The buttons end in guarded handlers that pass the run, the result grid and the way
 * back to the studio. Size flows from setContentSize through fitContent, which runs again whenever
 * the scroll view is shown or resized, including when the keyboard takes room at the foot.
 */
#include "query/QueryStudioContentViewController.h"

#include "platform/NavigationController.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/ui/FocusInView.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/Switch.h"
#include "platform/ui/WholeObject.h"
#include "query/QueryGuard.h"
#include "query/QueryStudioViewController.h"
#include "shell/controls/BButton.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

void fillWith(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // bars would show the page behind them.
    widget->setAutoFillBackground(true);
}

void colourLabel(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QPlainTextEdit* textView(const QString& name, QWidget* parent) {
    auto* view = new ExactTextEdit(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    // Tab moves on, so the page can be worked through by keyboard.
    view->setTabChangesFocus(true);
    view->setFont(Theme::current()->inputFont());
    return view;
}

} // namespace

QueryStudioContentViewController::QueryStudioContentViewController(QueryStudioViewController* studio)
    : ViewController(studio), studio_(studio) {}

// The accessory is created without a parent, so it is deleted here. Its field list is emptied
// first, so that it no longer refers to the query view while it goes.
QueryStudioContentViewController::~QueryStudioContentViewController() {
    if (keyboardControls_) {
        keyboardControls_->clearTextFields();
        delete keyboardControls_.data();
    }
}

// The nesting is page, scroll area, content, and the controls in one column. The page's own layout
// holds just the scroll area, which lets makeRoomForKeyboard shrink it by a bottom margin.
void QueryStudioContentViewController::loadView() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("queryPage"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("queryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content keeps the size fitContent gives it; a resizable scroll area would set the size
    // itself.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page only scrolls; the keyboard goes to what is on it, never to an unnamed frame.
    scroll->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(scroll);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("queryContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    query_ = textView(tr("Query"), content);
    // Saved, run and mailed as the user sees it: each line with its own end, every space as it is.
    queryExact_ = new ExactPlainText(query_);
    // Stretch 3 here against 2 for the result view shares out the spare height: of 500 pixels,
    // about 300 go to the query and 200 to the result.
    column->addWidget(query_, 3);

    auto* switches = new QHBoxLayout;
    labelNonQuery_ = new QLabel(tr("Non Query"), content);
    nonQuery_ = new Switch(content);
    nonQuery_->setAccessibleName(labelNonQuery_->text());
    labelNonQuery_->setBuddy(nonQuery_);
    labelAsyc_ = new QLabel(tr("Asynchronous"), content);
    async_ = new Switch(content);
    async_->setAccessibleName(labelAsyc_->text());
    labelAsyc_->setBuddy(async_);
    switches->addWidget(labelNonQuery_);
    switches->addWidget(nonQuery_);
    switches->addSpacing(20);
    switches->addWidget(labelAsyc_);
    switches->addWidget(async_);
    switches->addStretch(1);
    column->addLayout(switches);

    executeBar_ = new QWidget(content);
    executeBar_->setObjectName(QStringLiteral("executeBar"));
    auto* buttons = new QHBoxLayout(executeBar_);
    buttons->setContentsMargins(6, 4, 6, 4);
    // Makes a button on the execute bar and ties its click to a member function. Strong focus lets
    // it be reached by Tab as well as by a click.
    auto button = [this](const QString& title, void (QueryStudioContentViewController::*action)()) {
        auto* made = new BButton(title, executeBar_);
        made->setAccessibleName(title);
        made->setFocusPolicy(Qt::StrongFocus);
        connect(made, &BButton::clicked, this, action);
        return made;
    };
    executeButton_ = button(tr("Execute"), &QueryStudioContentViewController::ExecuteButtonTouch);
    clearButton_ = button(tr("Clear"), &QueryStudioContentViewController::ClearButtonTouch);
    tableButton_ = button(tr("Table"), &QueryStudioContentViewController::TableButtonTouch);
    backButton_ = button(tr("Back"), &QueryStudioContentViewController::BackButtonTouch);
    buttons->addWidget(executeButton_);
    buttons->addWidget(clearButton_);
    buttons->addWidget(tableButton_);
    buttons->addStretch(1);
    buttons->addWidget(backButton_);
    column->addWidget(executeBar_);

    resultBar_ = new QWidget(content);
    resultBar_->setObjectName(QStringLiteral("resultBar"));
    auto* resultHeader = new QHBoxLayout(resultBar_);
    resultHeader->setContentsMargins(6, 2, 6, 2);
    labelResult_ = new QLabel(tr("Result"), resultBar_);
    resultHeader->addWidget(labelResult_);
    column->addWidget(resultBar_);

    result_ = textView(tr("Result"), content);
    result_->setReadOnly(true);
    // The bridge's message may be one very long line: it is shown in pieces.
    new ExactPlainText(result_);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    labelResult_->setBuddy(result_);
    column->addWidget(result_, 2);

    scroll->setWidget(content);
    content_ = content;
    scrollView_ = scroll;
    // eventFilter needs the scroll area's Show and Resize events to fit the content again.
    scroll->installEventFilter(this);
    // Whatever takes the keyboard on the page comes into sight, and stays there across a resize.
    FocusInView::keep(scroll);
    setView(page);
    // The bar (and the key strip) come up at the page's foot, as the keyboard would, not under the
    // query over the switches; the page makes room and scrolls above them.
    InputDock::setDocksAtBottom(page, true);
    keyboardFollower_.setFollowing(true);
}

// Changes the bottom margin alone. The scroll area then gets a new height, and its Resize event
// leads through eventFilter to fitContent, so the width is corrected if a scroll bar is now
// needed.
void QueryStudioContentViewController::makeRoomForKeyboard(const KeyboardNotification& notification,
                                                           bool willShow) {
    if (isViewLoaded() && view()->layout())
        view()->layout()->setContentsMargins(0, 0, 0,
                                             KeyboardFollower::roomAtFoot(view(), notification, willShow));
}

void QueryStudioContentViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto theme = Theme::current();
    fillWith(executeBar_, theme->toolbarColor());
    fillWith(resultBar_, theme->toolbarColor());
    // The switch labels sit on the page, not on a bar: the bars' label colour would vanish there.
    colourLabel(labelNonQuery_, theme->DetailRowLabelForeColor());
    colourLabel(labelAsyc_, theme->DetailRowLabelForeColor());
    colourLabel(labelResult_, theme->labelColor());
    // A new page has no result to open as a grid, so Table starts hidden; ClearButtonTouch puts it
    // back in this state.
    tableButton_->hide();

    auto* controls = new SarvikKeyboardControls;
    controls->setDelegate(this);
    controls->setTextFields({query_.data()});
    controls->reloadTextFields();
    keyboardControls_ = controls;
    // Installed once keyboardControls_ is set, because textViewDidBeginEditing does nothing
    // without it.
    query_->installEventFilter(this);
}

// Watches without consuming: whatever is done here, the event still goes on to the base class and
// its answer is returned.
bool QueryStudioContentViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && wholeGuarded(watched, query_))
        textViewDidBeginEditing(query_);
    // Show matters as much as Resize, since fitContent narrows the page only while the scroll view
    // is visible. A size asked for earlier is fitted at this point.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        wholeGuarded(watched, scrollView_))
        fitContent();
    return ViewController::eventFilter(watched, event);
}

// Empty before the view loads, which the toolbar handlers treat like a tab without text.
QString QueryStudioContentViewController::queryText() const {
    return queryExact_ ? queryExact_->text() : QString();
}

void QueryStudioContentViewController::setQueryText(const QString& text) {
    if (queryExact_)
        queryExact_->setText(text);
}

void QueryStudioContentViewController::setResultText(const QString& text) {
    // loadView keeps no pointer to the result's exact-text helper, so it is fetched through the
    // view.
    if (result_)
        ExactPlainText::of(result_)->setText(text);
}

bool QueryStudioContentViewController::isNonQuery() const {
    return nonQuery_ && nonQuery_->isOn();
}

bool QueryStudioContentViewController::isAsync() const {
    return async_ && async_->isOn();
}

// The asked size is kept apart from the fitted one. A page narrowed in a small window can
// therefore grow back to the asked width when the window does.
void QueryStudioContentViewController::setContentSize(const QSize& size) {
    requestedContentSize_ = size;
    fitContent();
}

// Only the width is ever reduced; extra height is left to scrolling. Asked for 1024 by 900 in a
// room of 980 by 600 with a bar 16 wide, the page becomes 964 by 900. At a height of 500 no bar is
// needed and it becomes 980 by 500. Until a valid size has been asked for, nothing changes.
void QueryStudioContentViewController::fitContent() {
    if (!content_ || !requestedContentSize_.isValid())
        return;
    QSize fitted = requestedContentSize_;
    // The page sits inside the tab frame's margins: a page as wide as the whole window would scroll sideways.
    if (scrollView_ && scrollView_->isVisible()) {
        // This is the room as if no scroll bar were shown, so the result does not depend on
        // whether one is visible now and cannot flip back and forth.
        const QSize room = scrollView_->maximumViewportSize();
        const int bar =
            fitted.height() > room.height() ? scrollView_->verticalScrollBar()->sizeHint().width() : 0;
        fitted.setWidth(std::min(fitted.width(), room.width() - bar));
    }
    if (content_->size() != fitted)
        content_->setFixedSize(fitted);
}

QSize QueryStudioContentViewController::contentSize() const {
    return content_ ? content_->size() : QSize();
}

void QueryStudioContentViewController::scrollResultIntoView() {
    if (!scrollView_ || !result_)
        return;
    // The scroll offsets give the top left of the visible part in the content's coordinates, the
    // same ones the result's geometry uses. Scrolled down by 300 with a viewport 500 high, rows
    // 300 to 799 are visible: a result starting at 700 stays put, one starting at 850 is scrolled
    // to.
    const QRect visible(
        QPoint(scrollView_->horizontalScrollBar()->value(), scrollView_->verticalScrollBar()->value()),
        scrollView_->viewport()->size());
    if (!result_->geometry().intersects(visible))
        scrollView_->ensureWidgetVisible(result_);
}

void QueryStudioContentViewController::ExecuteButtonTouch() {
    QueryGuard::run("execute", [this] {
        // The focus leaves the query before the run starts, so the handover is done whatever the
        // studio shows next.
        giveUpKeyboardTo(executeButton_);
        if (studio_)
            studio_->executeQuery();
    });
}

// Empties both texts but leaves the two switches as they are. Clearing a text edit also drops its
// undo history, so the query cannot be brought back by undo.
void QueryStudioContentViewController::ClearButtonTouch() {
    QueryGuard::run("clear", [this] {
        query_->clear();
        result_->clear();
        tableButton_->hide();
        giveUpKeyboardTo(clearButton_);
    });
}

// Does nothing when the query lacks the focus, so a press never takes it from another control. A
// hidden or disabled button cannot take the focus; the query then simply drops it.
void QueryStudioContentViewController::giveUpKeyboardTo(QWidget* pressed) {
    if (!query_->hasFocus())
        return;
    if (pressed && pressed->isEnabled() && pressed->isVisible())
        pressed->setFocus(Qt::OtherFocusReason);
    else
        query_->clearFocus();
}

void QueryStudioContentViewController::TableButtonTouch() {
    QueryGuard::run("table", [this] {
        if (studio_)
            studio_->showTable();
    });
}

void QueryStudioContentViewController::BackButtonTouch() {
    QueryGuard::run("back", [this] {
        NavigationController* navigation = studio_ ? studio_->navigationController() : nullptr;
        if (!navigation)
            return;
        // The bar is shown again even when nothing is popped. The pop happens only while the
        // studio is on top, so a late press does not close a screen opened above it.
        navigation->setNavigationBarHidden(false);
        if (navigation->topViewController() == studio_)
            navigation->popViewControllerAnimated(true);
    });
}

void QueryStudioContentViewController::textViewDidBeginEditing(QWidget* textView) {
    QueryGuard::run("beginEditing", [this, textView] {
        if (!keyboardControls_)
            return;
        // Only a field the accessory chains may become the active one; the query button is asked
        // for either way.
        if (keyboardControls_->textFields().contains(textView))
            keyboardControls_->setActiveTextField(textView);
        keyboardControls_->addQuery();
    });
}

// Giving up the focus is what ends editing. Null controls or no active field leave the page
// unchanged.
void QueryStudioContentViewController::keyboardControlsDonePressed(SarvikKeyboardControls* controls) {
    QueryGuard::run("keyboardDone", [controls] {
        if (QWidget* field = controls ? controls->activeTextField() : nullptr)
            field->clearFocus();
    });
}

// The field to go to arrives as an argument, so the direction is not needed. With the query as the
// one chained field, the focus stays in it.
void QueryStudioContentViewController::keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls,
                                                                           int direction,
                                                                           QWidget* activeTextField) {
    Q_UNUSED(controls);
    Q_UNUSED(direction);
    QueryGuard::run("keyboardPreviousNext", [activeTextField] {
        if (activeTextField)
            activeTextField->setFocus(Qt::OtherFocusReason);
    });
}
