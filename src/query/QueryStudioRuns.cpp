// Runs of the studio: sending, the reply, the completion question and showing a background result.
#include "query/QueryStudioViewController.h"

#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeResponse.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "query/QueryDataController.h"
#include "query/QueryGuard.h"
#include "query/QueryStudioContentViewController.h"
#include "shell/controls/BButton.h"
#include "shell/tabs/MultiTabView.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// Held in a function-local static, so it is built on first use and is an empty function until
// setKeySourceForTesting fills it.
QueryStudioViewController::KeySource& keySource() {
    static QueryStudioViewController::KeySource source;
    return source;
}

// An empty source counts as none set, so passing an empty function to setKeySourceForTesting
// brings the global generator back.
quint32 randomValue() {
    if (const QueryStudioViewController::KeySource& source = keySource())
        return source();
    return QRandomGenerator::global()->generate();
}

} // namespace

void QueryStudioViewController::setKeySourceForTesting(KeySource source) {
    keySource() = std::move(source);
}

void QueryStudioViewController::executeQuery() {
    QueryGuard::run("run", [this] {
        QueryStudioContentViewController* content = contentController();
        if (!content)
            return;
        const QString text = content->queryText();
        if (text.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::QueryInvalid(), false);
            return;
        }
        auto run = std::make_shared<QueryRun>();
        // The tab is fixed here, so the reply lands in the tab that sent the query even if another
        // one is shown by then.
        run->page = fromTab();
        run->background = content->isAsync();
        Query query;
        query.query = text;
        query.nonquery = content->isNonQuery() ? QStringLiteral("S") : QStringLiteral("N");
        query.isAsync = true;
        // The run travels as the request's tag; runOf() reads it back when the call starts and
        // when it completes.
        query.tag = QVariant::fromValue(run);
        content->tableButton()->hide();
        // Kept before sending: a call that cannot go out completes at once.
        pendingRuns_.append(run);
        hold();
        QueryDataController* data = queryDataController();
        if (!data || !data->executeQuery(query)) {
            // The call did not go out, so the entry and the hold taken above are undone here.
            pendingRuns_.removeOne(run);
            release();
        }
    });
}

// Gives null for a missing request and for a tag that holds no run; callers then fall back on the
// tab shown.
QueryRunPtr QueryStudioViewController::runOf(const std::shared_ptr<BridgeRequest>& request) const {
    return request ? request->tag.value<QueryRunPtr>() : nullptr;
}

void QueryStudioViewController::requestStarted(const std::shared_ptr<BridgeRequest>& request) {
    QueryGuard::run("start", [this, request] {
        const QueryRunPtr run = runOf(request);
        const QueryStudioContentViewController* shown = contentController();
        // Without a run, the tab shown decides by its async setting. Only a modal run reaches the
        // base class's handling of a start.
        const bool background = run ? run->background : shown && shown->isAsync();
        if (!background)
            BaseViewController::requestStarted(request);
    });
}

// Stores the reply in the run's tab, then splits: a modal run shows its text at once, a background
// run only asks whether to show it. The run's hold is given back last. With one run out,
// askToShow() raises the count from 1 to 2 before release() lowers it to 1; releasing first would
// reach 0 and could schedule the deletion of a studio that still has a question open.
void QueryStudioViewController::requestCompleted(const std::shared_ptr<BridgeResponse>& response) {
    const QueryRunPtr run = response ? runOf(response->bridgeRequest) : nullptr;
    // True only the first time a run's reply arrives, so a repeated reply, or one without a run,
    // gives back no hold.
    const bool pending = run && pendingRuns_.removeOne(run);
    QueryGuard::run("reply", [this, response, run] {
        const TabPagePtr page = run ? run->page : fromTab();
        QueryStudioContentViewController* content = contentOf(page);
        const bool background = run ? run->background : content && content->isAsync();
        // The keyboard is left where it is: Execute gave it up, and a view the user went back to while the
        // run was out keeps it, so that the keys pressed there as the answer comes still reach it.
        const MatrixResponsePtr reply = response ? response->matrixResponse : nullptr;
        // The tab keeps its own reply, which showTable() and displayAsyncResults() read later; a
        // null reply replaces an earlier result too.
        if (page)
            page->tabData = QVariant::fromValue(reply);
        if (dataController)
            dataController->response = reply;
        if (!background) {
            // The overlay comes down, and a transport failure is reported there.
            BaseViewController::requestCompleted(response);
            if (content) {
                content->setResultText(reply ? reply->Message : QString());
                content->scrollResultIntoView();
            }
        }
        if (content && reply && reply->Success && !reply->Tables.isEmpty())
            content->tableButton()->show();
        if (!background)
            return;
        if (response && response->error) {
            // Nothing came back, so there is nothing to show: the failure is said as a modal run says it.
            ShowError(*response->error);
            if (content)
                content->setResultText(QString());
            return;
        }
        // A reply without a run still needs an entry for its question, so one is made for the tab
        // shown.
        auto asked = run ? run : std::make_shared<QueryRun>(QueryRun{page, true});
        askToShow(asked);
    });
    if (pending)
        release();
}

// The value is read as signed so that the key survives the trip through the alert's integer tag:
// 4294967295 becomes -1, is stored as "-1" and comes back as tag -1. A draw of 1000, or of a key
// whose question is still open, is repeated, so a source set for testing must at some point yield
// a free value.
QString QueryStudioViewController::drawKey() const {
    for (;;) {
        const auto n = static_cast<qint32>(randomValue());
        const QString key = QString::number(n);
        if (n != OverwriteAlertTag && !asyncResults.contains(key))
            return key;
    }
}

// The entry and its hold exist before the alert is shown, and the answer removes both.
void QueryStudioViewController::askToShow(const QueryRunPtr& run) {
    const QString key = drawKey();
    asyncResults.insert(key, run);
    hold();
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
                                        LocalizedStrings::QueryExecutionCompleted(), this, key.toInt());
}

void QueryStudioViewController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (!alertView)
        return;
    const int tag = alertView->tag();
    // Taking the entry out makes an answer count once: a second one with the same tag finds no run
    // and releases nothing. The overwrite tag is never a key here, so it yields no run either.
    const QueryRunPtr run = asyncResults.take(QString::number(tag));
    QueryGuard::run("answer", [this, tag, buttonIndex, run] {
        if (tag == OverwriteAlertTag) {
            if (buttonIndex == 1)
                localSaveFile();
            return;
        }
        if (!run || buttonIndex != 1 || !multiTab_)
            return;
        const TabPagePtr page = run->page;
        // The tab may have been closed while the run was out or the question open; the run still
        // refers to it.
        if (page && multiTab_->tabPages().contains(page)) {
            displayAsyncResults(page);
            if (multiTab_->tabPage() != page)
                multiTab_->selectTab(multiTab_->tabPages().indexOf(page));
            return;
        }
        MessageHelper::ShowMessage(LocalizedStrings::QueryWindowNotAvaialble(), false);
        addQueryPage(QStringLiteral("Query"));
        const TabPagePtr standIn = multiTab_->tabPages().last();
        // Covers the delay: the question's own hold ends with this method, so the count goes from
        // 1 to 2, back to 1, and to 0 once the timer has fired.
        hold();
        QTimer::singleShot(closedTabResultMs, this, [this, page, standIn] {
            QueryGuard::run("closedTab", [this, page, standIn] {
                displayAsyncResultsForInvalidQueryWindow(page, standIn);
            });
            release();
        });
        // Takes no hold; with the studio as its context, the timer is dropped if the studio is
        // deleted first.
        QTimer::singleShot(selectLastTabMs, this, [this] {
            if (multiTab_)
                multiTab_->selectLastTab();
        });
    });
    if (run)
        release();
}

// Works from the reply stored in the tab, so it can run long after the reply came. A null reply
// empties the result text.
void QueryStudioViewController::displayAsyncResults(const TabPagePtr& page) {
    QueryStudioContentViewController* content = contentOf(page);
    if (!content)
        return;
    const MatrixResponsePtr reply = page->tabData.value<MatrixResponsePtr>();
    content->setResultText(reply ? reply->Message : QString());
    if (reply && !reply->Tables.isEmpty())
        content->tableButton()->show();
    bringForward();
}

void QueryStudioViewController::displayAsyncResultsForInvalidQueryWindow(const TabPagePtr& closed,
                                                                         const TabPagePtr& shown) {
    QueryStudioContentViewController* content = contentOf(shown);
    if (!closed || !content)
        return;
    shown->tabData = closed->tabData;
    displayAsyncResults(shown);
    if (const QueryStudioContentViewController* old = contentOf(closed))
        content->setQueryText(old->queryText());
}

// A result is shown where the person is: the studio comes back to the top of the visible stack.
void QueryStudioViewController::bringForward() {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    // Null when there is no delegate or the current controller is of another type. The studio can
    // then still go back on its own stack, but there is no other stack to push it onto.
    auto* visible = delegate ? qobject_cast<ViewController*>(delegate->currentViewController()) : nullptr;
    if (visible == this)
        return;
    if (NavigationController* own = navigationController()) {
        // Already on a stack, under the screens opened from it: going back to it, never a second push.
        own->popToViewController(this, true);
    } else if (NavigationController* navigation = visible ? visible->navigationController() : nullptr) {
        // A stack is about to own the studio again. Left set, the flag would let release() delete
        // it once it is off a stack with no holds.
        discarded_ = false;
        navigation->pushViewController(this, true);
    } else {
        return;
    }
    if (PellorinAppDelegate* app = PellorinAppDelegate::ApplicationDelegate())
        app->setAsyncQueryViewController(nullptr);
}
