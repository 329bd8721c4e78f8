#include "modules/visualstudio/SourceLines.h"

#include <algorithm>
#include <array>

SourceLines::SourceLines(const QString& text) {
    lines_.clear();
    const std::array<QString, 3> styles{QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    std::array<qsizetype, 3> counts{};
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
        const QString end = text.mid(at, endLength);
        for (size_t i = 0; i < styles.size(); ++i)
            if (end == styles[i])
                ++counts[i];
        lines_.append(Line{at - start, end});
        at += endLength - 1;
        start = at + 1;
    }
    lines_.append(Line{text.size() - start, QString()});
    // A tie goes to the first style listed.
    mostUsed_ = styles[size_t(std::max_element(counts.cbegin(), counts.cend()) - counts.cbegin())];
}

void SourceLines::replace(qsizetype line, qsizetype column, qsizetype removed,
                          const QList<qsizetype>& lengths, int step) {
    if (lengths.isEmpty())
        return;
    const qsizetype first = std::clamp<qsizetype>(line, 0, lines_.size() - 1);
    // The last line the edit reached, and where in it the edit stopped.
    qsizetype last = first;
    qsizetype reach = column + removed;
    while (reach > lines_[last].length && last + 1 < lines_.size()) {
        reach -= lines_[last].length + 1;
        ++last;
    }
    const qsizetype lastColumn = std::min(reach, lines_[last].length);

    QList<Line> made(lengths.size());
    for (qsizetype i = 0; i < lengths.size(); ++i)
        made[i].length = lengths[i];
    // Whole beside the edit: the first line when the edit began at its end and left it as it was (Return
    // at a line's end), the last when the edit stopped at its start and left it as it was.
    const bool firstWhole = column == lines_[first].length && lengths.first() == lines_[first].length;
    const bool lastWhole = lastColumn == 0 && lengths.last() == lines_[last].length;
    const qsizetype was = last - first + 1;
    const bool sameShape =
        made.size() == was && std::equal(made.cbegin(), made.cend(), lines_.cbegin() + first,
                                         [](const Line& a, const Line& b) { return a.length == b.length; });
    if (sameShape && was > 2) {
        // As many lines of the same lengths: the document reports a line break typed over itself with
        // the lines after it, which are left as they were.
        for (qsizetype i = 0; i < was; ++i)
            made[i].end = lines_[first + i].end;
    } else if (first == last)
        (made.size() == 1 || firstWhole ? made.first() : made.last()).end = lines_[first].end;
    else if (made.size() == 1)
        made.first().end = firstWhole && !lastWhole ? lines_[first].end : lines_[last].end;
    else {
        made.first().end = lines_[first].end;
        made.last().end = lines_[last].end;
    }

    history_.resize(done_);
    history_.append(Change{step, first, lines_.mid(first, was), made});
    done_ = history_.size();
    swap(first, was, made);
}

void SourceLines::restore(int step) {
    while (done_ > 0 && history_[done_ - 1].step > step) {
        const Change& change = history_[--done_];
        swap(change.at, change.after.size(), change.before);
    }
    while (done_ < history_.size() && history_[done_].step <= step) {
        const Change& change = history_[done_++];
        swap(change.at, change.before.size(), change.after);
    }
}

void SourceLines::swap(qsizetype at, qsizetype count, const QList<Line>& with) {
    if (with.size() > count)
        lines_.insert(at + count, with.size() - count, Line{});
    else if (with.size() < count)
        lines_.remove(at + with.size(), count - with.size());
    std::copy(with.cbegin(), with.cend(), lines_.begin() + at);
}

QString SourceLines::joined(const QStringList& shown) const {
    qsizetype size = 0;
    for (const QString& line : shown)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    QString before;
    for (qsizetype line = 0; line < shown.size(); ++line) {
        text += shown[line];
        if (line == shown.size() - 1)
            break;
        QString end = line < lines_.size() && !lines_[line].end.isNull() ? lines_[line].end : mostUsed_;
        // A line feed right after a lone carriage return would read back as one line end with it and
        // lose this empty line: it goes as a carriage return and line feed.
        if (end == QLatin1String("\n") && shown[line].isEmpty() && before == QLatin1String("\r"))
            end = QStringLiteral("\r\n");
        text += end;
        before = end;
    }
    return text;
}
