/*
 * Makes page layouts on pool threads and hands them over through futures. A layout started early
 * waits in a list under its key until it is taken or dropped, while layOutNow uses the same path
 * but waits at once and leaves the list alone. The list has no lock; the pool tasks never touch
 * it.
 */
#include "reports/pdf/DoralinLayoutAhead.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>

DoralinLayoutAhead::~DoralinLayoutAhead() {
    clear();
}

bool DoralinLayoutAhead::has(const Key& key) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
}

DoralinLayoutAhead::DoralinLayoutAhead() {
    // Two threads are left for other work, within one to four: 8 ideal threads give 4, 4 give 2,
    // and 2 give 1.
    pool_.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 2, 4));
}

std::future<DoralinLayoutAhead::Layout> DoralinLayoutAhead::layOut(const DoralinRenderedPage& page,
                                                                   QSizeF pageSize) {
    // A promise cannot be copied, so the task shares it by pointer, which also keeps it alive
    // after this function returns.
    auto promise = std::make_shared<std::promise<Layout>>();
    std::future<Layout> result = promise->get_future();
    QThread* mainThread = QCoreApplication::instance()->thread();
    pool_.start([promise, page, pageSize, mainThread] {
        auto layout = std::make_shared<DoralinPageLayout>(page, pageSize);
        // The layout's own zero-time timers run out here first: a timer that moved along would be
        // stopped on the main thread before it is registered there.
        if (QAbstractEventDispatcher* events = QThread::currentThread()->eventDispatcher())
            events->processEvents(QEventLoop::AllEvents);
        // Searched on the main thread, drawn on the drawing thread, deleted on the main thread.
        layout->moveToThread(mainThread);
        promise->set_value(std::move(layout));
    });
    return result;
}

DoralinLayoutAhead::Layout DoralinLayoutAhead::layOutNow(const DoralinRenderedPage& page, QSizeF pageSize) {
    return layOut(page, pageSize).get();
}

// Nothing here looks for the same key, so a caller asks has first or the page is laid out twice.
void DoralinLayoutAhead::start(const Key& key, const DoralinRenderedPage& page, QSizeF pageSize) {
    pending_.push_back({key, layOut(page, pageSize)});
}

DoralinLayoutAhead::Layout DoralinLayoutAhead::take(const Key& key) {
    const auto found =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
    if (found == pending_.end())
        return nullptr;
    // This blocks until the layout is ready and empties the future, so the entry has to go right
    // after.
    Layout layout = found->result.get();
    pending_.erase(found);
    return layout;
}

void DoralinLayoutAhead::dropBefore(quint64 page) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->key.page < page) {
            // Destroying a future that came from a promise does not wait for its task, hence the
            // explicit wait.
            it->result.wait();
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void DoralinLayoutAhead::clear() {
    for (Pending& p : pending_)
        p.result.wait();
    pending_.clear();
}
