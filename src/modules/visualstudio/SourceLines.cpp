#include "modules/visualstudio/SourceLines.h"

#include <algorithm>
#include <array>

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

QString SourceLines::joined(const QStringList& shown) const {
    const qsizetype before = lines_.size();
    const qsizetype now = shown.size();
    qsizetype head = 0;
    while (head < before && head < now && lines_[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < std::min(before, now) - head && lines_[before - 1 - tail] == shown[now - 1 - tail])
        ++tail;

    const QString added = mostUsedEnd();
    // The end that followed the line once at that position; null for a line with none.
    const auto endOf = [this](qsizetype line) { return line < ends_.size() ? ends_[line] : QString(); };
    QString text;
    for (qsizetype line = 0; line < now; ++line) {
        text += shown[line];
        if (line == now - 1)
            break;
        QString end;
        if (line < head)
            end = endOf(line);
        else if (const qsizetype fromEnd = now - 1 - line; fromEnd < before - head)
            end = endOf(before - 1 - fromEnd);
        // Every line but the last needs an end: one that once ended the text gets the file's style.
        text += end.isEmpty() ? added : end;
    }
    return text;
}
