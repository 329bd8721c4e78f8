#include "platform/text/TextLineEnds.h"

#include "platform/text/LinePieces.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using Line = TextLineEnds::Line;

// Stands for a line's end while lines are compared as one run of characters: no line holds it.
constexpr QChar kLineBreak = QChar::ParagraphSeparator;
// How far past what differs a moved piece of text may reach: text moved next to the same characters
// reads as differing from a little later (or earlier) than where it went.
constexpr qsizetype kMoveReach = 16;
// Lines compared line by line for the fewest lines changed; more than this many pairs are one change.
constexpr qsizetype kMostPairs = 1'000'000;

struct Run {
    QString text;
    // Where each line's end stands in the text, line by line.
    QList<qsizetype> breaks;
};

template <typename Texts, typename TextOf> Run runOf(const Texts& lines, TextOf textOf) {
    Run run;
    qsizetype size = 0;
    for (const auto& line : lines)
        size += textOf(line).size() + 1;
    run.text.reserve(size);
    for (const auto& line : lines) {
        run.text += textOf(line);
        run.breaks.append(run.text.size());
        run.text += kLineBreak;
    }
    return run;
}

// The line whose end stands at `position` in the run, or -1 for another character.
qsizetype lineEndingAt(const Run& run, qsizetype position) {
    const auto at = std::lower_bound(run.breaks.cbegin(), run.breaks.cend(), position);
    return at != run.breaks.cend() && *at == position ? at - run.breaks.cbegin() : -1;
}

// Text moved within the lines (dragged and dropped): the runs are the same characters with one piece
// taken from one place to another. Each end goes where its character went. With a `reported` stretch the
// piece and the place it went are all of it, as the document reports a drop on its own; otherwise they
// are looked for around what differs.
struct Stretch {
    qsizetype start = 0;
    qsizetype length = -1;
};
bool takeMovedEnds(const QList<Line>& was, const Run& before, const Run& now, QList<Line>& made,
                   Stretch reported = {}) {
    const qsizetype size = before.text.size();
    if (now.text.size() != size || size < 2)
        return false;
    const QString& from = before.text;
    const QString& to = now.text;
    qsizetype same = 0;
    while (same < size && from.at(same) == to.at(same))
        ++same;
    if (same == size)
        return false;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < size - same && from.at(size - 1 - sameAtEnd) == to.at(size - 1 - sameAtEnd))
        ++sameAtEnd;
    const auto tryPiece = [&](qsizetype start, qsizetype length) {
        const QStringView piece = QStringView(from).mid(start, length);
        const QStringView moved = QStringView(to).mid(start, length);
        // The piece turned round at some point reads as it now does.
        const QString twice = piece.toString() + piece.toString();
        const qsizetype turn = twice.indexOf(moved, 1);
        if (turn <= 0 || turn >= length)
            return false;
        for (qsizetype line = 0; line < now.breaks.size(); ++line) {
            qsizetype at = now.breaks[line];
            if (at >= start && at < start + length)
                at = start + (at - start + turn) % length;
            const qsizetype source = lineEndingAt(before, at);
            made[line].end = source >= 0 ? was[source].end : QString();
        }
        return true;
    };
    if (reported.length >= 0)
        return reported.start >= 0 && reported.start + reported.length <= size &&
               tryPiece(reported.start, reported.length);
    for (qsizetype reach = 0; reach <= 2 * kMoveReach; ++reach) {
        for (qsizetype left = std::min({reach, same, kMoveReach}); left >= 0; --left) {
            const qsizetype right = reach - left;
            if (right > sameAtEnd || right > kMoveReach)
                continue;
            const qsizetype start = same - left;
            if (tryPiece(start, size - sameAtEnd + right - start))
                return true;
        }
    }
    return false;
}

// Lines changed in place: the ends before and after what differs stay with their characters; the ends
// between are new.
void takeEndsAround(const QList<Line>& was, const QStringList& now, QList<Line>& made, qsizetype madeAt) {
    if (was.isEmpty() || now.isEmpty())
        return;
    const Run before = runOf(was, [](const Line& line) -> const QString& { return line.text; });
    const Run after = runOf(now, [](const QString& text) -> const QString& { return text; });
    const qsizetype shortest = std::min(before.text.size(), after.text.size());
    qsizetype same = 0;
    while (same < shortest && before.text.at(same) == after.text.at(same))
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < shortest - same && before.text.at(before.text.size() - 1 - sameAtEnd) ==
                                              after.text.at(after.text.size() - 1 - sameAtEnd))
        ++sameAtEnd;
    const qsizetype grown = after.text.size() - before.text.size();
    for (qsizetype line = 0; line < now.size(); ++line) {
        const qsizetype at = after.breaks[line];
        qsizetype source = -1;
        if (at < same)
            source = lineEndingAt(before, at);
        else if (at >= after.text.size() - sameAtEnd)
            source = lineEndingAt(before, at - grown);
        if (source >= 0)
            made[madeAt + line].end = was[source].end;
    }
}

// The lines left as they were are matched by the fewest lines added and removed; the runs between are
// changed in place.
void takeEndsByLines(const QList<Line>& was, const QStringList& now, QList<Line>& made) {
    const qsizetype rows = was.size();
    const qsizetype columns = now.size();
    if (rows * columns > kMostPairs || rows < 2 || columns < 2) {
        takeEndsAround(was, now, made, 0);
        return;
    }
    QHash<QString, int> ids;
    std::vector<int> wasIds(static_cast<size_t>(rows));
    std::vector<int> nowIds(static_cast<size_t>(columns));
    // A text met again keeps the id it was given first: a new id would leave the old one to a later text.
    for (qsizetype i = 0; i < rows; ++i) {
        auto id = ids.constFind(was[i].text);
        if (id == ids.constEnd())
            id = ids.insert(was[i].text, int(ids.size()));
        wasIds[size_t(i)] = id.value();
    }
    for (qsizetype j = 0; j < columns; ++j)
        nowIds[size_t(j)] = ids.contains(now[j]) ? ids.value(now[j]) : -1;
    // kept[i][j]: how many lines of was[i..] and now[j..] can be kept.
    const size_t width = size_t(columns + 1);
    std::vector<int> kept(size_t(rows + 1) * width, 0);
    for (qsizetype i = rows - 1; i >= 0; --i)
        for (qsizetype j = columns - 1; j >= 0; --j) {
            const size_t cell = size_t(i) * width + size_t(j);
            kept[cell] = wasIds[size_t(i)] == nowIds[size_t(j)]
                             ? kept[cell + width + 1] + 1
                             : std::max(kept[cell + width], kept[cell + 1]);
        }
    qsizetype i = 0, j = 0, runFrom = 0, runTo = 0;
    const auto closeRun = [&] {
        takeEndsAround(was.mid(runFrom, i - runFrom), now.mid(runTo, j - runTo), made, runTo);
    };
    while (i < rows && j < columns) {
        if (wasIds[size_t(i)] == nowIds[size_t(j)]) {
            closeRun();
            made[j].end = was[i].end;
            runFrom = ++i;
            runTo = ++j;
        } else if (kept[(size_t(i) + 1) * width + size_t(j)] >= kept[size_t(i) * width + size_t(j) + 1])
            ++i;
        else
            ++j;
    }
    i = rows;
    j = columns;
    closeRun();
}

} // namespace

TextLineEnds::TextLineEnds(const QString& text, const QString& defaultEnd) {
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
        lines_.append(Line{text.mid(start, at - start), end});
        at += endLength - 1;
        start = at + 1;
    }
    lines_.append(Line{text.mid(start), QString()});
    // A tie goes to the first style listed.
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    mostUsed_ = *most > 0 ? styles[size_t(most - counts.cbegin())] : defaultEnd;
}

bool TextLineEnds::cutLongLines(qsizetype longest) {
    QList<Line> made;
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        const Line& whole = lines_[line];
        // Most lines are short: they are neither cut nor copied until a line before them was.
        const QStringList pieces =
            whole.text.size() > longest ? LinePieces::pieces(whole.text, longest) : QStringList();
        if (pieces.size() < 2) {
            if (!made.isEmpty())
                made.append(whole);
            continue;
        }
        if (made.isEmpty())
            made = lines_.first(line);
        for (qsizetype piece = 0; piece < pieces.size(); ++piece)
            made.append(Line{pieces[piece], piece + 1 < pieces.size() ? seam() : whole.end});
    }
    if (made.isEmpty())
        return false;
    lines_ = std::move(made);
    indexSeams();
    return true;
}

void TextLineEnds::indexSeams() {
    seamLines_.clear();
    for (qsizetype line = 0; line < lines_.size(); ++line)
        if (isSeam(lines_[line].end))
            seamLines_.append(line);
}

qsizetype TextLineEnds::seamsBefore(qsizetype line) const {
    return std::lower_bound(seamLines_.cbegin(), seamLines_.cend(), line) - seamLines_.cbegin();
}

TextLineEnds TextLineEnds::unended(const QStringList& texts, const QString& defaultEnd) {
    TextLineEnds lines;
    lines.mostUsed_ = defaultEnd;
    lines.lines_.clear();
    for (const QString& text : texts)
        lines.lines_.append(Line{text, QString()});
    if (lines.lines_.isEmpty())
        lines.lines_.append(Line{});
    return lines;
}

void TextLineEnds::replace(qsizetype first, qsizetype count, const QStringList& texts, int step,
                           Reach reach) {
    first = std::clamp<qsizetype>(first, 0, lines_.size());
    count = std::clamp<qsizetype>(count, 0, lines_.size() - first);
    const auto madeOf = [](const QStringList& now) {
        QList<Line> made(now.size());
        for (qsizetype line = 0; line < now.size(); ++line)
            made[line].text = now[line];
        return made;
    };
    const auto textOfLine = [](const Line& line) -> const QString& { return line.text; };
    const auto textOf = [](const QString& text) -> const QString& { return text; };
    if (count > 0 && !texts.isEmpty() && reach.column >= 0 && reach.after >= 0) {
        // A drop reported on its own: from where the text was taken to where it went, or the other way.
        const QList<Line> was = lines_.mid(first, count);
        QList<Line> made = madeOf(texts);
        const Run before = runOf(was, textOfLine);
        const Stretch reported{reach.column, before.text.size() - 1 - reach.after - reach.column};
        if (takeMovedEnds(was, before, runOf(texts, textOf), made, reported)) {
            record(step, first, was, made);
            return;
        }
    }
    // Lines that read as they did at either side of the lines given are no edit: a colouring reported
    // with the edit widens what the document says it changed. Which side is looked at first decides
    // between equal lines: the line above when the edit began at its end and made lines (Return at a
    // line's end), else the line below (the first of two equal lines deleted).
    qsizetype keptAbove = 0;
    qsizetype keptBelow = 0;
    const auto keepAbove = [&] {
        while (keptAbove < count - keptBelow && keptAbove < texts.size() - keptBelow &&
               lines_[first + keptAbove].text == texts[keptAbove])
            ++keptAbove;
    };
    const auto keepBelow = [&] {
        while (keptBelow < count - keptAbove && keptBelow < texts.size() - keptAbove &&
               lines_[first + count - 1 - keptBelow].text == texts[texts.size() - 1 - keptBelow])
            ++keptBelow;
    };
    const bool fromFirstLineEnd = count > 0 && reach.column == lines_[first].text.size();
    if (fromFirstLineEnd && texts.size() > 1) {
        keepAbove();
        keepBelow();
    } else {
        keepBelow();
        keepAbove();
    }
    const qsizetype at = first + keptAbove;
    const QList<Line> was = lines_.mid(at, count - keptAbove - keptBelow);
    const QStringList now = texts.mid(keptAbove, texts.size() - keptAbove - keptBelow);
    if (was.isEmpty() && now.isEmpty())
        return;
    QList<Line> made = madeOf(now);
    if (!was.isEmpty() && !now.isEmpty() &&
        !takeMovedEnds(was, runOf(was, textOfLine), runOf(now, textOf), made))
        takeEndsByLines(was, now, made);
    record(step, at, was, made);
}

void TextLineEnds::replaceRange(qsizetype first, qsizetype column, qsizetype last, qsizetype lastColumn,
                                const QStringList& inserted, int step, const QList<qsizetype>& seamsAfter) {
    first = std::clamp<qsizetype>(first, 0, lines_.size() - 1);
    last = std::clamp<qsizetype>(last, first, lines_.size() - 1);
    const Line start = lines_[first];
    const Line stop = lines_[last];
    QList<Line> made;
    for (const QString& text : inserted)
        made.append(Line{text, QString()});
    if (made.isEmpty())
        made.append(Line{});
    made.first().text.prepend(start.text.left(column));
    made.last().text.append(stop.text.mid(lastColumn));
    // A seam the edit reached is gone or stays where it was, after the text put in: it is never a line's
    // own end to keep.
    const bool keepsOwn = !isSeam(start.end);
    if (made.size() == 1) {
        // Lines joined: the one left reads as the first reached or takes the last one's end.
        const bool asFirst = keepsOwn && !isSeam(stop.end) && first != last && made[0].text == start.text &&
                             made[0].text != stop.text;
        made[0].end = asFirst ? start.end : stop.end;
    } else if (keepsOwn && first == last && column == start.text.size() && made.first().text == start.text) {
        // Lines made at a line's end: it keeps its own, the lines after it are new.
        made.first().end = start.end;
    } else {
        made.last().end = stop.end;
        if (keepsOwn && first != last && made.first().text == start.text)
            made.first().end = start.end;
    }
    for (const qsizetype piece : seamsAfter)
        if (piece >= 0 && piece < made.size() - 1)
            made[piece].end = seam();
    record(step, first, lines_.mid(first, last - first + 1), made);
}

bool TextLineEnds::moveRange(qsizetype first, qsizetype count, qsizetype from, qsizetype to, qsizetype at,
                             const QStringList& shown, int step) {
    if (first < 0 || count < 1 || first + count > lines_.size())
        return false;
    // One token for each character and line end, the last line's end closing the run.
    struct Token {
        QChar c;
        bool lineEnd = false;
        QString end;
    };
    QList<Token> tokens;
    for (qsizetype line = first; line < first + count; ++line) {
        for (const QChar c : lines_[line].text)
            tokens.append(Token{c, false, QString()});
        tokens.append(Token{QChar(), true, lines_[line].end});
    }
    const qsizetype runSize = tokens.size() - 1;
    if (from < 0 || to <= from || to > runSize || at < 0 || at > runSize || (at > from && at < to))
        return false;
    QList<Token> moved = tokens.mid(from, to - from);
    tokens.remove(from, to - from);
    // The text dragged goes in as one run: a very long line's seams in it are no characters.
    moved.removeIf([](const Token& token) { return token.lineEnd && TextLineEnds::isSeam(token.end); });
    const qsizetype into = at > from ? at - (to - from) : at;
    for (qsizetype i = 0; i < moved.size(); ++i)
        tokens.insert(into + i, moved[i]);
    QList<Line> made{Line{}};
    for (const Token& token : tokens) {
        if (token.lineEnd) {
            made.last().end = token.end;
            made.append(Line{});
        } else {
            made.last().text += token.c;
        }
    }
    made.removeLast();
    if (made.size() != shown.size())
        return false;
    for (qsizetype line = 0; line < made.size(); ++line)
        if (made[line].text != shown[line])
            return false;
    record(step, first, lines_.mid(first, count), made);
    return true;
}

void TextLineEnds::record(int step, qsizetype at, const QList<Line>& before, const QList<Line>& after) {
    history_.resize(done_);
    Change change{step, at, 0, 0, before, after};
    if (!before.isEmpty() && !after.isEmpty()) {
        const QString& firstWas = before.first().text;
        const QString& firstNow = after.first().text;
        const QString& lastWas = before.last().text;
        const QString& lastNow = after.last().text;
        const qsizetype headRoom = std::min(firstWas.size(), firstNow.size());
        while (change.head < headRoom && firstWas.at(change.head) == firstNow.at(change.head))
            ++change.head;
        // On a side of one line, the head and tail share it and must not overlap.
        qsizetype tailRoom = std::min(lastWas.size(), lastNow.size());
        if (before.size() == 1)
            tailRoom = std::min(tailRoom, firstWas.size() - change.head);
        if (after.size() == 1)
            tailRoom = std::min(tailRoom, firstNow.size() - change.head);
        while (change.tail < tailRoom &&
               lastWas.at(lastWas.size() - 1 - change.tail) == lastNow.at(lastNow.size() - 1 - change.tail))
            ++change.tail;
        // The part kept is a copy of its own: the line it was cut from is not kept alive through it.
        for (QList<Line>* side : {&change.before, &change.after}) {
            Line& first = (*side)[0];
            Line& last = (*side)[side->size() - 1];
            if (side->size() == 1) {
                first.text = QStringView(first.text).sliced(change.head).chopped(change.tail).toString();
            } else {
                first.text = QStringView(first.text).sliced(change.head).toString();
                last.text = QStringView(last.text).chopped(change.tail).toString();
            }
        }
    }
    history_.append(change);
    done_ = history_.size();
    swap(at, before.size(), after);
}

void TextLineEnds::apply(const Change& change, bool undo) {
    const QList<Line>& from = undo ? change.after : change.before;
    QList<Line> to = undo ? change.before : change.after;
    const qsizetype at = std::clamp<qsizetype>(change.at, 0, lines_.size());
    const qsizetype count = std::min(from.size(), lines_.size() - at);
    if (!to.isEmpty() && count > 0) {
        to.first().text.prepend(QStringView(lines_[at].text).left(change.head));
        to.last().text.append(QStringView(lines_[at + count - 1].text).right(change.tail));
    }
    swap(at, count, to);
}

void TextLineEnds::restore(int step) {
    while (done_ > 0 && history_[done_ - 1].step > step)
        apply(history_[--done_], true);
    while (done_ < history_.size() && history_[done_].step <= step)
        apply(history_[done_++], false);
}

qsizetype TextLineEnds::historyCharacters() const {
    qsizetype characters = 0;
    for (const Change& change : history_)
        for (const QList<Line>* side : {&change.before, &change.after})
            for (const Line& line : *side)
                characters += line.text.capacity() + line.end.capacity();
    return characters;
}

void TextLineEnds::swap(qsizetype at, qsizetype count, const QList<Line>& with) {
    // The seams of the lines replaced go, those after them move by the lines gained, and those of the
    // lines put in come.
    const qsizetype from = seamsBefore(at);
    const qsizetype to = seamsBefore(at + count);
    seamLines_.remove(from, to - from);
    const qsizetype gained = with.size() - count;
    for (qsizetype seam = from; gained != 0 && seam < seamLines_.size(); ++seam)
        seamLines_[seam] += gained;
    qsizetype into = from;
    for (qsizetype line = 0; line < with.size(); ++line)
        if (isSeam(with[line].end))
            seamLines_.insert(into++, at + line);
    if (with.size() > count)
        lines_.insert(at + count, with.size() - count, Line{});
    else if (with.size() < count)
        lines_.remove(at + with.size(), count - with.size());
    std::copy(with.cbegin(), with.cend(), lines_.begin() + at);
    // The last line ends the text: an end it took over from a line joined to it was taken out with the
    // text, and a line end typed there later is new.
    if (!lines_.isEmpty()) {
        if (isSeam(lines_.last().end))
            seamLines_.removeLast();
        lines_.last().end = QString();
    }
}

QString TextLineEnds::joined(const QStringList& shown) const {
    qsizetype size = 0;
    for (const QString& line : shown)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (qsizetype line = 0; line < shown.size(); ++line) {
        text += shown[line];
        if (line == shown.size() - 1)
            break;
        QString end = line < lines_.size() && !lines_[line].end.isNull() ? lines_[line].end : mostUsed_;
        // A line feed right after a lone carriage return would read back as one line end with it and
        // lose the empty line between: it goes as a carriage return and line feed. No line holds a
        // carriage return, so one last in the text is a line end.
        if (end == QLatin1String("\n") && text.endsWith(QLatin1Char('\r')))
            end = QStringLiteral("\r\n");
        text += end;
    }
    return text;
}
