#include "XlrdReader.h"

#include "reports/ReportController.h"
#include "reports/ReportProtocol.h"
#include "reports/export/ReportSourceDouble.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three columns of a grid: raw values as the bridge sends them, one row missing two of them.
class ServicesSource : public ReportProtocol {
public:
    QString reportTitle() override { return QStringLiteral("Services"); }
    quint64 reportRowsCount() override { return 3; }
    OrderedDictionary reportColumns() override {
        OrderedDictionary columns;
        columns.setObject(QStringLiteral("Name"), QStringLiteral("Column1"));
        columns.setObject(QStringLiteral("Size"), QStringLiteral("Column2"));
        columns.setObject(QString::fromUtf16(u"Примечание"), QStringLiteral("Column3"));
        return columns;
    }
    QList<double> reportColumnWidths() override { return {115, 55.9, 15}; }
    QVariantMap reportRow(quint64 index) override {
        switch (index) {
        case 0:
            return {{"Column1", "Spooler"},
                    {"Column2", 42},
                    {"Column3", QString::fromUtf16(u"печать, \"очередь\"")}};
        case 1:
            return {{"Column1", "W32Time"}};
        default:
            return {{"Column1", "=1+1"}, {"Column2", 2.5}, {"Column3", "line\nbreak"}};
        }
    }
    QVariantMap reportRowFormatted(quint64 index) override {
        QVariantMap row = reportRow(index);
        for (auto it = row.begin(); it != row.end(); ++it)
            it.value() = it.value().toString();
        return row;
    }
};

// The export's workbook as Debian's xlrd reads it back from a file; the failure says why not.
XlrdWorkbook readBack(ReportController& report) {
    XlrdWorkbook failed;
    QString error;
    const QByteArray bytes = report.toExcelData(&error);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Services.xls")));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        failed.failure = bytes.isEmpty() ? error : file.errorString();
        return failed;
    }
    file.write(bytes);
    file.close();
    return readWithXlrd(file.fileName());
}

// The workbook the export makes, as an independent reader sees it: the title as the sheet, a bold Verdana
// head, every value as text in the grid's column order, an absent value as an empty cell, and the widths
// of the grid in tenths of points.
TEST(XlsExportTest, theGridsWorkbookReadsBackWithItsCellsWidthsAndBoldHead) {
    const auto source = std::make_shared<ServicesSource>();
    ReportController report(nullptr, source);
    report.takeSnapshot();
    const XlrdWorkbook book = readBack(report);
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    EXPECT_EQ(book.sheets, QStringList{"Services"});
    EXPECT_EQ(book.nonTextCells, 0);
    const QList<QStringList> expected{
        {"Name", "Size", QString::fromUtf16(u"Примечание")},
        {"Spooler", "42", QString::fromUtf16(u"печать, \"очередь\"")},
        {"W32Time", "", ""},
        {"=1+1", "2.5", "line\nbreak"},
    };
    EXPECT_EQ(book.cells, expected);
    const QMap<int, int> widths{{0, 115 * 256 / 10}, {1, 55 * 256 / 10}, {2, 15 * 256 / 10}};
    EXPECT_EQ(book.widths, widths);
    ASSERT_EQ(book.headerFonts.size(), 3);
    for (const XlrdFont& font : book.headerFonts) {
        EXPECT_EQ(font.name, "Verdana");
        EXPECT_TRUE(font.bold);
    }
    for (const XlrdFont& font : book.bodyFonts)
        EXPECT_FALSE(font.bold) << font.name.toStdString();
}

// Values the bridge can send that are no plain text: half a character (an unpaired surrogate, the JSON
// escape \ud800 alone) in a cell, a head or the title made the whole file unreadable; lists and maps
// came out as their type's name. Each now reads back: the half as U+FFFD, a list or map as compact JSON.
TEST(XlsExportTest, oddValuesStillGiveAWorkbookThatReadsBack) {
    const QChar half(0xD800);
    const QChar otherHalf(0xDC00);
    const QString smile = QString::fromUtf16(u"\U0001F600");
    auto source = std::make_shared<ReportSourceDouble>(
        QStringList{QStringLiteral("Name") + otherHalf, "List", "Map"},
        QList<QVariantList>{{QStringLiteral("a") + half + QStringLiteral("b") + smile, QVariantList{1, "x"},
                             QVariantMap{{"k", "v"}}}},
        QStringLiteral("Services") + half);
    const XlrdWorkbook book = readBack(*reportSnapshot(source));
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    const QString replacement(QChar::ReplacementCharacter);
    EXPECT_EQ(book.sheets, QStringList{QStringLiteral("Services") + replacement});
    const QList<QStringList> expected{
        {QStringLiteral("Name") + replacement, "List", "Map"},
        {QStringLiteral("a") + replacement + QStringLiteral("b") + smile, "[1,\"x\"]", "{\"k\":\"v\"}"},
    };
    EXPECT_EQ(book.cells, expected);
}

} // namespace
