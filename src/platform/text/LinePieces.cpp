#include "platform/text/LinePieces.h"

#include <QChar>
#include <algorithm>

namespace {

constexpr qsizetype kShortestLongest = 64;

char32_t codePointAt(QStringView line, qsizetype at) {
    const QChar c = line.at(at);
    if (c.isHighSurrogate() && at + 1 < line.size() && line.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, line.at(at + 1));
    return c.unicode();
}

char32_t codePointBefore(QStringView line, qsizetype at) {
    const QChar c = line.at(at - 1);
    if (c.isLowSurrogate() && at >= 2 && line.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(line.at(at - 2), c);
    return c.unicode();
}

// What holds on to the character before it: marks, joiners, variation selectors, emoji modifiers and
// tags.
bool clings(char32_t c) {
    if (QChar::isMark(c))
        return true;
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F))
        return true;
    return false;
}

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool breaksWell(char32_t c) {
    return QChar::isSpace(c) || QChar::isPunct(c) || QChar::isSymbol(c);
}

} // namespace

bool LinePieces::cutsWhole(QStringView line, qsizetype at) {
    if (at <= 0 || at >= line.size())
        return false;
    if (line.at(at).isLowSurrogate() && line.at(at - 1).isHighSurrogate())
        return false;
    const char32_t before = codePointBefore(line, at);
    const char32_t after = codePointAt(line, at);
    // A joiner binds what follows it too; a flag is two regional indicators, kept together at any cut
    // between two of them.
    if (clings(after) || before == 0x200D)
        return false;
    if (isRegionalIndicator(before) && isRegionalIndicator(after))
        return false;
    // A carriage return and the line feed after it are one line end.
    return !(before == u'\r' && after == u'\n');
}

QStringList LinePieces::pieces(const QString& line, qsizetype longest) {
    const QList<qsizetype> at = cuts(line, longest);
    if (at.isEmpty())
        return {line};
    QStringList made;
    qsizetype start = 0;
    for (const qsizetype cut : at) {
        made.append(line.sliced(start, cut - start));
        start = cut;
    }
    made.append(line.sliced(start));
    return made;
}

QList<qsizetype> LinePieces::cuts(QStringView line, qsizetype longest) {
    longest = std::max(longest, kShortestLongest);
    QList<qsizetype> made;
    qsizetype start = 0;
    while (line.size() - start > longest) {
        const qsizetype last = start + longest;
        const qsizetype fair = last - longest / 8;
        qsizetype at = -1;
        // After a tab first: the next piece then starts on a stop of its row, its tabs measured from its
        // start as from the row's.
        for (qsizetype candidate = last; candidate > fair; --candidate)
            if (line.at(candidate - 1) == u'\t' && cutsWhole(line, candidate)) {
                at = candidate;
                break;
            }
        for (qsizetype candidate = last; at < 0 && candidate > fair; --candidate)
            if (breaksWell(codePointBefore(line, candidate)) && cutsWhole(line, candidate))
                at = candidate;
        // No good place: the last whole character that fits. A run of clinging characters longer than
        // the piece (a pathological text) is cut where it fits, whole characters still.
        for (qsizetype candidate = last; at < 0 && candidate > start; --candidate)
            if (cutsWhole(line, candidate))
                at = candidate;
        for (qsizetype candidate = last; at < 0 && candidate > start; --candidate)
            if (!(line.at(candidate).isLowSurrogate() && line.at(candidate - 1).isHighSurrogate()))
                at = candidate;
        made.append(at);
        start = at;
    }
    return made;
}
