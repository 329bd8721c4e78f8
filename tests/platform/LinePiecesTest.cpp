// Where a very long line is cut to be shown as pieces: on whole characters, near the piece's length.
#include "platform/text/LinePieces.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace line_pieces {

using namespace Qt::Literals::StringLiterals;

// Checks where LinePieces::cuts divides a long line, counting in QString's UTF-16 units. One test
// compares its result with cuts worked out by hand for lines built to put a particular character
// or break at the piece's end. The other makes pseudo-random lines and checks rules that hold for
// each result, walking the pieces from one cut to the next and joining them again.
QString repeated(const QString& unit, qsizetype times) {
    return unit.repeated(times);
}

TEST(LinePiecesTest, cutsFallOnWholeCharactersAndNearTheLength) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // Eight units: three surrogate pairs and two joiners. After 96 letters it would end at 104,
    // past a limit of 100, so the expected cut is before it, at 96.
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Two regional indicators make one flag of four units; after 98 letters, a cut at 100 would
    // fall between them.
    const QString flag = QString::fromUcs4(U"\U0001F1EB\U0001F1F7");
    // Each entry in `cuts` is the offset at which a new piece starts, so neither 0 nor the line's
    // length is listed: 250 letters at 100 give {100, 200}.
    struct Case {
        const char* what;
        QString line;
        qsizetype longest;
        QList<qsizetype> cuts;
    };
    const QList<Case> cases{
        {"a line no longer than a piece", repeated(u"a"_s, 100), 100, {}},
        {"letters only, cut where the piece is full", repeated(u"a"_s, 250), 100, {100, 200}},
        {"a surrogate pair across the piece's end",
         repeated(u"a"_s, 99) + smile + repeated(u"a"_s, 50),
         100,
         {99}},
        {"a combining mark after the piece's end",
         repeated(u"a"_s, 100) + u"\u0301"_s + repeated(u"a"_s, 50),
         100,
         {99}},
        {"a variation selector", repeated(u"a"_s, 99) + u"\u2764\uFE0F"_s + repeated(u"a"_s, 50), 100, {99}},
        {"a joined emoji across the piece's end",
         repeated(u"a"_s, 96) + family + repeated(u"a"_s, 50),
         100,
         {96}},
        {"a flag across the piece's end", repeated(u"a"_s, 98) + flag + repeated(u"a"_s, 50), 100, {98}},
        {"a carriage return and line feed",
         repeated(u"a"_s, 99) + u"\r\n"_s + repeated(u"a"_s, 50),
         100,
         {99}},
        {"after a space near the end", repeated(u"a"_s, 92) + u" "_s + repeated(u"a"_s, 60), 100, {93}},
        {"after punctuation near the end", repeated(u"a"_s, 95) + u";"_s + repeated(u"a"_s, 60), 100, {96}},
        {"a space too early is not taken", repeated(u"a"_s, 50) + u" "_s + repeated(u"a"_s, 100), 100, {100}},
        {"after a tab rather than a space after it",
         repeated(u"a"_s, 89) + u"\tab, c"_s + repeated(u"a"_s, 60),
         100,
         {90}},
        {"a tab too early is not taken, a space near the end is",
         repeated(u"a"_s, 50) + u"\t"_s + repeated(u"a"_s, 44) + u" "_s + repeated(u"a"_s, 60),
         100,
         {96}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinePieces::cuts(c.line, c.longest), c.cuts) << c.what;
    }
}

// Random lines of letters, spaces, pairs, marks and joiners: the pieces give back the line, none is
// empty or longer than asked, and each cut leaves every character whole.
TEST(LinePiecesTest, randomLinesCutIntoWholePiecesThatGiveTheLineBack) {
    // Marks, joiners and a single regional indicator are units of their own, so they can land at a
    // line's start, after a space or in runs.
    const QList<QString> units{u"a"_s,
                               u"b"_s,
                               u" "_s,
                               u","_s,
                               QString::fromUcs4(U"\U0001F600"),
                               u"\u0301"_s,
                               u"\u200D"_s,
                               u"\uFE0F"_s,
                               QString::fromUcs4(U"\U0001F1EB"),
                               u"\u00A0"_s};
    // The fixed seed repeats the same lines on every run, so a round named in a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        QString line;
        const int length = std::uniform_int_distribution<int>(0, 3000)(random);
        // May pass `length` by one, as a surrogate pair adds two units.
        while (line.size() < length)
            line += units[std::uniform_int_distribution<qsizetype>(0, units.size() - 1)(random)];
        const qsizetype longest = std::uniform_int_distribution<qsizetype>(64, 400)(random);
        const QList<qsizetype> cuts = LinePieces::cuts(line, longest);
        qsizetype start = 0;
        QString joined;
        // Goes one step past the last cut, to take in the final piece, which ends at the line's
        // end.
        for (qsizetype i = 0; i <= cuts.size(); ++i) {
            const qsizetype end = i < cuts.size() ? cuts[i] : line.size();
            // Strictly greater, so it also proves the cuts ascend, and it stops the test before
            // `sliced` gets a negative length.
            ASSERT_GT(end, start) << "round " << round;
            ASSERT_LE(end - start, longest) << "round " << round;
            if (i < cuts.size()) {
                ASSERT_TRUE(LinePieces::cutsWhole(line, end)) << "round " << round << " cut " << end;
            }
            joined += QStringView(line).sliced(start, end - start);
            start = end;
        }
        ASSERT_EQ(joined, line) << "round " << round;
    }
}

} // namespace line_pieces
