#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

// Trims a stretch cut from a longer text to whole characters: the low half of a pair whose high half lies
// before the stretch, and the high half of one whose low half lies after it, are left out. from and to are
// the stretch's bounds in the longer text, of length units, and move past what is left out.
inline void keepWholeCharacters(QString& stretch, int& from, int& to, int length) {
    if (from > 0 && !stretch.isEmpty() && stretch.front().isLowSurrogate()) {
        stretch.remove(0, 1);
        ++from;
    }
    if (to < length && !stretch.isEmpty() && stretch.back().isHighSurrogate()) {
        stretch.chop(1);
        --to;
    }
}

// Where the character that `offset` falls inside of starts in `text` (or ends, `ahead`), the offset first
// held within the text. A place between two characters is its own.
inline int wholeCharacterEdge(const QString& text, int offset, bool ahead) {
    const int bounded = std::clamp(offset, 0, int(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(bounded);
    if (finder.isAtBoundary())
        return bounded;
    const qsizetype edge = ahead ? finder.toNextBoundary() : finder.toPreviousBoundary();
    return edge < 0 ? bounded : int(edge);
}

// Where the character that `position` falls inside of starts in `document` (or ends, `ahead`): a place
// between the halves of a surrogate pair, before a combining mark or inside a joined sequence is inside a
// character, as the caret never is. A place between two characters is its own. Only the text near the
// place is read; a character longer than that is at least never cut between the halves of a pair.
inline int wholeCharacterEdge(const QTextDocument* document, int position, bool ahead) {
    const QTextBlock block = document->findBlock(position);
    const int local = position - block.position();
    const int length = block.length() - 1;
    if (!block.isValid() || local <= 0 || local >= length)
        return position;
    constexpr int Reach = 64;
    const int from = std::max(0, local - Reach);
    const int to = std::min(length, local + Reach);
    QTextCursor stretch(block);
    stretch.setPosition(block.position() + from);
    stretch.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    const QString near = stretch.selectedText();
    const int edge = wholeCharacterEdge(near, local - from, ahead);
    if (edge == local - from)
        return position;
    if (edge > 0 && edge < near.size())
        return block.position() + from + edge;
    const bool insidePair = document->characterAt(position - 1).isHighSurrogate() &&
                            document->characterAt(position).isLowSurrogate();
    return insidePair ? position + (ahead ? 1 : -1) : position;
}

// `text` without a half of a surrogate pair that has not its other half beside it.
inline QString withoutLoneHalves(QString text) {
    const auto lone = [&text](qsizetype at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate())
            return at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate();
        return c.isLowSurrogate() && (at == 0 || !text.at(at - 1).isHighSurrogate());
    };
    qsizetype kept = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (lone(at))
            continue;
        if (kept != at)
            text[kept] = text.at(at);
        ++kept;
    }
    text.truncate(kept);
    return text;
}
