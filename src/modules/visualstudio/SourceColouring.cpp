#include "modules/visualstudio/SourceColouring.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <algorithm>

namespace SourceColouring {

namespace {

// Where the expression matches, in order; nothing when it does not compile.
QList<Span> matchSpans(const QString& text, const QString& pattern, Colour colour) {
    QList<Span> spans;
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return spans;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0)
            spans.append({int(match.capturedStart()), int(match.capturedLength()), colour});
    }
    return spans;
}

// A word character as the expressions' word boundaries see it: ASCII letters, digits and underscore.
bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool isPlainWord(const QString& keyword) {
    return !keyword.isEmpty() && std::all_of(keyword.cbegin(), keyword.cend(), isWordCharacter);
}

// The whole-word alternation of plain words matches exactly the word runs that are keywords: found by
// one scan of the text instead of trying every keyword at every position.
QList<Span> keywordSpans(const QString& text, const QStringList& keywords) {
    if (!std::all_of(keywords.cbegin(), keywords.cend(), isPlainWord))
        return matchSpans(text, keywordPattern(keywords), Colour::Keyword);
    QSet<QStringView> words;
    for (const QString& keyword : keywords)
        words.insert(QStringView(keyword));
    QList<Span> spans;
    // Room for a keyword in every few characters: growing a long list copies it again and again.
    spans.reserve(text.size() / 8);
    const QStringView all(text);
    for (qsizetype at = 0; at < all.size();) {
        if (!isWordCharacter(all[at])) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < all.size() && isWordCharacter(all[end]))
            ++end;
        if (words.contains(all.sliced(at, end - at)))
            spans.append({int(at), int(end - at), Colour::Keyword});
        at = end;
    }
    return spans;
}

// Comments over keywords: the keyword stretches less what the comments cover, both in order, with
// touching stretches of one colour joined.
QList<Span> overlay(const QList<Span>& keywords, const QList<Span>& comments) {
    if (comments.isEmpty())
        return keywords;
    QList<Span> spans;
    spans.reserve(keywords.size() + comments.size());
    const auto add = [&spans](const Span& span) {
        if (!spans.isEmpty() && spans.last().colour == span.colour &&
            spans.last().start + spans.last().length == span.start)
            spans.last().length += span.length;
        else
            spans.append(span);
    };
    qsizetype shown = 0; // comments added so far
    qsizetype first = 0; // the first comment that may still cover a keyword
    const auto addUncovered = [&](int start, int end) {
        while (shown < comments.size() && comments[shown].start < start)
            add(comments[shown++]);
        add({start, end - start, Colour::Keyword});
    };
    for (const Span& keyword : keywords) {
        const int end = keyword.start + keyword.length;
        while (first < comments.size() && comments[first].start + comments[first].length <= keyword.start)
            ++first;
        int from = keyword.start;
        for (qsizetype c = first; c < comments.size() && comments[c].start < end; ++c) {
            if (comments[c].start > from)
                addUncovered(from, comments[c].start);
            from = std::max(from, comments[c].start + comments[c].length);
        }
        if (from < end)
            addUncovered(from, end);
    }
    while (shown < comments.size())
        add(comments[shown++]);
    return spans;
}

} // namespace

QColor colourOf(Colour colour) {
    return colour == Colour::Keyword ? QColor(0, 0, 255) : QColor(0, 128, 0);
}

QString keywordPattern(const QStringList& keywords) {
    return QStringLiteral("\\b(%1)\\b").arg(keywords.join(QLatin1Char('|')));
}

QString commentPattern(const QString& comments) {
    QString pattern = comments;
    pattern.replace(QLatin1String("\\r"), QLatin1String("\r"));
    pattern.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return pattern;
}

QList<Span> colourSpans(const QString& text, SyntaxHighlight& syntax) {
    QList<Span> keywords;
    if (!syntax.keywords.isEmpty())
        keywords = keywordSpans(text, syntax.keywords);
    QList<Span> comments;
    if (!syntax.comments.isEmpty()) {
        syntax.comments = commentPattern(syntax.comments);
        comments = matchSpans(text, syntax.comments, Colour::Comment);
    }
    return overlay(keywords, comments);
}

} // namespace SourceColouring
