/*
 * Finds the character, word or sentence at an offset by walking a boundary finder out to the item
 * edges on either side, and leaves other boundary types and the search before an offset to Qt's
 * base class, whose answer for nothing found is evened out to -1 at both ends.
 */
#include "platform/text/AccessibleTextStretch.h"

#include <QTextBoundaryFinder>

QString TextStretch::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                  int* endOffset) const {
    if (boundaryType != QAccessible::CharBoundary && boundaryType != QAccessible::WordBoundary &&
        boundaryType != QAccessible::SentenceBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    *startOffset = *endOffset = -1;
    // An offset of -1 means the text's end, so it falls under the next check and finds nothing.
    if (offset == -1)
        offset = int(text_.size());
    if (text_.isEmpty() || offset < 0 || offset >= text_.size())
        return QString();
    const QTextBoundaryFinder::BoundaryType type =
        boundaryType == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
        : boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                    : QTextBoundaryFinder::Sentence;
    const auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    QTextBoundaryFinder boundary(type, text_);
    // In "ab cd", offset 4 steps back to 3 and on to 5, giving "cd"; offset 2 is already an edge
    // and gives the space, 2 to 3.
    boundary.setPosition(offset);
    // The start of the text starts an item, also where no word or sentence starts (a space, a mark).
    while (boundary.position() > 0 && !(boundary.boundaryReasons() & itemEdge))
        boundary.toPreviousBoundary();
    *startOffset = boundary.position();
    int end = -1;
    // Steps before testing, since the start is itself an edge and would otherwise end the item
    // empty.
    do {
        end = boundary.toNextBoundary();
    } while (end >= 0 && !(boundary.boundaryReasons() & itemEdge));
    *endOffset = end < 0 ? int(text_.size()) : end;
    return text_.mid(*startOffset, *endOffset - *startOffset);
}

QString TextStretch::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
    const QString found =
        QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    if (*startOffset >= 0)
        return found;
    *startOffset = *endOffset = -1;
    return QString();
}
