/*
 * Checks the PDF export in pieces and then as a whole. The parameter, item and template tests call
 * the report controller directly: it works out colours and title, hands out rows by offset and
 * count, and builds a mustache template that render() fills. The fixture tests go through a grid
 * window, where the controller gives the template to the kit, gets back a document, a refusal or a
 * failure, and mails or saves by the last clicked code. The template path is set on the class and
 * not on one report, so it has to be set before the report starts.
 */
#include "ExportFixture.h"
#include "ReportSourceDouble.h"
#include "reports/pdf/DoralinGenerator.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <kainjow/mustache.hpp>

namespace {

// Renders the template as the report kit does, with the rows the controller hands out for "items".
QString render(const QString& templateText, ReportController& report) {
    using kainjow::mustache::data;
    kainjow::mustache::mustache parsed{templateText.toStdString()};
    EXPECT_TRUE(parsed.is_valid()) << parsed.error_message();
    data items{data::type::list};
    // Asks from offset 0 for up to 100 rows, which is enough for the single row rendered in this
    // way below.
    const QVariantList rows =
        report.reportsGenerator(DoralinGenerator::sharedGenerator(), QString(), "items", 1, 0, 100).toList();
    for (const QVariant& row : rows) {
        data item;
        const QVariantMap cells = row.toMap();
        // Cells go in as plain text under their column keys, so a tag such as {{Column2}} finds
        // its cell and the renderer escapes the text.
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            item.set(it.key().toStdString(), it.value().toString().toStdString());
        items.push_back(item);
    }
    data context;
    context.set("items", items);
    return QString::fromStdString(parsed.render(context));
}

// The QFile closes when it goes out of scope, so the text is written out before the caller uses
// the returned path. The name is fixed, so a second call on the same folder replaces the first
// template.
QString writeTemplate(const QTemporaryDir& folder, const QString& text) {
    const QString path = folder.filePath(QStringLiteral("report.mustache"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return path;
}

TEST(ReportParametersTest, takeTheDarkerAccentAndAHeaderColourThatReadsOnIt) {
    // The darker of the image and toolbar colours becomes the accent, and the header text is black
    // or white, whichever reads on it. In the third case 255, 255, 200 is darker than the white
    // toolbar, so the accent is FFFFC8 and its header black. Half grey is 127.5 of 255 and comes
    // out as 7F, which is 127, so the fraction is cut and not rounded.
    const struct {
        QColor image;
        QColor toolbar;
        const char* html;
        const char* header;
    } cases[] = {
        {QColor(0, 122, 255), QColor(Qt::white), "007AFF", "FFFFFF"},      // dark accent: white text
        {QColor(Qt::white), QColor(0x33, 0x33, 0x33), "333333", "FFFFFF"}, // the toolbar is darker
        {QColor(255, 255, 200), QColor(Qt::white), "FFFFC8", "000000"},    // light accent: black text
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), QColor(Qt::white), "7F7F7F", "FFFFFF"},
        {QColor(Qt::white), QColor(Qt::white), "FFFFFF", "000000"},
    };
    for (const auto& c : cases) {
        // The colours go in as image, toolbar and alternate row. The table is as wide as its
        // columns together: 115 + 55.5 + 15 is 185.5, written with six decimals.
        const QVariantMap parameters = ReportController::computeReportParameters(
            {c.image, c.toolbar, QColor(0xEE, 0xEE, 0xEE)}, {115, 55.5, 15}, "Services",
            QDateTime(QDate(2026, 3, 1), QTime(14, 5)));
        EXPECT_EQ(parameters.value("htmlColorHex").toString(), c.html) << c.image.name().toStdString();
        EXPECT_EQ(parameters.value("headerColorHex").toString(), c.header) << c.image.name().toStdString();
        EXPECT_EQ(parameters.value("rowalternateColorHex").toString(), "EEEEEE");
        EXPECT_EQ(parameters.value("tableWidth").toString(), "185.500000");
        EXPECT_EQ(parameters.value("title").toString(), "Services");
        // Only the year is looked for, so the test does not depend on how the date is laid out.
        EXPECT_TRUE(parameters.value("currentDate").toString().contains("2026"));
    }
}

TEST(ReportItemsTest, answersTheRowsOfThePageCutAtTheRowCountAndTheParametersByName) {
    // A generated cell names its row and column counted from 0, while the keys count from 1: the
    // first cell of row 200 is "r200c0" under "Column1".
    auto report = reportSnapshot(std::make_shared<ReportSourceDouble>(ReportSourceDouble::generated(250, 2)));
    report->reportParameters = {{"title", "Services"}};
    DoralinGenerator* kit = DoralinGenerator::sharedGenerator();
    // Here first and size say what has to come back. Of the 250 rows, offset 200 with count 100
    // gives the last 50, rows 200 to 249. An offset at or past the row count gives an empty list,
    // and first is then not read.
    const struct {
        quint64 offset;
        quint64 count;
        int first;
        int size;
    } pages[] = {
        {0, 100, 0, 100}, {200, 100, 200, 50}, {240, 5, 240, 5}, {250, 100, -1, 0}, {400, 10, -1, 0}};
    for (const auto& page : pages) {
        // The page number stays 3 for each request, which shows that the offset and the count pick
        // the rows and the page number does not.
        const QVariantList items =
            report->reportsGenerator(kit, QString(), "items", 3, page.offset, page.count).toList();
        // Asserted because first() and last() below need a list that is not empty.
        ASSERT_EQ(items.size(), page.size) << page.offset;
        if (page.size == 0)
            continue;
        EXPECT_EQ(items.first().toMap().value("Column1").toString(), QStringLiteral("r%1c0").arg(page.first));
        EXPECT_EQ(items.last().toMap().value("Column2").toString(),
                  QStringLiteral("r%1c1").arg(page.first + page.size - 1));
    }
    // A name other than "items" is looked up among the report parameters. One that is not there
    // gives an invalid value, which differs from an empty text.
    EXPECT_EQ(report->reportsGenerator(kit, QString(), "title", 1, 0, 100).toString(), "Services");
    EXPECT_FALSE(report->reportsGenerator(kit, QString(), "unknown", 1, 0, 100).isValid());
}

TEST(ReportTemplateTest, headsAndCellsArePutInWithTheirWidthsAndHeadersPrintLiterally) {
    auto source =
        std::make_shared<ReportSourceDouble>(QStringList{"Name", "{{x}}", "<b>&'", "{{{Content}}}"},
                                             QList<QVariantList>{{"<script>", "{{y}}", "a & b", "plain"}});
    auto report = reportSnapshot(source);
    // One width for each column, in column order.
    report->columnWidths = {115, 55.5, 15, 20};

    // section() cuts out the first heading, up to its closing tag. For the cells below, index 1
    // picks the second column, and its tag is {{Column2}} because the keys count from 1. A cell
    // fragment holds only the tag; the text comes in when the rows are rendered.
    EXPECT_EQ(
        ReportController::headerFragments(report->columns, report->columnWidths).section("</th>\r\n", 0, 0),
        "<th style=\"width:115.000000px;\">\r\nName \r\n");
    EXPECT_EQ(
        ReportController::contentFragments(report->columns, report->columnWidths).section("</td>\r\n", 1, 1),
        "<td style=\"width:55.500000px;\">\r\n{{Column2}}\r\n");

    QTemporaryDir folder;
    ReportController::setTemplatePathForTesting(writeTemplate(
        folder,
        "<table><tr>{{{Header}}}</tr>{{#items}}<tr>{{{Content}}}</tr>{{/items}}</table><p>{{{Header}}}</p>"));
    const QString text = report->htmlTemplate();
    // Cleared as soon as the template has been read, so that a path into this test's own folder
    // does not stay set for later tests.
    ReportController::setTemplatePathForTesting(QString());
    EXPECT_FALSE(text.contains("{{{Header}}}"));
    EXPECT_FALSE(text.contains("{{{Content}}}"));
    // Both {{{Header}}} places are filled, with four headings each. The space after "th" keeps a
    // "<thead>" out of the count.
    EXPECT_EQ(text.count("<th "), 8);

    const QString html = render(text, *report);
    // Headers print as they are, without starting a tag; cells are escaped by the renderer.
    EXPECT_TRUE(html.contains("&#123;&#123;x&#125;&#125; ")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;&#39; ")) << html.toStdString();
    // This header is spelled like the template's own placeholder. Its braces are written as
    // character codes, so it is neither filled with the cells nor taken for a tag by the renderer.
    EXPECT_TRUE(html.contains("&#123;&#123;&#123;Content&#125;&#125;&#125; ")) << html.toStdString();
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<b>"));
    // Mustache puts a value in once and does not parse the result again, so the braces of a cell
    // come through as text.
    EXPECT_TRUE(html.contains("{{y}}")) << "a cell's text is data, never a tag";
    // One row of four cells; a header mistaken for the placeholder would add more.
    EXPECT_EQ(html.count("<td "), 4);
}

// Adds a folder for templates and saved files to the window, mail and alert recorders of the base
// fixture.
class ReportRunTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // Call this before the menu choice, since the choice starts the report that reads the
    // template.
    void useTemplate(const QString& text) {
        ReportController::setTemplatePathForTesting(writeTemplate(folder, text));
    }

    QTemporaryDir folder;
};

TEST_F(ReportRunTest, aMissingTemplateIsAnErrorAndBringsTheOverlayDown) {
    ReportController::setTemplatePathForTesting(folder.filePath(QStringLiteral("missing.mustache")));
    open(Device::Idiom::Pad);
    ReportController* report = choose(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().title, "Error");
    EXPECT_TRUE(alerts.shown().first().message.contains("missing.mustache"));
    EXPECT_TRUE(mail.drafts.isEmpty());
}

// A template the kit cannot parse is refused (so is a second report while one renders): the refusal is
// shown and the overlay comes down, without a delivery.
TEST_F(ReportRunTest, aReportTheKitRefusesIsShownAndBringsTheOverlayDown) {
    // The items section is opened but not closed, which is what makes the template invalid.
    useTemplate("{{#documentHeader}}<h1>{{title}}</h1>{{/documentHeader}}{{#items}}<tr>{{{Content}}}</tr>");
    open(Device::Idiom::Pad);
    ReportController* report = choose(4);
    // The overlay is up as soon as the choice is made, so its removal after the refusal means
    // something.
    EXPECT_EQ(report->hudViewController.data(), grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    ASSERT_TRUE(settled(report));
    EXPECT_EQ(alerts.shown().first().title, "Error");
    EXPECT_FALSE(alerts.shown().first().message.isEmpty());
    EXPECT_TRUE(mail.drafts.isEmpty());
    // The parameters are worked out before the kit is asked, so they are there although nothing
    // was delivered.
    EXPECT_EQ(report->reportParameters.value("title").toString(), "Services");
}

TEST_F(ReportRunTest, theFinishedDocumentIsMailedOrSavedByItsCode) {
    open(Device::Idiom::Pad);
    ReportController* report = share();
    // No menu row is tapped in this test. The title, the code and the path are set by hand, and
    // the controller is handed a finished document as if the kit had made it.
    grid->dismissPopup();
    report->title = QStringLiteral("Services");
    // The content is only compared byte for byte, so it need not be a document that a reader could
    // open.
    const QByteArray pdf("%PDF-1.4\n%stand-in\n");

    report->lastClickedButton = ReportProtocol::MailPDFCode;
    report->showHud();
    // The overload that takes bytes receives the finished document, while the one that takes a
    // name hands out rows and parameters. The code set above sends this one to the mail.
    report->reportsGenerator(DoralinGenerator::sharedGenerator(), pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail.drafts.size() == 1; }, kWait));
    EXPECT_EQ(report->hudViewController.data(), nullptr);
    const MailDraft& draft = mail.drafts.first();
    EXPECT_EQ(draft.subject, "Services");
    ASSERT_EQ(draft.attachments.size(), 1);
    EXPECT_EQ(draft.attachments.first().fileName, "Services.pdf");
    EXPECT_EQ(draft.attachments.first().mimeType, "application/pdf");
    EXPECT_EQ(draft.attachments.first().data, pdf);

    const QString path = folder.filePath(QStringLiteral("Services.pdf"));
    report->lastClickedButton = ReportProtocol::SavePDFCode;
    // The path has to be set before the document arrives, since no dialog asks for it here.
    report->lastSelectedFileName = path;
    report->showHud();
    report->reportsGenerator(DoralinGenerator::sharedGenerator(), pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown().first().message, "Successfully Saved.");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), pdf);
    ASSERT_TRUE(settled(report));
}

TEST_F(ReportRunTest, aReportThatFailsOrComesBackEmptyIsAnErrorNeverASave) {
    open(Device::Idiom::Pad);
    ReportController* report = share();
    grid->dismissPopup();
    const QString path = folder.filePath(QStringLiteral("Services.pdf"));
    report->lastClickedButton = ReportProtocol::SavePDFCode;
    report->lastSelectedFileName = path;

    report->showHud();
    // The reason for the failure reaches the user unchanged, as the message of the alert.
    report->reportsGeneratorDidFail(DoralinGenerator::sharedGenerator(), "A row is taller than a page.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown().at(0).title, "Error");
    EXPECT_EQ(alerts.shown().at(0).message, "A row is taller than a page.");
    EXPECT_EQ(report->hudViewController.data(), nullptr);

    report->showHud();
    // An empty document counts as a failure even with the save code and a path set; otherwise an
    // empty file would be written and reported as saved.
    report->reportsGenerator(DoralinGenerator::sharedGenerator(), QByteArray());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown().at(1).title, "Error");
    ASSERT_TRUE(settled(report));
    EXPECT_FALSE(QFile::exists(path));
}

// The whole road with the bundled template and the real kit: the mailed document holds every row once, in
// order, under the table's head; its first page is kept as a picture.
TEST_F(ReportRunTest, theBundledReportHoldsEveryRowInOrderAsPdftotextReadsIt) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // One tool reads the text and the other draws the picture, so the test is skipped and not
    // failed when either is absent.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    rowCount = 120;
    open(Device::Idiom::Pad);
    ReportController* report = choose(4);
    // An alert ends the wait too, so a failed report shows its own message at once and does not
    // use up the timeout. The wait is four times the usual one because 120 rows go through the
    // real kit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mail.drafts.size() == 1 || alerts.count() > 0; }, 4 * kWait));
    ASSERT_TRUE(mail.drafts.size() == 1) << alerts.shown().first().message.toStdString();
    ASSERT_TRUE(settled(report));
    const QByteArray pdf = mail.drafts.first().attachments.first().data;
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString path = folder.filePath(QStringLiteral("Services.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closed so that the bytes have left the buffer before another process reads the file.
    file.close();

    QProcess text;
    // With -layout the cells of a row stay side by side in column order, which the row pattern
    // below relies on; the final "-" sends the text to standard output.
    text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(kWait));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Services")));
    EXPECT_TRUE(out.contains(QStringLiteral("Name")));
    EXPECT_TRUE(out.contains(QStringLiteral("Size")));
    EXPECT_TRUE(out.contains(QStringLiteral("note 1"))) << "the grid's hidden columns are exported too";
    // The end of the last row found. Each search starts here, so a row that comes too early in the
    // text is not found and fails the test.
    qsizetype at = 0;
    for (int i = 0; i < rowCount; ++i) {
        // The first arg fills both %1 markers, so row 7 looks for "Service 7", 70 and "note 7".
        // The \b at the end keeps "note 1" from matching the start of "note 12".
        const QRegularExpression row(QStringLiteral("Service %1\\s+%2\\s+note %1\\b").arg(i).arg(i * 10));
        const QRegularExpressionMatch match = row.match(out, at);
        ASSERT_TRUE(match.hasMatch()) << "row " << i;
        // The ordered search alone would step over a second copy further on, so the rest of the
        // text is searched for the same row.
        EXPECT_EQ(out.indexOf(row, match.capturedEnd()), -1) << "row " << i << " twice";
        at = match.capturedEnd();
    }
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_GE(out.count(QLatin1Char('\f')), 2) << "120 rows take more than one page";

    // The path has no extension because pdftoppm adds .png itself. With -singlefile it adds no
    // page number, so the name checked at the end is known beforehand.
    const QString picture =
        QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("export-report"));
    QProcess page;
    page.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                          QStringLiteral("1"), QStringLiteral("-singlefile"), path, picture});
    ASSERT_TRUE(page.waitForFinished(kWait));
    EXPECT_TRUE(QFile::exists(picture + QStringLiteral(".png")));
}

} // namespace
