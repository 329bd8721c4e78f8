#include "reports/xls/XlsWorkbook.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<XlsWorkbook> bigWorkbook() {
    auto workbook = std::make_unique<XlsWorkbook>(QStringLiteral("Big"));
    for (int r = 0; r < 400; ++r)
        workbook->label(r, 0, QStringLiteral("row %1 ").arg(r) + QString(1000, u'x'));
    return workbook;
}

TEST(XlsWorkbookSave, aFolderThatIsNotThereIsReportedInASentence) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/report.xls"));
    XlsWorkbook workbook(QStringLiteral("Report"));
    ASSERT_TRUE(workbook.label(0, 0, QStringLiteral("cell")));
    QString error;
    EXPECT_FALSE(workbook.save(path, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(u'.')) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// A write that stops short (a full disk, a size quota) fails the save and leaves the file that was there.
TEST(XlsWorkbookSave, aShortWriteFailsAndLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous report");
    }
    const std::unique_ptr<XlsWorkbook> workbook = bigWorkbook();
    QString error;
    QString reason;
    bool saved = true;
    {
        const FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.applied());
        saved = workbook->save(path, &error, &reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("in full"))) << error.toStdString();
    // The system's own reason, not the "Unknown error" a write that stops short carries.
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    EXPECT_TRUE(error.endsWith(QStringLiteral(": File too large."))) << error.toStdString();

    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous report"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.xls")});

    // Without the limit the same workbook saves.
    EXPECT_TRUE(workbook->save(path, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 400 * 1000);
}

} // namespace
