/*
 * Tests the PDF generator by rendering templates through a fake report and reading the finished
 * PDF back as text. Markers such as "row 001 col 1" in that text show which rows each page holds.
 * One generator is shared by the reports and takes one at a time, so a test has to let its report
 * end before another can start. Page size and the cutting of long text are checked through static
 * calls, without a report.
 */
#include "ReportFixture.h"
#include "reports/pdf/DoralinSectionDocument.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SizeCase {
    double width;
    qint64 orientation;
    QSizeF size;
};

TEST(ReportPageSize, followsTheCallersWidthUpToTwoThousandPoints) {
    // Above 1000 the width is kept, up to 2000, with a height of 1000 in either orientation. At
    // 1000 or less the width no longer counts and the orientation chooses: 0 gives 800 x 1000 and
    // 1 gives 1000 x 800. So 1000 still falls under the fixed sizes, while 1000.5 is kept with its
    // fraction.
    const SizeCase cases[] = {
        {1500, 0, {1500, 1000}},     {1500, 1, {1500, 1000}}, {2500, 1, {2000, 1000}},
        {2500, 0, {2000, 1000}},     {900, 1, {1000, 800}},   {900, 0, {800, 1000}},
        {1000, 0, {800, 1000}},      {0, 0, {800, 1000}},     {0, 1, {1000, 800}},
        {1000.5, 1, {1000.5, 1000}},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(DoralinGenerator::pageSizeFor(c.width, c.orientation), c.size)
            << c.width << " " << c.orientation;
}

// Row numbers ("row 001") of a page's text, in order.
QList<int> rowsOf(const QString& page) {
    QList<int> rows;
    // Only the marker of column 1 is matched, so a row counts once however many columns it has,
    // and a page that holds just the rest of a long row counts none.
    static const QRegularExpression row(QStringLiteral("row (\\d+) col 1"));
    for (auto match = row.globalMatch(page); match.hasNext();)
        rows.append(match.next().captured(1).toInt());
    return rows;
}

TEST(ReportGenerator, placesEveryRowOnceInOrderWithHeadersAndNumbersOnEachPage) {
    FakeReport report;
    report.rowCount = 250;
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    EXPECT_EQ(pdfPageSize(report.pdf), QStringLiteral("1000 x 800 pts"));

    const QStringList pages = pdfPages(report.pdf);
    ASSERT_GE(pages.size(), 3);
    QList<int> all;
    // The rows of all pages are joined in page order, so the one comparison with 1 to 250 below
    // fails on a lost, repeated or misplaced row alike.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages.at(i);
        const QList<int> rows = rowsOf(page);
        EXPECT_FALSE(rows.isEmpty()) << "page " << i + 1;
        all += rows;
        // The title and date on the first page only; the table head and the number on every page.
        EXPECT_EQ(page.contains(QStringLiteral("Pump stations")), i == 0) << "page " << i + 1;
        EXPECT_EQ(page.contains(QStringLiteral("14 Dec 2026")), i == 0) << "page " << i + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Head 3"))) << "page " << i + 1;
        // The page number is the last text on the page, which is why the end of the trimmed text
        // is compared.
        EXPECT_TRUE(page.trimmed().endsWith(QString::number(i + 1))) << page.right(40).toStdString();
    }
    QList<int> expected;
    for (int row = 1; row <= 250; ++row)
        expected.append(row);
    EXPECT_EQ(all, expected);
    // Pages are as full as the room allows: the first gives some to the title.
    EXPECT_GT(rowsOf(pages.at(0)).size(), 20);
    EXPECT_LT(rowsOf(pages.at(0)).size(), rowsOf(pages.at(1)).size());
    EXPECT_EQ(rowsOf(pages.at(1)).size(), rowsOf(pages.at(2)).size());
}

TEST(ReportGenerator, rowsOfDifferentHeightsStillComeOnceInOrder) {
    FakeReport report;
    report.rowCount = 300;
    // Every seventh row wraps to several lines, so pages hold different counts.
    report.cell = [](quint64 row, int column) {
        // The index starts at 0 but the marker at 1, padded to three digits: index 0 gives "row
        // 001".
        QString text = QStringLiteral("row %1 col %2").arg(row + 1, 3, 10, QLatin1Char('0')).arg(column);
        // The length varies as well: index 0 adds 12 words, index 7 adds (7 % 5 + 1) * 12 = 36 and
        // index 14 adds 60. The extra words go into column 3, so the marker in column 1 stays as
        // it is.
        if (row % 7 == 0 && column == 3)
            text += QStringLiteral(" wrapped").repeated(int(row % 5 + 1) * 12);
        return text;
    };
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    QList<int> all;
    // Keeps each row count once, so its size is the number of different page fills.
    QSet<qsizetype> counts;
    for (const QString& page : pdfPages(report.pdf)) {
        all += rowsOf(page);
        counts.insert(rowsOf(page).size());
    }
    QList<int> expected;
    for (int row = 1; row <= 300; ++row)
        expected.append(row);
    EXPECT_EQ(all, expected);
    EXPECT_GT(counts.size(), 2);
}

TEST(ReportGenerator, aReportThatFitsOnePageIsDoneAfterOneTry) {
    FakeReport report;
    report.rowCount = 5;
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    EXPECT_EQ(pdfPages(report.pdf).size(), 1);
    // One entry means that the generator asked for a number of items once and kept the result.
    EXPECT_EQ(report.itemCountsAsked.size(), 1);
    EXPECT_EQ(rowsOf(pdfPages(report.pdf).first()), (QList<int>{1, 2, 3, 4, 5}));
}

TEST(ReportGenerator, anEmptyReportStillShowsItsTitleAndHead) {
    FakeReport report;
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    const QStringList pages = pdfPages(report.pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Pump stations")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Head 1")));
}

// A row taller than a page goes on over as many pages as it needs, cut between lines, so every character
// of it is in the document once; the rows before and after keep their pages.
TEST(ReportGenerator, aRowTallerThanAPageGoesOnOverTheNextPagesWithNothingLost) {
    FakeReport report;
    report.rowCount = 6;
    // 40,000 characters of numbered words, so each can be found once and in order.
    QString tall;
    int words = 0;
    // Each word takes 7 characters with its space, so the loop stops after 5715 words, at 40,005
    // characters. The fixed five digits let the pattern below find them again.
    while (tall.size() < 40000)
        tall += QStringLiteral("w%1 ").arg(++words, 5, 10, QLatin1Char('0'));
    // The text is captured by reference and must live until run() returns. Index 2 is the row
    // marked "row 003".
    report.cell = [&tall](quint64 row, int column) {
        const QString text =
            QStringLiteral("row %1 col %2").arg(row + 1, 3, 10, QLatin1Char('0')).arg(column);
        return row == 2 && column == 2 ? tall : text;
    };
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    const QStringList pages = pdfPages(report.pdf);
    ASSERT_GE(pages.size(), 5);
    // The tall row starts on a page of its own instead of filling the rest of the first, and its
    // marker in column 1 appears only there.
    EXPECT_EQ(rowsOf(pages.first()), (QList<int>{1, 2}));
    EXPECT_EQ(rowsOf(pages.at(1)), (QList<int>{3}));
    EXPECT_EQ(rowsOf(pages.last()), (QList<int>{4, 5, 6}));

    QList<int> found;
    // A word split between two pages would no longer match five digits, so the final comparison
    // also fails on a cut inside a line.
    static const QRegularExpression word(QStringLiteral("\\bw(\\d{5})\\b"));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        for (auto match = word.globalMatch(pages.at(i)); match.hasNext();)
            found.append(match.next().captured(1).toInt());
        // Each page of the row is a page of the report, with its own number.
        EXPECT_TRUE(pages.at(i).trimmed().endsWith(QString::number(i + 1)))
            << pages.at(i).right(40).toStdString();
        // The pages between the second and the last hold only the continued row, so no marker may
        // appear on them.
        if (i > 1 && i + 1 < pages.size()) {
            EXPECT_TRUE(rowsOf(pages.at(i)).isEmpty()) << "page " << i + 1;
        }
    }
    QList<int> expected;
    for (int w = 1; w <= words; ++w)
        expected.append(w);
    EXPECT_EQ(found, expected);
}

// Half a character (an unpaired surrogate from the bridge) shows as U+FFFD, as in the other formats.
TEST(ReportGenerator, halfACharacterInACellShowsAsAReplacementCharacter) {
    FakeReport report;
    report.rowCount = 1;
    report.cell = [](quint64, int column) {
        // 0xD800 is the first half of a surrogate pair with no second half after it. The texts on
        // both sides show that only this one unit is replaced.
        return column == 2 ? QStringLiteral("left") + QChar(0xD800) + QStringLiteral("right")
                           : QStringLiteral("cell %1").arg(column);
    };
    ASSERT_TRUE(report.run(report.templateText()).isEmpty());
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    const QStringList pages = pdfPages(report.pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QString::fromUtf16(u"left\uFFFDright")))
        << pages.first().toStdString();
}

// A long value whose character of two code units stands where the text engine would cut it on its own
// (after 4,095 or 8,191 others) prints whole: no U+FFFD, nothing around it lost.
TEST(ReportGenerator, aCharacterOfTwoCodeUnitsAtTheEdgeOfALongValuePrintsWhole) {
    // This character takes two QChars. After 4,095 others its halves are units 4,096 and 4,097, on
    // either side of a cut after 4,096.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // In the last case the second emoji follows 4,095 + 2 + 4,094 = 8,191 units, so both edges are
    // met in one value.
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"after 4,095 units", QString(4095, QLatin1Char('q')) + emoji},
        {"after 8,191 units", QString(8191, QLatin1Char('q')) + emoji + QStringLiteral("z")},
        {"one on each edge",
         QString(4095, QLatin1Char('q')) + emoji + QString(4094, QLatin1Char('q')) + emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReport report;
        report.rowCount = 1;
        const QString value = c.value;
        report.cell = [&value](quint64, int column) {
            return column == 2 ? value : QStringLiteral("cell %1").arg(column);
        };
        ASSERT_TRUE(report.run(report.templateText()).isEmpty());
        ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
        // A value this long may run over several pages, so their texts are joined before counting.
        const QString text = pdfPages(report.pdf).join(QString());
        EXPECT_EQ(text.count(QChar(0xFFFD)), 0);
        // The count can match only while nothing else in the document, template included, contains
        // a "q".
        EXPECT_EQ(text.count(QLatin1Char('q')), c.value.count(QLatin1Char('q')));
    }
}

// Runs are cut on whole characters, and before a letter's combining marks rather than between them; a
// combining sequence longer than a run is cut between its characters, never inside one.
TEST(ReportGenerator, longTextIsCutIntoRunsOnWholeCharacters) {
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // One visible character of three units: the letter and two combining marks.
    const QString accented = QString::fromUtf16(u"e\u0301\u0323");
    const struct {
        const char* name;
        QString text;
        qsizetype limit;
        // The position after each run, so the last one is the length of the text. With "abc", an
        // emoji and "de" at limit 4, a cut at 4 would split the pair; the first run therefore ends
        // at 3 and the next at 3 + 4 = 7. With marks across the edge the cut moves back to 2,
        // before the letter. Seven units of one letter and its marks offer no such place, so that
        // text is cut at 4.
        QList<qsizetype> ends;
    } cases[] = {
        {"short enough", QStringLiteral("abcd"), 4, {4}},
        {"plain letters", QStringLiteral("abcdefghij"), 4, {4, 8, 10}},
        {"a pair across the edge", QStringLiteral("abc") + emoji + QStringLiteral("de"), 4, {3, 7}},
        {"a pair right at the edge", QStringLiteral("abcd") + emoji, 4, {4, 6}},
        {"marks across the edge", QStringLiteral("ab") + accented + QStringLiteral("cd"), 4, {2, 6, 7}},
        {"marks longer than a run",
         QStringLiteral("e") + QString::fromUtf16(u"\u0301").repeated(6),
         4,
         {4, 7}},
        {"pairs longer than a run", emoji + QString::fromUtf16(u"\U0001F3FB").repeated(3), 3, {2, 4, 6, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoralinSectionDocument::runEnds(c.text, c.limit), c.ends);
    }
}

TEST(ReportGenerator, refusesASecondReportWhileOneRendersAndTheFirstGoesOn) {
    FakeReport first;
    first.rowCount = 120;
    FakeReport second;
    second.rowCount = 3;
    QString error;
    // start() returns while the report is still being made, which leaves the generator busy for
    // the second call.
    first.start(first.templateText(), 100, 1, 600, &error);
    ASSERT_TRUE(error.isEmpty());
    EXPECT_TRUE(DoralinGenerator::sharedGenerator()->isRendering());
    second.start(second.templateText(), 100, 1, 600, &error);
    // The refusal comes back through the error argument alone; the second report gets neither a
    // PDF nor a failure, as checked below.
    EXPECT_TRUE(error.contains(QStringLiteral("Another report")));

    // The spy is attached before the event loop runs again, so the end of the first report cannot
    // be missed.
    QSignalSpy ended(&first, &FakeReport::ended);
    ASSERT_TRUE(ended.wait(120000));
    EXPECT_FALSE(first.pdf.isEmpty());
    EXPECT_TRUE(second.pdf.isEmpty() && second.failure.isEmpty());
    EXPECT_FALSE(DoralinGenerator::sharedGenerator()->isRendering());
    // Once done, the next report is taken.
    EXPECT_TRUE(second.run(second.templateText()).isEmpty());
    EXPECT_FALSE(second.pdf.isEmpty());
}

TEST(ReportGenerator, stopsWhenItsDataSourceGoesAway) {
    auto report = std::make_unique<FakeReport>();
    report->rowCount = 400;
    QString error;
    report->start(report->templateText(), 100, 1, 600, &error);
    ASSERT_TRUE(error.isEmpty());
    // The report is destroyed while its rendering is under way. Its signals go with it, so the
    // generator's own state is polled instead.
    report.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return !DoralinGenerator::sharedGenerator()->isRendering(); }, 60000));
}

struct FailureCase {
    const char* name;
    QString text;
    const char* message; // part of the sentence
};

TEST(ReportGenerator, aPageThatCannotBeMadeEndsTheReportWithAMessage) {
    // These templates are accepted at the start, so run() returns no error, and they fail only
    // while a page is being made; the message then arrives in failure. In the last case 200
    // paragraphs in the page header use up the height that the rows need.
    const FailureCase cases[] = {
        {"missing image",
         "{{#pageHeader}}<img src=\"documentsimage://nowhere.png\">{{/pageHeader}}"
         "{{#pageContent}}{{#items}}<p>{{Column1}}</p>{{/items}}{{/pageContent}}"
         "{{#pageFooter}}{{/pageFooter}}{{#documentHeader}}{{/documentHeader}}",
         "nowhere.png"},
        {"render error", "{{#pageContent}}{{#items}}{{Column1}}{{/items}}{{/pageContent}}{{pageFooter}}",
         "could not be made"},
        {"no room",
         "{{#pageHeader}}<div style=\"height:20px\">" + QString("<p>line</p>").repeated(200) +
             "</div>{{/pageHeader}}{{#pageContent}}{{#items}}<p>{{Column1}}</p>{{/items}}{{/pageContent}}"
             "{{#pageFooter}}{{/pageFooter}}",
         "no room"},
    };
    for (const FailureCase& c : cases) {
        FakeReport report;
        report.rowCount = 4;
        ASSERT_TRUE(report.run(c.text).isEmpty()) << c.name;
        EXPECT_TRUE(report.pdf.isEmpty()) << c.name;
        EXPECT_TRUE(report.failure.contains(QLatin1String(c.message)))
            << c.name << ": " << report.failure.toStdString();
        // The generator must be free again after a failure, or the next case would be refused.
        EXPECT_FALSE(DoralinGenerator::sharedGenerator()->isRendering()) << c.name;
    }
    // A section that is never closed is found before rendering, so here the message is what run()
    // returns.
    FakeReport report;
    EXPECT_TRUE(report.run(QStringLiteral("{{#pageContent}}")).contains(QStringLiteral("template")));
}

} // namespace
