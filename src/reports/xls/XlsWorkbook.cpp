#include "reports/xls/XlsWorkbook.h"

#include "core/helpers/Strings.h"
#include "platform/FileWriting.h"
#include "reports/xls/CompoundFileWriter.h"
#include "reports/xls/XlsBiffStream.h"
#include "reports/xls/XlsSheetData.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>

namespace {

constexpr qsizetype kMaxSheetNameLength = 31;
constexpr qsizetype kMaxFontNameLength = 31;

// At most `length` code units, without cutting a surrogate pair in two.
QString cutXlsText(QString text, qsizetype length) {
    if (text.size() <= length)
        return text;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    text.truncate(length);
    return text;
}

QString acceptableXlsSheetName(const QString& wanted) {
    QString name;
    name.reserve(wanted.size());
    for (const QChar c : wanted) {
        static const QString refused = QStringLiteral("[]:*?/\\");
        name.append(refused.contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c);
    }
    // An apostrophe may not open or close the name.
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    name = cutXlsText(name, kMaxSheetNameLength);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("Sheet1");
    // Kept for the change history of shared workbooks.
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        name += u'_';
    return name;
}

} // namespace

struct XlsWorkbook::Sheet {
    XlsSheetData data;
};

XlsWorkbook::XlsWorkbook(const QString& sheetName) : sheet_(std::make_unique<Sheet>()) {
    sheet_->data.name = acceptableXlsSheetName(Strings::withValidSurrogates(sheetName));
}

XlsWorkbook::~XlsWorkbook() = default;

QString XlsWorkbook::sheetName() const {
    return sheet_->data.name;
}

void XlsWorkbook::setColumnWidth(int column, quint16 width) {
    if (column >= 0 && column < kMaxColumns)
        sheet_->data.columnWidths[column] = width;
}

int XlsWorkbook::addBoldFormat(const QString& fontName) {
    QString name = cutXlsText(Strings::withValidSurrogates(fontName), kMaxFontNameLength);
    if (name.isEmpty())
        name = QStringLiteral("Arial");
    QStringList& fonts = sheet_->data.boldFonts;
    qsizetype index = fonts.indexOf(name);
    if (index < 0) {
        index = fonts.size();
        fonts.append(name);
    }
    return int(XlsBiffStream::kFirstBoldXf + index);
}

bool XlsWorkbook::label(int row, int column, const QString& text, int format) {
    XlsSheetData& data = sheet_->data;
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns || text.size() > kMaxTextLength)
        return false;
    quint16 xf = XlsBiffStream::kDefaultCellXf;
    if (format != kDefaultFormat) {
        if (format < XlsBiffStream::kFirstBoldXf ||
            format >= XlsBiffStream::kFirstBoldXf + data.boldFonts.size())
            return false;
        xf = quint16(format);
    }
    if (!data.cells.empty()) {
        const XlsCell& last = data.cells.back();
        if (row < last.row || (row == last.row && column <= last.column))
            data.cellsInOrder = false;
    }
    // Half a character makes the whole workbook unreadable to some readers.
    data.cells.push_back(
        {data.strings.add(Strings::withValidSurrogates(text)), quint16(row), quint16(column), xf});
    return true;
}

bool XlsWorkbook::save(const QString& path, QString* error, QString* reason) const {
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [error, reason, &shown](const QString& sentence, const QString& why) {
        if (error)
            *error = sentence.arg(shown, why);
        if (reason)
            *reason = why;
        return false;
    };
    // Written beside the target and renamed over it: a failed write leaves any earlier file as it was.
    // No flush to disk: the export reads the file straight back, and the shell's own save is the one
    // that must survive a crash. Unbuffered, so a full disk is told by the write that met it.
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return fail(QStringLiteral("The workbook could not be opened for writing at %1: %2."),
                    FileWriting::reason(file));
    }
    const bool written =
        CompoundFileWriter::write(file, QStringLiteral("Workbook"), XlsBiffStream::build(sheet_->data)) &&
        file.flush();
    const QString why = FileWriting::reason(file);
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(partial);
        return fail(QStringLiteral("The workbook could not be written in full to %1: %2."), why);
    }
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString renameWhy = FileWriting::systemReason(errno);
        QFile::remove(partial);
        return fail(QStringLiteral("The workbook could not be saved as %1: %2."), renameWhy);
    }
    return true;
}
