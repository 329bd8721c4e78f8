#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// Which characters of a text were put in together, as a plain editor's document keeps them: each character
// has its place in the order the text was put in (text typed or pasted goes after all put in before, and
// text taken out keeps its places for an Undo), and the editor joins a key to the step of the keys before
// it only where the characters' places follow one another. Places are counted as the user counts, a line
// end one character. Followed through the edits by the undo step each ends in, so that an Undo or a Redo
// gives back the places of that step.
class PutInTogether {
public:
    // A text of `length` characters put in at once, with no steps behind it.
    void reset(qsizetype length);
    qsizetype length() const { return length_; }
    // The place the next character put in takes.
    qint64 nextPlace() const { return next_; }
    // The place of the character at `at`; -1 past the text.
    qint64 placeOf(qsizetype at) const;
    // An edit: `removed` characters from `at` gave way to `added` put in there now, ending in undo step
    // `step`; the steps after `before` (thrown away by the edit) are forgotten.
    void replace(qsizetype at, qsizetype removed, qsizetype added, int before, int step);
    // An Undo or a Redo from step `from` to step `to`.
    void goToStep(int from, int to);

private:
    struct Run {
        qsizetype length;
        qint64 first;
    };
    struct Edit {
        int step;
        qsizetype at;
        std::vector<Run> removed;
        Run added;
    };
    // The index of the run that starts at `at`, a run cut there if need be.
    std::size_t cutAt(qsizetype at);
    // The run at `index` joined to the one before where their places follow one another.
    void joinAt(std::size_t index);
    // The runs from `at` to `at + length` taken out.
    std::vector<Run> takeOut(qsizetype at, qsizetype length);
    void putIn(qsizetype at, const std::vector<Run>& runs);

    std::vector<Run> runs_;
    std::vector<Edit> edits_;
    qsizetype length_ = 0;
    qint64 next_ = 0;
};
