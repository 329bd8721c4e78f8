#include "modules/visualstudio/SourceLines.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

SourceLines::SourceLines(const QString& text) {
    lines_.clear();
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        qsizetype endLength = 0;
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            endLength = 2;
        else if (c == u'\r' || c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1)
            endLength = 1;
        if (endLength == 0)
            continue;
        lines_.append(text.mid(start, at - start));
        ends_.append(text.mid(at, endLength));
        at += endLength - 1;
        start = at + 1;
    }
    lines_.append(text.mid(start));
}

QString SourceLines::mostUsedEnd() const {
    const std::array<QString, 3> styles{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    std::array<qsizetype, 3> counts{};
    for (const QString& end : ends_)
        for (size_t i = 0; i < styles.size(); ++i)
            if (end == styles[i])
                ++counts[i];
    // A tie goes to the first style listed.
    return styles[size_t(std::max_element(counts.cbegin(), counts.cend()) - counts.cbegin())];
}

namespace {

// At most this many lines added or removed are matched one by one; beyond it the lines between the first
// and the last edit count as one edit.
constexpr qsizetype kMaxEdits = 500;

// The pairs (before, now) of lines left as they were between before[from, to) and now[nowFrom, nowTo), in
// order, found by the shortest edit script (Myers); nothing when the edits are more than kMaxEdits.
std::vector<std::pair<qsizetype, qsizetype>> unchangedLines(const QStringList& before, qsizetype from,
                                                            qsizetype to, const QStringList& now,
                                                            qsizetype nowFrom, qsizetype nowTo) {
    const qsizetype n = to - from;
    const qsizetype m = nowTo - nowFrom;
    const qsizetype limit = std::min(n + m, kMaxEdits);
    const qsizetype offset = limit + 1;
    std::vector<qsizetype> furthest(size_t(2 * limit + 3), 0);
    // The furthest reaching paths before each step d, diagonals -d-1 to d+1.
    std::vector<std::vector<qsizetype>> trace;
    for (qsizetype d = 0; d <= limit; ++d) {
        trace.emplace_back(furthest.cbegin() + (offset - d - 1), furthest.cbegin() + (offset + d + 2));
        for (qsizetype k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && furthest[offset + k - 1] < furthest[offset + k + 1]);
            qsizetype x = down ? furthest[offset + k + 1] : furthest[offset + k - 1] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && before[from + x] == now[nowFrom + y]) {
                ++x;
                ++y;
            }
            furthest[offset + k] = x;
            if (x < n || y < m)
                continue;
            std::vector<std::pair<qsizetype, qsizetype>> pairs;
            for (qsizetype step = d; step >= 0; --step) {
                const std::vector<qsizetype>& was = trace[size_t(step)];
                const auto at = [&](qsizetype diagonal) { return was[size_t(diagonal + step + 1)]; };
                const qsizetype diagonal = x - y;
                const bool cameDown =
                    diagonal == -step || (diagonal != step && at(diagonal - 1) < at(diagonal + 1));
                const qsizetype previous = cameDown ? diagonal + 1 : diagonal - 1;
                const qsizetype startX = step == 0 ? 0 : at(previous) + (cameDown ? 0 : 1);
                while (x > startX && y > startX - diagonal) {
                    --x;
                    --y;
                    pairs.emplace_back(from + x, nowFrom + y);
                }
                if (step > 0) {
                    x = at(previous);
                    y = x - previous;
                }
            }
            std::reverse(pairs.begin(), pairs.end());
            return pairs;
        }
    }
    return {};
}

} // namespace

QString SourceLines::joined(const QStringList& shown) const {
    const qsizetype before = lines_.size();
    const qsizetype now = shown.size();
    qsizetype head = 0;
    while (head < before && head < now && lines_[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < std::min(before, now) - head && lines_[before - 1 - tail] == shown[now - 1 - tail])
        ++tail;

    // Lines left as they were keep their own ends, wherever the edits moved them.
    std::vector<std::pair<qsizetype, qsizetype>> kept;
    for (qsizetype line = 0; line < head; ++line)
        kept.emplace_back(line, line);
    for (const auto& pair : unchangedLines(lines_, head, before - tail, shown, head, now - tail))
        kept.push_back(pair);
    for (qsizetype line = tail; line > 0; --line)
        kept.emplace_back(before - line, now - line);
    kept.emplace_back(before, now);

    const QString added = mostUsedEnd();
    // The end that followed the line once at that position; null for a line with none.
    const auto endOf = [this](qsizetype line) { return line < ends_.size() ? ends_[line] : QString(); };
    QString text;
    qsizetype wasBefore = -1;
    qsizetype wasNow = -1;
    for (const auto& [keptBefore, keptNow] : kept) {
        // Between two kept lines, the edited lines keep the ends of the lines they replace, counted from
        // the end, and the lines added take the file's most used end.
        for (qsizetype line = wasNow + 1; line < keptNow; ++line) {
            text += shown[line];
            if (line == now - 1)
                break;
            const qsizetype fromEnd = keptNow - 1 - line;
            const QString end =
                fromEnd < keptBefore - wasBefore - 1 ? endOf(keptBefore - 1 - fromEnd) : QString();
            // Every line but the last needs an end: one that once ended the text gets the file's style.
            text += end.isEmpty() ? added : end;
        }
        if (keptNow < now) {
            text += shown[keptNow];
            if (keptNow < now - 1) {
                const QString end = endOf(keptBefore);
                text += end.isEmpty() ? added : end;
            }
        }
        wasBefore = keptBefore;
        wasNow = keptNow;
    }
    return text;
}
