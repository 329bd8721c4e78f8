#include "XlrdReader.h"

#include "reports/xls/XlsWorkbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A grid as the report controller hands it to the workbook: title, widths, bold header row, text rows.
struct XlsGrid {
    QString title;
    QStringList headers;
    QList<quint16> widths;
    QList<QStringList> rows;
};

QString repeated(const QString& text, int times) {
    return text.repeated(times);
}

void writeGrid(const XlsGrid& grid, const QString& path) {
    XlsWorkbook workbook(grid.title);
    for (qsizetype k = 0; k < grid.widths.size(); ++k)
        workbook.setColumnWidth(int(k), grid.widths[k]);
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    for (qsizetype k = 0; k < grid.headers.size(); ++k)
        ASSERT_TRUE(workbook.label(0, int(k), grid.headers[k], bold));
    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        for (qsizetype k = 0; k < grid.rows[r].size(); ++k)
            ASSERT_TRUE(workbook.label(int(r + 1), int(k), grid.rows[r][k]));
    }
    QString error;
    ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();
}

struct ContentCase {
    const char* name;
    XlsGrid grid;
};

QList<QStringList> manyUniqueRows() {
    QList<QStringList> rows;
    for (int r = 0; r < 3000; ++r)
        rows.append(
            {QStringLiteral("row %1 a").arg(r), QStringLiteral("row %1 b").arg(r), QStringLiteral("same")});
    return rows;
}

const QString kEmoji = QStringLiteral("\U0001F600");

const ContentCase kContentCases[] = {
    {"Ascii",
     {QStringLiteral("Services"),
      {QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Start type")},
      {2944, 1280, 5000},
      {{QStringLiteral("Spooler"), QStringLiteral("Running"), QStringLiteral("Automatic")},
       {QStringLiteral("W32Time"), QStringLiteral("Stopped"), QStringLiteral("12345")}}}},
    {"Accented",
     {QStringLiteral("Café"),
      {QStringLiteral("Straße"), QStringLiteral("Œuvre")},
      {3000, 3000},
      {{QStringLiteral("Müller niño Ångström ×÷"), QStringLiteral("price 5 €")},
       {QStringLiteral("ÿ"), QStringLiteral("crème brûlée")}}}},
    {"NonLatin",
     {QStringLiteral("服务"),
      {QStringLiteral("名称"), QStringLiteral("Служба"), QStringLiteral("Emoji")},
      {2560, 2560, 2560},
      {{QStringLiteral("東京"), QStringLiteral("Ελληνικά עברית العربية"), kEmoji},
       {QStringLiteral("한국어"), QStringLiteral("\U0001F469\u200D\U0001F4BB dev"),
        QStringLiteral("\U0001F1E9\U0001F1EA")}}}},
    {"EmptyStrings",
     {QStringLiteral("Empty"),
      {QStringLiteral("A"), QString(), QStringLiteral("C")},
      {2560, 0, 2560},
      {{QString(), QString(), QString()}, {QStringLiteral("x"), QString(), QStringLiteral("")}}}},
    // Strings longer than one record, compressed and wide, with surrogate pairs where records end.
    {"LongStringsAcrossContinue",
     {QStringLiteral("Long"),
      {QStringLiteral("Compressed"), QStringLiteral("Latin-1"), QStringLiteral("Wide")},
      {5000, 5000, 5000},
      {{repeated(QStringLiteral("a"), 20000), repeated(QStringLiteral("é"), 9000),
        QStringLiteral("x") + repeated(kEmoji, 5000)},
       {repeated(kEmoji, 5000), QStringLiteral("ab") + repeated(QStringLiteral("中"), 9000),
        QStringLiteral("y") + repeated(QStringLiteral("b") + kEmoji, 3000)}}}},
    {"ManyUniqueStrings",
     {QStringLiteral("Many"),
      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Same")},
      {2560, 2560, 2560},
      manyUniqueRows()}},
    {"HeaderOnly",
     {QStringLiteral("Header only"), {QStringLiteral("Name"), QStringLiteral("Value")}, {2944, 2944}, {}}},
    {"NoCells", {QStringLiteral("Nothing"), {}, {}, {}}},
};

void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

class XlsContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(XlsContent, independentReaderReadsCellsWidthsAndFonts) {
    const XlsGrid& grid = GetParam().grid;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    writeGrid(grid, path);

    const XlrdWorkbook book = readWithXlrd(path);
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    EXPECT_EQ(book.sheets, QStringList{grid.title});
    EXPECT_EQ(book.extSstProblem, QString());

    QList<QStringList> expected;
    if (!grid.headers.isEmpty())
        expected.append(grid.headers);
    expected.append(grid.rows);
    EXPECT_EQ(book.rows, expected.size());
    EXPECT_EQ(book.nonTextCells, 0);
    ASSERT_EQ(book.cells.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r)
        EXPECT_EQ(book.cells[r], expected[r]) << "row " << r;

    QMap<int, int> widths;
    for (qsizetype k = 0; k < grid.widths.size(); ++k)
        widths.insert(int(k), grid.widths[k]);
    EXPECT_EQ(book.widths, widths);

    ASSERT_EQ(book.headerFonts.size(), grid.headers.size());
    for (const XlrdFont& font : book.headerFonts) {
        EXPECT_EQ(font.name, QStringLiteral("Verdana"));
        EXPECT_EQ(font.weight, 700);
        EXPECT_TRUE(font.bold);
    }
    ASSERT_EQ(book.bodyFonts.size(), grid.rows.isEmpty() ? 0 : 1);
    for (const XlrdFont& font : book.bodyFonts)
        EXPECT_FALSE(font.bold) << font.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grids, XlsContent, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsWorkbook, sheetNamesAreMadeAcceptable) {
    const struct {
        QString wanted;
        QString expected;
    } cases[] = {
        {QStringLiteral("Services"), QStringLiteral("Services")},
        {QStringLiteral("Disk [C:] *usage*?"), QStringLiteral("Disk _C__ _usage__")},
        {QStringLiteral("a/b\\c\td"), QStringLiteral("a_b_c_d")},
        {QString(), QStringLiteral("Sheet1")},
        {QStringLiteral("'Quoted'"), QStringLiteral("Quoted")},
        {QStringLiteral("'''"), QStringLiteral("Sheet1")},
        {QStringLiteral("History"), QStringLiteral("History_")},
        {QStringLiteral("A grid title that goes well past the limit"),
         QStringLiteral("A grid title that goes well pas")},
        // Cut at 31 code units without leaving half a surrogate pair, then without a closing apostrophe.
        {QString(30, u'x') + kEmoji, QString(30, u'x')},
        {QString(30, u'x') + QStringLiteral("'yz"), QString(30, u'x')},
        {QStringLiteral("服务名称"), QStringLiteral("服务名称")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted.toStdString());
        XlsWorkbook workbook(c.wanted);
        EXPECT_EQ(workbook.sheetName(), c.expected);
        ASSERT_TRUE(workbook.label(0, 0, QStringLiteral("cell")));
        const QString path = dir.filePath(QStringLiteral("name%1.xls").arg(++n));
        QString error;
        ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();
        const XlrdWorkbook book = readWithXlrd(path);
        ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
        EXPECT_EQ(book.sheets, QStringList{c.expected});
    }
}

TEST(XlsWorkbook, refusesCellsTheWorksheetCannotHold) {
    XlsWorkbook workbook(QStringLiteral("Limits"));
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    const QString longest(XlsWorkbook::kMaxTextLength, u'L');
    const struct {
        int row;
        int column;
        QString text;
        int format;
        bool accepted;
    } cases[] = {
        {0, 0, QStringLiteral("first"), bold, true},
        {0, XlsWorkbook::kMaxColumns - 1, QStringLiteral("last column"), XlsWorkbook::kDefaultFormat, true},
        {0, XlsWorkbook::kMaxColumns, QStringLiteral("past the last column"), XlsWorkbook::kDefaultFormat,
         false},
        {XlsWorkbook::kMaxRows, 0, QStringLiteral("past the last row"), XlsWorkbook::kDefaultFormat, false},
        {-1, 0, QStringLiteral("before the first row"), XlsWorkbook::kDefaultFormat, false},
        {1, -1, QStringLiteral("before the first column"), XlsWorkbook::kDefaultFormat, false},
        {1, 0, longest, XlsWorkbook::kDefaultFormat, true},
        {1, 1, longest + u'L', XlsWorkbook::kDefaultFormat, false},
        {1, 2, QStringLiteral("format never made"), bold + 1, false},
        {1, 3, QStringLiteral("format zero"), 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workbook.label(c.row, c.column, c.text, c.format), c.accepted) << c.row << "," << c.column;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("limits.xls"));
    QString error;
    ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();
    const XlrdWorkbook book = readWithXlrd(path);
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    ASSERT_EQ(book.rows, 2);
    ASSERT_EQ(book.columns, XlsWorkbook::kMaxColumns);
    EXPECT_EQ(book.cells[0][0], QStringLiteral("first"));
    EXPECT_EQ(book.cells[0][XlsWorkbook::kMaxColumns - 1], QStringLiteral("last column"));
    EXPECT_EQ(book.cells[1][0], longest);
    // Nothing refused reached the file.
    EXPECT_EQ(book.nonTextCells, 2 * XlsWorkbook::kMaxColumns - 3);
}

TEST(XlsWorkbook, cellsWrittenOutOfOrderAreSortedAndTheLaterOfTwoWins) {
    XlsWorkbook workbook(QStringLiteral("Order"));
    for (const auto& [row, text] : {std::pair{2, "c"}, {1, "b"}, {0, "a"}, {1, "b again"}})
        ASSERT_TRUE(workbook.label(row, 0, QString::fromUtf8(text)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("order.xls"));
    QString error;
    ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();
    const XlrdWorkbook book = readWithXlrd(path);
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    EXPECT_EQ(book.cells, (QList<QStringList>{{"a"}, {"b again"}, {"c"}}));
}

// Every row a worksheet holds, in a file past what the FAT sectors listed in the compound file's header
// cover (109 x 128 sectors of 512 bytes), so its FAT is reached through DIFAT sectors.
TEST(XlsWorkbook, fullWorksheetInAFileWithDifatSectors) {
    constexpr int columns = 9;
    XlsWorkbook workbook(QStringLiteral("Full"));
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    QList<QStringList> expected;
    expected.reserve(XlsWorkbook::kMaxRows);
    for (int r = 0; r < XlsWorkbook::kMaxRows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            row.append(r == 0 ? QStringLiteral("Column %1").arg(c) : QStringLiteral("r%1c%2").arg(r).arg(c));
            ASSERT_TRUE(workbook.label(r, c, row.last(), r == 0 ? bold : XlsWorkbook::kDefaultFormat));
        }
        expected.append(row);
    }
    EXPECT_FALSE(workbook.label(XlsWorkbook::kMaxRows, 0, QStringLiteral("one row too many")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("full.xls"));
    QString error;
    ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 109 * 128 * 512);
    const QByteArray header = file.read(512);
    EXPECT_GE(qFromLittleEndian<quint32>(header.constData() + 72), 1u) << "DIFAT sectors";

    const XlrdWorkbook book = readWithXlrd(path, false);
    ASSERT_TRUE(book.failure.isEmpty()) << book.failure.toStdString();
    EXPECT_EQ(book.rows, XlsWorkbook::kMaxRows);
    EXPECT_EQ(book.columns, columns);
    EXPECT_EQ(book.nonTextCells, 0);
    EXPECT_EQ(book.digest, xlrdDigest(expected));
}

} // namespace
