#include "modules/visualstudio/SourceColouring.h"

#include <QRegularExpression>
#include <vector>

namespace SourceColouring {

namespace {

// Per character: 0 uncoloured, else the colour's number plus one.
using Paint = std::vector<quint8>;

void paintMatches(const QString& text, const QString& pattern, Colour colour, Paint& paint) {
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return;
    const auto mark = quint8(int(colour) + 1);
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype end = match.capturedEnd();
        for (qsizetype at = match.capturedStart(); at < end; ++at)
            paint[size_t(at)] = mark;
    }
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
    Paint paint(size_t(text.size()), 0);
    if (!syntax.keywords.isEmpty())
        paintMatches(text, keywordPattern(syntax.keywords), Colour::Keyword, paint);
    if (!syntax.comments.isEmpty()) {
        syntax.comments = commentPattern(syntax.comments);
        paintMatches(text, syntax.comments, Colour::Comment, paint);
    }
    QList<Span> spans;
    for (qsizetype at = 0; at < text.size();) {
        const quint8 mark = paint[size_t(at)];
        qsizetype end = at + 1;
        while (end < text.size() && paint[size_t(end)] == mark)
            ++end;
        if (mark != 0)
            spans.append({at, end - at, Colour(mark - 1)});
        at = end;
    }
    return spans;
}

LineRange lineRange(const QString& text, quint64 line) {
    qsizetype start = 0;
    for (quint64 index = 0;; ++index) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (index == line)
            return {start, (end < 0 ? text.size() : end) - start};
        if (end < 0)
            return {text.size(), 0};
        start = end + 1;
    }
}

} // namespace SourceColouring
