#include "XlrdReader.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Debian's own interpreter carries python3-xlrd; another one first on PATH (pyenv, say) may not.
QString xlrdPython() {
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

QList<XlrdFont> fontsFrom(const QJsonArray& array) {
    QList<XlrdFont> fonts;
    for (const QJsonValue& value : array) {
        const QJsonObject font = value.toObject();
        fonts.append({font[u"name"].toString(), font[u"weight"].toInt(), font[u"bold"].toBool()});
    }
    return fonts;
}

} // namespace

XlrdWorkbook readWithXlrd(const QString& path, bool withCells) {
    XlrdWorkbook book;
    QProcess reader;
    reader.start(xlrdPython(), {QStringLiteral(XLS_READER_SCRIPT), path,
                                withCells ? QStringLiteral("cells") : QStringLiteral("digest")});
    if (!reader.waitForFinished(300000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        book.failure =
            QStringLiteral("xlrd could not read %1 (python3-xlrd is installed by scripts/setup.sh): %2 %3")
                .arg(path, reader.errorString(), QString::fromUtf8(reader.readAllStandardError()));
        return book;
    }
    QJsonParseError error;
    const QJsonObject out = QJsonDocument::fromJson(reader.readAllStandardOutput(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        book.failure = QStringLiteral("The reader's output is not JSON: ") + error.errorString();
        return book;
    }
    for (const QJsonValue& name : out[u"sheets"].toArray())
        book.sheets.append(name.toString());
    book.rows = out[u"rows"].toInt();
    book.columns = out[u"columns"].toInt();
    for (const QJsonValue& row : out[u"cells"].toArray()) {
        QStringList texts;
        for (const QJsonValue& cell : row.toArray())
            texts.append(cell.isString() ? cell.toString() : XlrdWorkbook::kNotText);
        book.cells.append(texts);
    }
    book.nonTextCells = out[u"nonText"].toInt();
    const QJsonObject widths = out[u"widths"].toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it)
        book.widths.insert(it.key().toInt(), it.value().toInt());
    book.headerFonts = fontsFrom(out[u"headerFonts"].toArray());
    book.bodyFonts = fontsFrom(out[u"bodyFonts"].toArray());
    book.digest = out[u"digest"].toString();
    book.extSstProblem = out[u"extsstProblem"].toString();
    return book;
}

QString xlrdDigest(const QList<QStringList>& rows) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QStringList& row : rows) {
        for (const QString& cell : row) {
            hash.addData(cell.toUtf8());
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}
