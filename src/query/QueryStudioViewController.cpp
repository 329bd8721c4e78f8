// The studio's screen: opening, tabs, layout, the result grid and how long the studio lives.
#include "query/QueryStudioViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "forms/modules/ScriptHandOff.h"
#include "platform/NavigationController.h"
#include "query/QueryDataController.h"
#include "query/QueryGuard.h"
#include "query/QueryStudioContentViewController.h"
#include "shell/tabs/MultiTabView.h"
#include "shell/theme/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>

QueryStudioViewController::QueryStudioViewController(QObject* parent) : BaseViewController(parent) {}

QueryStudioViewController::~QueryStudioViewController() = default;

QueryDataController* QueryStudioViewController::queryDataController() const {
    return qobject_cast<QueryDataController*>(dataController.get());
}

void QueryStudioViewController::loadView() {
    BaseViewController::loadView();
    QueryGuard::run("opening", [this] {
        if (BaseViewController::screen)
            setTitle(BaseViewController::screen->title);
        multiTab_ = new MultiTabView(this, QPointF(0, 0), true, true);
        QueryStudioContentViewController* first = addQueryPage(QStringLiteral("Query"));
        // A script handed over by the opener; anything else (nothing, a reply) leaves the tab empty.
        const QString script = ScriptHandOff::textFrom(parentLink());
        if (!script.isNull())
            first->setQueryText(script);
    });
}

void QueryStudioViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (DeviceHelper::isIPHONENOTCH()) {
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window, Theme::current()->toolbarColor());
        view()->setPalette(palette);
    }
    // A desktop window changes size without turning: the pages follow it as well.
    view()->installEventFilter(this);
}

bool QueryStudioViewController::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = BaseViewController::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        setScrollViewSize();
    return handled;
}

// ---- tabs ----

QueryStudioContentViewController* QueryStudioViewController::addQueryPage(const QString& title) {
    auto* content = new QueryStudioContentViewController(this);
    if (multiTab_)
        multiTab_->addPage(content, title);
    // Sized at once: a long text put in next is then wrapped once, at the width it is shown in.
    content->setContentSize(pageContentSize());
    QTimer::singleShot(selectAfterAddingMs, this, [this] { setScrollViewSize(); });
    return content;
}

void QueryStudioViewController::newTab() {
    QueryGuard::run("newTab", [this] { addQueryPage(QStringLiteral("Query")); });
}

void QueryStudioViewController::deleteTab(const TabPagePtr& page) {
    QueryGuard::run("closeTab", [this, page] {
        if (multiTab_ && page)
            multiTab_->deletePage(multiTab_->tabPages().indexOf(page));
    });
}

QueryStudioContentViewController* QueryStudioViewController::contentOf(const TabPagePtr& page) {
    return page ? qobject_cast<QueryStudioContentViewController*>(page->tabpageController()) : nullptr;
}

QueryStudioContentViewController* QueryStudioViewController::contentController() const {
    return multiTab_ ? qobject_cast<QueryStudioContentViewController*>(multiTab_->currentPage()) : nullptr;
}

TabPagePtr QueryStudioViewController::fromTab() const {
    return multiTab_ ? multiTab_->tabPage() : nullptr;
}

// ---- layout ----

void QueryStudioViewController::customViewWillAppear() {
    BaseViewController::customViewWillAppear();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void QueryStudioViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

// Each page scrolls over the width of the screen, and at least as far down as it is wide: in landscape
// a page is a square.
QSize QueryStudioViewController::pageContentSize() {
    const QWidget* frame = navigationController() ? static_cast<QWidget*>(navigationController()) : view();
    const int width = frame->width() - static_cast<int>(DeviceHelper::safeArea().x());
    return QSize(width, std::max(width, frame->height()));
}

void QueryStudioViewController::setScrollViewSize() {
    if (!multiTab_)
        return;
    multiTab_->resetContentFrame();
    const QSize size = pageContentSize();
    for (const TabPagePtr& page : multiTab_->tabPages()) {
        if (QueryStudioContentViewController* content = contentOf(page))
            content->setContentSize(size);
    }
}

void QueryStudioViewController::orientationChanged() {
    BaseViewController::orientationChanged();
    QueryGuard::run("rotation", [this] {
        if (!multiTab_)
            return;
        multiTab_->reloadData();
        QTimer::singleShot(10, this, [this] {
            if (multiTab_ && multiTab_->currentIndex() >= 0)
                multiTab_->selectTab(multiTab_->currentIndex());
        });
        QTimer::singleShot(20, this, [this] { setScrollViewSize(); });
    });
}

// ---- the result grid ----

void QueryStudioViewController::showTable() {
    const TabPagePtr shown = fromTab();
    if (!dataController)
        return;
    const MatrixResponsePtr reply = shown ? shown->tabData.value<MatrixResponsePtr>() : nullptr;
    dataController->response = reply;
    // The result grid reads the studio's reply; under SCREEN_QUERY_DATABASE it looks in extraData.
    dataController->extraData = QVariant::fromValue(reply);
    performSegueWithIdentifier(QStringLiteral("Menu"), this);
}

// ---- what the data controller asks of its screen ----

ParentPtr QueryStudioViewController::createParent() const {
    auto link = std::make_shared<Parent>();
    link->parent = BaseViewController::parentLink;
    link->screen = BaseViewController::screen;
    link->dataController = dataController.get();
    return link;
}

void QueryStudioViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender) {
    ViewController::performSegueWithIdentifier(identifier, sender);
}

void QueryStudioViewController::poptoscreen(const QString& screenId) {
    BaseViewController::poptoscreen(screenId);
}

// ---- lifetime ----

void QueryStudioViewController::hold() {
    ++holds_;
}

void QueryStudioViewController::release() {
    if (holds_ > 0)
        --holds_;
    if (holds_ > 0 || !discarded_ || navigationController())
        return;
    // Deleted from the application's queue, not from inside one of the studio's own calls.
    const QPointer<QueryStudioViewController> self(this);
    QTimer::singleShot(0, qApp, [self] { delete self.data(); });
}

// The navigation stack deletes what it pops; a studio with work left stays until the work is done.
bool QueryStudioViewController::event(QEvent* event) {
    if (event->type() == QEvent::DeferredDelete) {
        // Pushed back onto a stack since it was popped: the stack owns it again.
        if (navigationController())
            return true;
        if (holds_ > 0) {
            discarded_ = true;
            return true;
        }
    }
    return BaseViewController::event(event);
}
