/*
 * Checks CSV output at two levels: single fields and lines given straight to CsvWriter, then whole
 * tables that a report snapshot turns into text from in-memory columns and rows. The expected
 * strings pin quoting, line ends and the conversion of values exactly. The last test sends the
 * text through a file to a separate Python process and compares what that parses with the source
 * rows.
 */
#include "ReportSourceDouble.h"
#include "reports/ReportController.h"
#include "reports/csv/CsvWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CsvWriterTest, quotesOnlyFieldsWithADelimiterAQuoteOrALineBreak) {
    // Each quote inside a field is doubled and the field is then enclosed, so a field of one quote
    // is written as four. U+2028, U+2029 and U+0085 count as line breaks like CR and LF, while
    // semicolons, tabs and outer blanks leave a field bare.
    const struct {
        QString field;
        QString written;
    } cases[] = {
        {"plain", "plain"},
        {" spaced out ", " spaced out "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"crlf\r\n", "\"crlf\r\n\""},
        {QString::fromUtf16(u"line\u2028separator"), QString::fromUtf16(u"\"line\u2028separator\"")},
        {QString::fromUtf16(u"para\u2029graph"), QString::fromUtf16(u"\"para\u2029graph\"")},
        {QString::fromUtf16(u"next\u0085line"), QString::fromUtf16(u"\"next\u0085line\"")},
        {QString::fromUtf16(u"Grüße; tab\there"), QString::fromUtf16(u"Grüße; tab\there")},
    };
    for (const auto& c : cases) {
        // A new writer for each case keeps earlier text out of the comparison, and the leading
        // field makes the separator part of it.
        CsvWriter writer;
        writer.writeField(QStringLiteral("first"));
        writer.writeField(c.field);
        writer.endLine();
        EXPECT_EQ(writer.text(), QStringLiteral("first,") + c.written + QLatin1Char('\n'))
            << c.field.toStdString();
    }
}

TEST(CsvWriterTest, endsEveryLineWithALineFeedAndKeepsALoneEmptyFieldAsARow) {
    CsvWriter writer;
    writer.writeLine({"a", "", "c"});
    // Written bare, a lone empty field would be a blank line, which CSV readers take for no fields
    // at all; in the next line the comma already shows two fields.
    writer.writeLine({""});
    writer.writeLine({"", ""});
    EXPECT_EQ(writer.text(), "a,,c\n\"\"\n,\n");
}

TEST(CsvExportTest, writesTheHeaderLineThenOneLineForEveryRowInOrder) {
    // Invalid variants become empty fields, so beta ends in two commas, and true is written as 1,
    // not as the "true" that QVariant::toString gives.
    auto source = std::make_shared<ReportSourceDouble>(
        QStringList{"Name", "Size", "Note"},
        QList<QVariantList>{{"alpha", 42, "a,b"}, {"beta", QVariant(), QVariant()}, {"gamma", 2.5, true}});
    EXPECT_EQ(reportSnapshot(source)->toCSV(), "Name,Size,Note\nalpha,42,\"a,b\"\nbeta,,\ngamma,2.5,1\n");
}

// Values the bridge can send that are no plain text: lists and maps as the row detail shows them, and half
// a character (an unpaired surrogate) as U+FFFD rather than the "?" UTF-8 would make of it.
TEST(CsvExportTest, writesListsAndMapsAsJsonAndHalfACharacterAsAReplacement) {
    // A high surrogate with no low one after it, tried at the end of a string and before an
    // ordinary letter.
    const QChar half(0xD800);
    auto source = std::make_shared<ReportSourceDouble>(
        QStringList{QStringLiteral("Name") + half, "List", "Map"},
        QList<QVariantList>{{QStringLiteral("a") + half + QStringLiteral("b"), QVariantList{1, "x"},
                             QVariantMap{{"k", "v"}, {"n", 2}}}});
    const QString csv = reportSnapshot(source)->toCSV();
    EXPECT_EQ(
        csv, QString::fromUtf16(
                 u"Name\uFFFD,List,Map\na\uFFFDb,\"[1,\"\"x\"\"]\",\"{\"\"k\"\":\"\"v\"\",\"\"n\"\":2}\"\n"));
    EXPECT_FALSE(csv.toUtf8().contains('?'));
}

TEST(CsvExportTest, aTableWithoutRowsGivesTheHeaderLineOnly) {
    auto source =
        std::make_shared<ReportSourceDouble>(QStringList{"Name", "Header, quoted"}, QList<QVariantList>{});
    EXPECT_EQ(reportSnapshot(source)->toCSV(), "Name,\"Header, quoted\"\n");
}

// Python's own csv module reads back every value as it was, whatever it holds.
TEST(CsvExportTest, readsBackThroughPythonsCsvModule) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // Values are limited to those whose toString equals the written field, since the expectation
    // below is built with it; a bool would differ.
    const QList<QVariantList> rows{
        {"plain", "a,b", "say \"hi\""},
        {"two\nlines", "carriage\rreturn", "crlf\r\nend"},
        {QString::fromUtf16(u"line\u2028sep"), QString::fromUtf16(u"para\u2029sep"),
         QString::fromUtf16(u"Grüße ✓")},
        {"", "trailing space ", 12345},
        {QVariant(), QVariant(), QVariant()},
        {"\"", ",", "\"\""},
    };
    auto source =
        std::make_shared<ReportSourceDouble>(QStringList{"Name", "Comma, header", "Quote \" header"}, rows);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("round.csv"));
    QFile file(path);
    // Without QIODevice::Text no line end is translated on writing, and newline='' does the same
    // for reading, so the CR and CRLF inside fields survive.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reportSnapshot(source)->toCSV().toUtf8());
    file.close();

    QProcess process;
    // json.dumps escapes non-ASCII characters by default, so the output doesn't depend on the
    // console's encoding.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n"),
                           path});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(process.readAllStandardOutput()).array();

    QJsonArray expected{QJsonArray{"Name", "Comma, header", "Quote \" header"}};
    for (const QVariantList& row : rows) {
        QJsonArray line;
        // csv.reader returns strings only, so 12345 is expected as "12345" and an invalid value as
        // an empty string.
        for (const QVariant& value : row)
            line.append(value.isValid() ? value.toString() : QString());
        expected.append(line);
    }
    EXPECT_EQ(read, expected) << QJsonDocument(read).toJson().toStdString();
}

} // namespace
