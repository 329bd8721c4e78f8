#pragma once

#include "reports/pdf/DoralinPageLayout.h"

#include <QThreadPool>
#include <future>
#include <memory>
#include <vector>

// Lays out, on the thread pool, the pages a report will probably ask for next, while the main thread
// draws. A page is known by its number, its first item and its item count; a layout is used only for
// exactly that page, so a wrong guess costs time, never a different result.
class DoralinLayoutAhead {
public:
    using Layout = std::shared_ptr<DoralinPageLayout>;
    struct Key {
        quint64 page = 0;
        quint64 offset = 0;
        quint64 count = 0;
        bool operator==(const Key&) const = default;
    };

    DoralinLayoutAhead();
    DoralinLayoutAhead(const DoralinLayoutAhead&) = delete;
    DoralinLayoutAhead& operator=(const DoralinLayoutAhead&) = delete;
    ~DoralinLayoutAhead();

    // Lays a page out on the pool and waits for it: every section is made the same way, off the main
    // thread's timers.
    Layout layOutNow(const DoralinRenderedPage& page, QSizeF pageSize);

    bool has(const Key& key) const;
    void start(const Key& key, const DoralinRenderedPage& page, QSizeF pageSize);
    // The layout started for the key, waited for if still being made; null when none was started.
    Layout take(const Key& key);
    // Forgets the pages before the given one.
    void dropBefore(quint64 page);
    // Waits for and forgets every page.
    void clear();

private:
    std::future<Layout> layOut(const DoralinRenderedPage& page, QSizeF pageSize);

    struct Pending {
        Key key;
        std::future<Layout> result;
    };
    std::vector<Pending> pending_;
    // A pool of its own: the main thread waits on it, so no other work may hold its threads, and no
    // wait runs a queued layout on the waiting thread.
    QThreadPool pool_;
};
