#include "reports/xls/XlsWorkbook.h"

struct XlsWorkbook::Sheet {
    QString name;
};

XlsWorkbook::XlsWorkbook(const QString& sheetName) : sheet_(std::make_unique<Sheet>()) {
    sheet_->name = sheetName;
}

XlsWorkbook::~XlsWorkbook() = default;

QString XlsWorkbook::sheetName() const {
    return sheet_->name;
}

void XlsWorkbook::setColumnWidth(int, quint16) {}

int XlsWorkbook::addBoldFormat(const QString&) {
    return kDefaultFormat;
}

bool XlsWorkbook::label(int, int, const QString&, int) {
    return false;
}

bool XlsWorkbook::save(const QString&, QString* error) const {
    if (error)
        *error = QStringLiteral("The workbook writer is not built yet.");
    return false;
}
