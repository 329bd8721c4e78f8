/*
 * Reads a picture back through a separate Python process, so that the check does not rest on Qt's
 * own image code. pilPython() finds out whether Pillow can be imported, and callers ask it first;
 * readWithPil() then runs the reader script and turns its JSON output into a PilPicture.
 */
#include "PilReader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

QString pilPython() {
    // Debian's own interpreter carries python3-pil; another one first on PATH may not.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return {};
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL")});
    // waitForFinished() also returns false when the process could not start, so this covers a
    // failed start, a timeout, a crash and a missing module.
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return {};
    return python;
}

PilPicture readWithPil(const QString& path, const QList<QColor>& colours) {
    PilPicture picture;
    QStringList arguments{QStringLiteral(CHART_READER_SCRIPT), path};
    // Each colour is one argument such as "230,85,13", in the caller's order, which the tests rely
    // on to match the counts.
    for (const QColor& colour : colours)
        arguments.append(QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        // A non-empty failure is the only sign of an error.
        picture.failure =
            QStringLiteral("Pillow could not read %1: %2 %3")
                .arg(path, reader.errorString(), QString::fromUtf8(reader.readAllStandardError()));
        return picture;
    }
    const QJsonObject out = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    picture.format = out[u"format"].toString();
    picture.width = out[u"width"].toInt();
    picture.height = out[u"height"].toInt();
    picture.mode = out[u"mode"].toString();
    picture.colours = out[u"colours"].toInt();
    for (const QJsonValue& count : out[u"counts"].toArray())
        picture.counts.append(count.toInt());
    return picture;
}
