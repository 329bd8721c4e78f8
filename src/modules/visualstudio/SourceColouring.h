#pragma once

#include "modules/visualstudio/SyntaxHighlight.h"

#include <QColor>
#include <QList>
#include <QString>

// How a source page is coloured, apart from any widget: where keywords and comments lie in the whole
// text, and where a line lies.
namespace SourceColouring {

enum class Colour : quint8 { Keyword, Comment };

// A stretch of text in one colour; positions are ints, as the text layout's are, which keeps a long
// list small.
struct Span {
    int start;
    int length;
    Colour colour;
    bool operator==(const Span&) const = default;
};

// Keywords are blue, comments office green.
QColor colourOf(Colour colour);

// The keywords as one whole-word, case-sensitive alternation; they go in as given, so a keyword with
// pattern characters changes the pattern.
QString keywordPattern(const QStringList& keywords);
// The comment expression with its two-character escapes \r and \n made real line ends.
QString commentPattern(const QString& comments);

// The coloured stretches of the whole text, in order and never overlapping: keywords, then comments over
// them, so a keyword inside a comment is green. A pattern that does not compile colours nothing. The
// syntax keeps the comment expression with its escapes made line ends.
QList<Span> colourSpans(const QString& text, SyntaxHighlight& syntax);

} // namespace SourceColouring
