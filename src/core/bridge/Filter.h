#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <memory>

// One filter of a requested table. AndOr and Operator hold the localized texts the user picked.
class Filter {
    Q_GADGET
    Q_PROPERTY(QString AndOr MEMBER AndOr)
    Q_PROPERTY(QString Header MEMBER Header)
    Q_PROPERTY(QString Operator MEMBER Operator)
    Q_PROPERTY(QString Value MEMBER Value)
    Q_PROPERTY(QString SQL MEMBER SQL)
    Q_PROPERTY(QString Column MEMBER Column)
public:
    virtual ~Filter() = default;

    QString AndOr;
    QString Header;
    QString Operator;
    QString Value;
    QString SQL;
    QString Column;

    // The wire object: operator and conjunction in their English wire text.
    QJsonObject toDictionary() const;
    QJsonObject toDictionary(const QHash<QString, QString>& wireTexts) const;

    // Localized operator and conjunction text -> wire text, built from the current string table.
    static QHash<QString, QString> wireTexts();
};

using FilterPtr = std::shared_ptr<Filter>;
Q_DECLARE_METATYPE(FilterPtr)
