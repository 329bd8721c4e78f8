#pragma once

#include <QKeyEvent>
#include <QKeySequence>

#include <optional>

// A page key as an editor takes it: the way it goes, and whether it selects.
struct PageKey {
    bool down = false;
    bool selecting = false;
};

// Which page key `key` is, or none.
inline std::optional<PageKey> pageKeyOf(const QKeyEvent* key) {
    const bool selecting =
        key->matches(QKeySequence::SelectNextPage) || key->matches(QKeySequence::SelectPreviousPage);
    const bool down =
        key->matches(QKeySequence::MoveToNextPage) || key->matches(QKeySequence::SelectNextPage);
    if (!selecting && !down && !key->matches(QKeySequence::MoveToPreviousPage))
        return std::nullopt;
    return PageKey{down, selecting};
}
