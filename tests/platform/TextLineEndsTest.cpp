// The line model under the exact editors: lines matched by their text when an edit is read by comparing
// lines, and what its undo history holds for an edit on a long line.
#include "platform/text/TextLineEnds.h"
#include "support/RandomTextEdits.h"

#include <QList>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace text_line_ends {

using namespace Qt::Literals::StringLiterals;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

QStringList textsOf(const TextLineEnds& lines) {
    QStringList texts;
    for (qsizetype line = 0; line < lines.size(); ++line)
        texts.append(lines.at(line).text);
    return texts;
}

// The lines joined as they stand, each with its own end.
QString sent(const TextLineEnds& lines) {
    return lines.joined(textsOf(lines));
}

TEST(TextLineEndsTest, linesComparedByTextKeepTheEndsOfThoseLeftAlone) {
    struct Case {
        const char* what;
        QString received;
        qsizetype first;
        qsizetype count;
        QStringList now;
        QString expected;
    };
    const Case cases[] = {
        {"a text met twice keeps one id: a new text after it does not take its end",
         u"a\r\nb\na\rc\r\nz"_s,
         0,
         4,
         {u"c"_s, u"q"_s},
         u"c\r\nq\r\nz"_s},
        {"the same, the repeated text kept as well",
         u"a\nb\ra\r\nc\rz"_s,
         0,
         4,
         {u"a"_s, u"c"_s, u"q"_s},
         u"a\nc\rq\rz"_s},
        {"lines kept between lines changed keep their ends",
         u"k\r\nm\rn\nm\r\np\nz"_s,
         0,
         5,
         {u"x"_s, u"m"_s, u"n"_s, u"y"_s, u"p"_s},
         u"x\r\nm\rn\ny\r\np\nz"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLineEnds lines(c.received);
        lines.replace(c.first, c.count, c.now, 1);
        EXPECT_EQ(spelt(sent(lines)), spelt(c.expected));
    }
}

// A plain reading of how lines compared by their text take their ends: the lines alike at both sides of
// what changed are kept (below first), then the most lines kept in order, by text, the first of equal
// choices taken; between two kept lines the last new line takes the last old line's end and the others
// are new. With fewer than two lines on a side nothing is matched: all of it is one change.
// Only for new lines that share no character with the old ones, so that no text moved between them.
QList<TextLineEnds::Line> referenceReplace(QList<TextLineEnds::Line> lines, qsizetype first, qsizetype count,
                                           const QStringList& texts) {
    qsizetype keptBelow = 0;
    while (keptBelow < count && keptBelow < texts.size() &&
           lines[first + count - 1 - keptBelow].text == texts[texts.size() - 1 - keptBelow])
        ++keptBelow;
    qsizetype keptAbove = 0;
    while (keptAbove < count - keptBelow && keptAbove < texts.size() - keptBelow &&
           lines[first + keptAbove].text == texts[keptAbove])
        ++keptAbove;
    const QList<TextLineEnds::Line> was = lines.mid(first + keptAbove, count - keptAbove - keptBelow);
    const QStringList now = texts.mid(keptAbove, texts.size() - keptAbove - keptBelow);
    QList<TextLineEnds::Line> made;
    for (const QString& text : now)
        made.append({text, QString()});
    const auto gap = [&](qsizetype wasFrom, qsizetype wasTo, qsizetype nowFrom, qsizetype nowTo) {
        if (wasTo > wasFrom && nowTo > nowFrom)
            made[nowTo - 1].end = was[wasTo - 1].end;
    };
    const qsizetype rows = was.size();
    const qsizetype columns = now.size();
    if (rows < 2 || columns < 2) {
        gap(0, rows, 0, columns);
    } else {
        std::vector<std::vector<int>> kept(size_t(rows + 1), std::vector<int>(size_t(columns + 1), 0));
        for (qsizetype i = rows - 1; i >= 0; --i)
            for (qsizetype j = columns - 1; j >= 0; --j)
                kept[size_t(i)][size_t(j)] = was[i].text == now[j] ? kept[size_t(i + 1)][size_t(j + 1)] + 1
                                                                   : std::max(kept[size_t(i + 1)][size_t(j)],
                                                                              kept[size_t(i)][size_t(j + 1)]);
        qsizetype i = 0, j = 0, wasFrom = 0, nowFrom = 0;
        while (i < rows && j < columns) {
            if (was[i].text == now[j]) {
                gap(wasFrom, i, nowFrom, j);
                made[j].end = was[i].end;
                wasFrom = ++i;
                nowFrom = ++j;
            } else if (kept[size_t(i + 1)][size_t(j)] >= kept[size_t(i)][size_t(j + 1)]) {
                ++i;
            } else {
                ++j;
            }
        }
        gap(wasFrom, rows, nowFrom, columns);
    }
    lines.remove(first + keptAbove, was.size());
    for (qsizetype line = 0; line < made.size(); ++line)
        lines.insert(first + keptAbove + line, made[line]);
    lines.last().end = QString();
    return lines;
}

// Texts made of few short lines of a, b and c, many alike, edited by keeping some lines in order, taking
// others out and putting in new lines of x and y.
TEST(TextLineEndsTest, linesComparedByTextAtRandomMatchAPlainReading) {
    std::mt19937 random(51);
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s};
    const QStringList oldTexts{QString(), u"a"_s, u"b"_s, u"c"_s, u"ab"_s};
    const QStringList newTexts{u"x"_s, u"y"_s, u"xy"_s};
    for (int round = 0; round < 3000; ++round) {
        QString received;
        const int lineCount = 2 + int(random() % 9);
        for (int line = 0; line < lineCount; ++line) {
            received += oldTexts[random() % oldTexts.size()];
            if (line + 1 < lineCount)
                received += ends[random() % ends.size()];
        }
        TextLineEnds lines(received);
        QList<TextLineEnds::Line> before;
        for (qsizetype line = 0; line < lines.size(); ++line)
            before.append(lines.at(line));
        const qsizetype first = qsizetype(random() % before.size());
        const qsizetype count = qsizetype(random() % (before.size() - first + 1));
        QStringList now;
        for (qsizetype line = first; line < first + count; ++line) {
            if (random() % 3 == 0)
                now.append(newTexts[random() % newTexts.size()]);
            if (random() % 4 != 0)
                now.append(before[line].text);
        }
        if (random() % 2 == 0)
            now.append(newTexts[random() % newTexts.size()]);
        // A line that reads the same everywhere is no edit: the line model is not asked then.
        if (now == textsOf(lines).mid(first, count))
            continue;
        const QList<TextLineEnds::Line> expected = referenceReplace(before, first, count, now);
        lines.replace(first, count, now, 1);
        QString made;
        QString wanted;
        for (qsizetype line = 0; line < std::max(lines.size(), expected.size()); ++line) {
            if (line < lines.size())
                made += lines.at(line).text + u"|"_s + lines.at(line).end + u"|"_s;
            if (line < expected.size())
                wanted += expected[line].text + u"|"_s + expected[line].end + u"|"_s;
        }
        ASSERT_EQ(spelt(made), spelt(wanted))
            << "round " << round << ": \"" << spelt(received) << "\" lines " << first << "+" << count
            << " now \"" << spelt(now.join(u'/')) << "\"";
    }
}

// An edit costs what it changed: 300 keys typed, taken back and typed over on a line of 200,000 characters
// keep a few characters each for Undo and Redo, not the line; Undo and Redo give back every text.
TEST(TextLineEndsTest, editsOnALongLineKeepWhatTheyChangedNotTheLine) {
    constexpr qsizetype kLong = 200'000;
    constexpr int kKeys = 300;
    // What each key is allowed to keep, its line ends and the string's own rounding included.
    constexpr qsizetype kPerKey = 32;
    QString line;
    line.reserve(kLong);
    for (qsizetype i = 0; line.size() < kLong; ++i)
        line += u"var v%1=f(%1);"_s.arg(i);
    const QString received = u"// minified\r\n"_s + line + u"\r\nend\n"_s;
    struct Case {
        const char* what;
        // Where the key goes on the long line, and what it does there: type, Backspace, or a Return.
        qsizetype column;
        enum { Type, Backspace, Return } key;
    };
    const Case cases[] = {
        {"typed in the middle", kLong / 2, Case::Type},
        {"typed at the start", 0, Case::Type},
        {"typed at the end", -1, Case::Type},
        {"Backspace in the middle", kLong / 2, Case::Backspace},
        {"Return in the middle, then typed on the line it made", kLong / 2, Case::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLineEnds lines(received);
        std::vector<QString> texts{sent(lines)};
        qsizetype row = 1;
        qsizetype column = c.column < 0 ? lines.at(row).text.size() : c.column;
        for (int key = 1; key <= kKeys; ++key) {
            if (c.key == Case::Backspace) {
                lines.replaceRange(row, column - 1, row, column, {QString()}, key);
                --column;
            } else if (c.key == Case::Return && key == 1) {
                lines.replaceRange(row, column, row, column, {QString(), QString()}, key);
                ++row;
                column = 0;
            } else {
                lines.replaceRange(row, column, row, column, {u"x"_s}, key);
                ++column;
            }
            texts.push_back(sent(lines));
        }
        EXPECT_LT(lines.historyCharacters(), kKeys * kPerKey);
        // Every step back and forth reads as it did.
        for (int step = kKeys - 1; step >= 0; step -= 7) {
            lines.restore(step);
            ASSERT_EQ(sent(lines), texts[size_t(step)]) << "undone to step " << step;
        }
        lines.restore(0);
        EXPECT_EQ(sent(lines), received);
        lines.restore(kKeys);
        EXPECT_EQ(sent(lines), texts.back());
    }
}

// Lines pasted into a long line, then a selection across two long lines typed over: what is kept is what
// was pasted and taken out, not the long lines; Undo and Redo put each line back together with its end.
TEST(TextLineEndsTest, linesPastedAndTakenOutOfLongLinesKeepOnlyThat) {
    const QString q(100'000, u'q');
    const QString received = u"a\r\n"_s + q + u"\nb\r\n"_s + q + u"\rc"_s;
    TextLineEnds lines(received);
    lines.replaceRange(1, 50'000, 1, 50'000, {u"P1"_s, u"P2"_s, u"P3"_s}, 1);
    const QString pasted = sent(lines);
    EXPECT_EQ(spelt(pasted), spelt(u"a\r\n"_s + q.left(50'000) + u"P1\r\nP2\r\nP3"_s + q.left(50'000) +
                                   u"\nb\r\n"_s + q + u"\rc"_s));
    // Ten characters either side of two line ends and the line between them.
    lines.replaceRange(3, 2 + 49'990, 5, 10, {u"Z"_s}, 2);
    const QString typed = sent(lines);
    EXPECT_EQ(spelt(typed), spelt(u"a\r\n"_s + q.left(50'000) + u"P1\r\nP2\r\nP3"_s + q.left(49'990) +
                                  u"Z"_s + q.left(99'990) + u"\rc"_s));
    EXPECT_LT(lines.historyCharacters(), 200);
    for (int step : {1, 0, 2, 0, 1, 2}) {
        lines.restore(step);
        EXPECT_EQ(sent(lines), (QStringList{received, pasted, typed}[step])) << "at step " << step;
    }
}

} // namespace text_line_ends
