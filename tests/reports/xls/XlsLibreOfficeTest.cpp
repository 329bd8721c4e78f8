#include "reports/xls/XlsWorkbook.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A second reader where LibreOffice is installed (not in CI): it opens the workbook and saves it as CSV.
TEST(XlsWorkbookLibreOffice, libreOfficeReadsTheCells) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    const QList<QStringList> rows = {
        {QStringLiteral("Name"), QStringLiteral("Städte"), QStringLiteral("服务")},
        {QStringLiteral("Spooler"), QStringLiteral("Zürich"), QStringLiteral("東京 \U0001F600")},
        {QStringLiteral("W32Time"), QString(), QStringLiteral("12345")},
    };
    XlsWorkbook workbook(QStringLiteral("Services"));
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype k = 0; k < rows[r].size(); ++k)
            ASSERT_TRUE(
                workbook.label(int(r), int(k), rows[r][k], r == 0 ? bold : XlsWorkbook::kDefaultFormat));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("services.xls"));
    QString error;
    ASSERT_TRUE(workbook.save(path, &error)) << error.toStdString();

    QProcess office;
    office.start(soffice,
                 {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                  QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                  QStringLiteral("--outdir"), dir.path(), path});
    ASSERT_TRUE(office.waitForFinished(240000)) << office.errorString().toStdString();
    QFile csv(dir.filePath(QStringLiteral("services.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();

    QStringList expected;
    for (const QStringList& row : rows)
        expected.append(row.join(u','));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts).replaceInStrings(QStringLiteral("\r"), QString()),
              expected);
}

} // namespace
