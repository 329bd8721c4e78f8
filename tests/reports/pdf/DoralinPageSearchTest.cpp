#include "reports/pdf/DoralinPageSearch.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* name;
    quint64 itemsPerPage;
    quint64 capacity; // items that fit on the page
    QList<quint64> tried;
    quint64 placed;
    bool cut;
};

QList<quint64> range(quint64 from, quint64 to) {
    QList<quint64> counts;
    for (quint64 n = from; n <= to; ++n)
        counts.append(n);
    return counts;
}

class PageSearchCases : public testing::TestWithParam<SearchCase> {};

TEST_P(PageSearchCases, triesTheCountsOfHalvingThenGrowingAndStepsBack) {
    const SearchCase& c = GetParam();
    DoralinPageSearch search(c.itemsPerPage);
    QList<quint64> tried;
    const quint64 placed = search.run([&](quint64 n) { return n <= c.capacity; }, &tried);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(search.cut(), c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageSearchCases,
    testing::Values(SearchCase{"sixtyOfHundred", 100, 60,
                               QList<quint64>{100} + range(50, 61) + QList<quint64>{60}, 60, false},
                    SearchCase{"allFit", 100, 500, {100}, 100, false},
                    SearchCase{"twentyEight", 100, 28, QList<quint64>{100, 50, 25, 26, 27, 28, 29, 28}, 28,
                               false},
                    SearchCase{"halfFitsExactly", 100, 50, {100, 50, 51, 50}, 50, false},
                    SearchCase{"oneFits", 100, 1, {100, 50, 25, 12, 6, 3, 1, 2, 1}, 1, false},
                    // One item taller than the page: alone on its page, never zero items.
                    SearchCase{"noneFits", 100, 0, {100, 50, 25, 12, 6, 3, 1}, 1, true},
                    SearchCase{"zeroPerPageMeansOne", 0, 10, {1}, 1, false},
                    SearchCase{"onePerPageNoneFits", 1, 0, {1}, 1, true}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(PageSearch, everyPageStartsFromTheItemsPerPageAgain) {
    DoralinPageSearch search(100);
    search.run([](quint64 n) { return n <= 30; });
    search.startPage();
    QList<quint64> tried;
    EXPECT_EQ(search.run([](quint64 n) { return n <= 70; }, &tried), 70u);
    EXPECT_EQ(tried.first(), 100u);
    EXPECT_EQ(tried.at(1), 50u);
    EXPECT_FALSE(search.cut());
}

} // namespace
