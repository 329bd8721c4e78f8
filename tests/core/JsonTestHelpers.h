#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <string>

// Compact, key-sorted text of a JSON object, so that failures print both sides readably.
inline std::string compactJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The object that the JSON literal stands for; an empty object marks a typo in the literal.
inline QJsonObject jsonObject(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
