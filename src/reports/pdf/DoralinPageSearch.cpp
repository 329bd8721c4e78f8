/*
 * Finds a page's item count from yes-or-no answers about whether a count fits. The caller measures
 * current() and passes the answer to record until that returns true, or lets run do the loop.
 */
#include "reports/pdf/DoralinPageSearch.h"

#include <QList>

DoralinPageSearch::DoralinPageSearch(quint64 itemsPerPage)
    : max_(qMax<quint64>(itemsPerPage, 1)), current_(max_), lastFit_(max_) {}

void DoralinPageSearch::startPage() {
    current_ = max_;
    lastFit_ = max_;
    growing_ = false;
    cut_ = false;
}

bool DoralinPageSearch::record(bool fits) {
    if (fits) {
        if (lastFit_ == current_)
            return true;
        lastFit_ = current_;
        ++current_;
        growing_ = true;
        return false;
    }
    if (current_ <= 1) {
        // Not even one item fits: it goes alone on the page rather than leaving pages empty forever.
        current_ = 1;
        cut_ = true;
        return true;
    }
    // With 10 per page and room for 6, the counts tried are 10, 5, 6, 7, 6; the second fit of 6
    // ends the search.
    current_ = growing_ ? current_ - 1 : current_ / 2;
    return false;
}

quint64 DoralinPageSearch::run(const std::function<bool(quint64 count)>& fits, QList<quint64>* tried) {
    for (;;) {
        if (tried)
            tried->append(current_);
        if (record(fits(current_)))
            return current_;
    }
}
