#pragma once

#include <QtGlobal>
#include <functional>

// The search for how many items fill one page: start from the items per page, halve until the items fit,
// then grow by one until they no longer fit and step back. One item that fits nowhere ends the search with
// that item alone on the page (cut), so no page is empty and the search always ends.
class DoralinPageSearch {
public:
    explicit DoralinPageSearch(quint64 itemsPerPage);

    // The count to try next.
    quint64 current() const { return current_; }
    // Records whether the current count fitted; true when the page is final with current() items.
    bool record(bool fits);
    // Whether the final count is one item that does not fit the page.
    bool cut() const { return cut_; }
    // Starts the next page from the items per page again.
    void startPage();

    // Runs a whole page against a measurer; the counts tried, in order, go to *tried when given.
    quint64 run(const std::function<bool(quint64 count)>& fits, QList<quint64>* tried = nullptr);

private:
    quint64 max_;
    quint64 current_;
    quint64 lastFit_;
    bool growing_ = false;
    bool cut_ = false;
};
