/*
 * Builds a form's root from a JSON description held in the application's Qt resources and, where
 * data is given, binds that data to it. The file-based entry points go through readBundleJson and
 * end in initWithJSON, which does the building. A file that cannot be read or parsed becomes an
 * invalid QVariant, which as a description still goes to the builder and as data leaves the form
 * unbound.
 */
#include "forms/binding/FmRootBuilder.h"
#include "forms/model/FmRootElement.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The parsed bundle file ":/<name>.json"; invalid, after a log line, when it cannot be read or parsed.
QVariant readBundleJson(const QString& name) {
    QFile file(QStringLiteral(":/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Couldn't read any data for JSON file named: %1").arg(name);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << QStringLiteral("Parsing error: %1").arg(error.errorString());
        return {};
    }
    return document.toVariant();
}

} // namespace

FmRootElementPtr FmRootElement::initWithJSONFile(const QString& name, const QVariant& data) {
    return initWithJSON(readBundleJson(name), data);
}

FmRootElementPtr FmRootElement::initWithJSON(const QVariant& description, const QVariant& data) {
    FmRootElementPtr root = FmRootBuilder().buildWithObject(description);
    // Binding comes after the build because it works on the finished tree.
    if (data.isValid())
        root->bindToObject(data);
    return root;
}

FmRootElementPtr FmRootElement::initWithJSONFileAndDataJSONFile(const QString& name,
                                                                const QString& dataName) {
    return initWithJSONFile(name, readBundleJson(dataName));
}

FmRootElementPtr FmRootElement::rootForJSON(const QString& name) {
    return initWithJSONFile(name);
}

FmRootElementPtr FmRootElement::rootForJSON(const QString& name, const QVariant& object) {
    FmRootElementPtr root = initWithJSONFile(name);
    // The object is set on the finished root, not passed as binding data.
    root->setObject(object);
    return root;
}
