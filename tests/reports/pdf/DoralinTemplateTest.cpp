#include "reports/pdf/DoralinTemplate.h"

#include <gtest/gtest.h>

namespace {

const QString pageTemplate =
    QStringLiteral("<head>S</head>"
                   "{{#pageHeader}}[{{#documentHeader}}<h1>{{title}}</h1>{{/documentHeader}}H]{{/pageHeader}}"
                   "{{#pageContent}}<table>{{#items}}<tr{{#alternateRow}} "
                   "class=alt{{/alternateRow}}><td>{{Column1}}</td></tr>"
                   "{{/items}}</table>{{/pageContent}}"
                   "{{#pageFooter}}{{pageNumber}}{{/pageFooter}}");

DoralinTemplate::Lookup rows(QStringList cells, QVariantMap parameters = {{"title", "T"}}) {
    return [cells, parameters](const QString& tag) -> QVariant {
        if (tag != QLatin1String("items"))
            return parameters.value(tag);
        QVariantList items;
        for (const QString& cell : cells)
            items.append(QVariantMap{{"Column1", cell}});
        return items;
    };
}

TEST(ReportTemplate, cutsAPageIntoHeaderContentAndFooterEachWithTheSharedHead) {
    QString error;
    auto parsed = DoralinTemplate::parse(pageTemplate, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    DoralinRenderedPage page;
    ASSERT_TRUE(parsed->renderPage(1, 0, rows({"a", "b"}), &page, &error));
    EXPECT_EQ(page.header, "<head>S</head>[<h1>T</h1>H]");
    EXPECT_EQ(page.content, "<head>S</head><table><tr><td>a</td></tr><tr class=alt><td>b</td></tr></table>");
    EXPECT_EQ(page.footer, "<head>S</head>1");
    EXPECT_EQ(page.listLength, 2);
}

TEST(ReportTemplate, documentHeaderOnlyOnTheFirstPageAndNumbersFromTheCaller) {
    QString error;
    auto parsed = DoralinTemplate::parse(pageTemplate, &error);
    DoralinRenderedPage page;
    // The third item of the report starts page 2: the alternation follows the report, not the page.
    ASSERT_TRUE(parsed->renderPage(2, 3, rows({"c"}), &page, &error));
    EXPECT_EQ(page.header, "<head>S</head>[H]");
    EXPECT_EQ(page.content, "<head>S</head><table><tr class=alt><td>c</td></tr></table>");
    EXPECT_EQ(page.footer, "<head>S</head>2");
}

TEST(ReportTemplate, cuttingKeepsRowTextThatEqualsAnotherSection) {
    QString error;
    auto parsed = DoralinTemplate::parse(pageTemplate, &error);
    DoralinRenderedPage page;
    // The footer renders "1"; the rows hold "1" and "11" and keep them, as does an escaped "<b>".
    ASSERT_TRUE(parsed->renderPage(1, 0, rows({"1", "11", "<b>"}), &page, &error));
    EXPECT_EQ(page.content, "<head>S</head><table><tr><td>1</td></tr><tr class=alt><td>11</td></tr>"
                            "<tr><td>&lt;b&gt;</td></tr></table>");
}

TEST(ReportTemplate, refusesTextThatIsNoTemplateAndReportsRenderErrors) {
    QString error;
    EXPECT_FALSE(DoralinTemplate::parse(QStringLiteral("{{#pageContent}}open"), &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    // A page section used as a plain variable cannot render.
    auto parsed = DoralinTemplate::parse(QStringLiteral("{{pageFooter}}"), &error);
    ASSERT_TRUE(parsed);
    DoralinRenderedPage page;
    EXPECT_FALSE(parsed->renderPage(1, 0, rows({}), &page, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
