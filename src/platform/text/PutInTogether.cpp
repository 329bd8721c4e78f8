/*
 * Keeps the text as a list of runs, each a length and the place of its first character, with
 * places handed out from a counter that only grows. An edit cuts runs at its two ends, swaps the
 * stretch and records both sides under its undo step. Undo and redo replay those records without
 * dropping them, so edits and step changes must arrive in the order the document made them.
 */
#include "platform/text/PutInTogether.h"

#include <utility>

void PutInTogether::reset(qsizetype length) {
    runs_.clear();
    edits_.clear();
    if (length > 0)
        runs_.push_back({length, next_});
    length_ = length;
    next_ += length;
}

qint64 PutInTogether::placeOf(qsizetype at) const {
    if (at < 0)
        return -1;
    for (const Run& run : runs_) {
        if (at < run.length)
            return run.first + at;
        at -= run.length;
    }
    return -1;
}

// Walks the runs, leaving in `at` the offset within the one reached: a run of length 5 from place
// 10, cut at 2, becomes 2 from 10 and 3 from 12, and index 1 is returned. At or past the end
// nothing is cut and the run count is returned.
std::size_t PutInTogether::cutAt(qsizetype at) {
    std::size_t index = 0;
    while (index < runs_.size() && at >= runs_[index].length) {
        at -= runs_[index].length;
        ++index;
    }
    if (index < runs_.size() && at > 0) {
        const Run cut = runs_[index];
        runs_[index].length = at;
        runs_.insert(runs_.begin() + std::ptrdiff_t(index) + 1, {cut.length - at, cut.first + at});
        ++index;
    }
    return index;
}

void PutInTogether::joinAt(std::size_t index) {
    if (index == 0 || index >= runs_.size())
        return;
    Run& before = runs_[index - 1];
    if (before.first + before.length == runs_[index].first) {
        before.length += runs_[index].length;
        runs_.erase(runs_.begin() + std::ptrdiff_t(index));
    }
}

std::vector<PutInTogether::Run> PutInTogether::takeOut(qsizetype at, qsizetype length) {
    const std::size_t first = cutAt(at);
    // Cut second: this cut falls at or after the first, so `first` still holds.
    const std::size_t end = cutAt(at + length);
    std::vector<Run> taken(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(end));
    runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(end));
    for (const Run& run : taken)
        length_ -= run.length;
    joinAt(first);
    return taken;
}

void PutInTogether::putIn(qsizetype at, const std::vector<Run>& runs) {
    std::size_t index = cutAt(at);
    const std::size_t first = index;
    for (const Run& each : runs) {
        if (each.length <= 0)
            continue;
        runs_.insert(runs_.begin() + std::ptrdiff_t(index), each);
        length_ += each.length;
        ++index;
    }
    // Those whose places follow one another are one run, from the last so that the first's index holds.
    joinAt(index);
    for (std::size_t join = index; join > first; --join)
        joinAt(join - 1);
}

void PutInTogether::replace(qsizetype at, qsizetype removed, qsizetype added, int before, int step) {
    // The edits are in the order of their steps; a history cleared since starts again below `before`.
    const int kept = step < before ? step - 1 : before;
    // With `before` 3 and `step` 4, edits of steps 4 and up go; with both 3, the edit joins step 3
    // and its earlier edits stay.
    while (!edits_.empty() && edits_.back().step > kept)
        edits_.pop_back();
    Edit edit{step, at, takeOut(at, removed), {added, next_}};
    putIn(at, {edit.added});
    next_ += added;
    edits_.push_back(std::move(edit));
}

void PutInTogether::goToStep(int from, int to) {
    if (to < from) {
        // Newest first, as each `at` counts in the text as its own edit left it.
        for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit) {
            if (edit->step > to && edit->step <= from) {
                takeOut(edit->at, edit->added.length);
                putIn(edit->at, edit->removed);
            }
        }
    } else {
        for (Edit& edit : edits_) {
            if (edit.step > from && edit.step <= to) {
                qsizetype removed = 0;
                for (const Run& run : edit.removed)
                    removed += run.length;
                takeOut(edit.at, removed);
                putIn(edit.at, {edit.added});
            }
        }
    }
}
