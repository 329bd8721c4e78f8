#pragma once

#include "core/bridge/MatrixResponse.h"
#include "core/bridge/ReplyTokens.h"

#include <QString>
#include <QVariant>
#include <string>

// Comparisons of read replies down to the kind of every value: QVariant's own == calls 1 and 1.0 equal,
// and a null text equal to an empty one. Shared by the tests and the fuzz target.

inline bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(*it, y.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QString:
        return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    default:
        return a == b;
    }
}

inline bool sameText(const QString& a, const QString& b) {
    return a == b && a.isNull() == b.isNull();
}

// Whether a is the text of a number that the table reader keeps as written, where b is the number Qt read.
inline bool sameNumberKeptAsWritten(const QVariant& a, const QVariant& b) {
    if (a.typeId() != QMetaType::QString ||
        (b.typeId() != QMetaType::Double && b.typeId() != QMetaType::LongLong))
        return false;
    const std::string text = a.toString().toStdString();
    ReplyText::Number number;
    return ReplyText::readNumber(text, &number) && number.written;
}

// Where two replies differ first, or an empty string when they are the same. With numbersAsWritten, b was
// read by Qt, and a cell of a that holds a number as written may stand for the number Qt read.
inline QString replyDifference(const MatrixResponse& a, const MatrixResponse& b,
                               bool numbersAsWritten = false) {
    if (a.Success != b.Success || !sameText(a.Message, b.Message) || !sameText(a.Id, b.Id))
        return QStringLiteral("reply fields");
    if (a.Tables.size() != b.Tables.size())
        return QStringLiteral("table count");
    for (qsizetype t = 0; t < a.Tables.size(); ++t) {
        const ResponseTable& x = *a.Tables[t];
        const ResponseTable& y = *b.Tables[t];
        const QString table = QStringLiteral("table %1: ").arg(t);
        if (!sameText(x.Name, y.Name) || x.CurrentPage != y.CurrentPage || x.TotalPages != y.TotalPages)
            return table + QStringLiteral("fields");
        if (x.Columns.size() != y.Columns.size())
            return table + QStringLiteral("column count");
        for (qsizetype c = 0; c < x.Columns.size(); ++c) {
            const ResponseColumn& p = x.Columns[c];
            const ResponseColumn& q = y.Columns[c];
            if (!sameText(p.Name, q.Name) || !sameText(p.Header, q.Header) || !sameText(p.Type, q.Type) ||
                p.Length != q.Length || p.Order != q.Order || !sameText(p.Hide, q.Hide))
                return table + QStringLiteral("column %1").arg(c);
        }
        if (x.Rows.size() != y.Rows.size())
            return table + QStringLiteral("row count");
        for (qsizetype r = 0; r < x.Rows.size(); ++r) {
            const ResponseRow& p = *x.Rows[r];
            const ResponseRow& q = *y.Rows[r];
            if (p.Order != q.Order || p.Columns.size() != q.Columns.size())
                return table + QStringLiteral("row %1").arg(r);
            for (qsizetype c = 0; c < p.Columns.size(); ++c) {
                if (p.Columns[c].Column != q.Columns[c].Column ||
                    (!sameValue(p.Columns[c].Value, q.Columns[c].Value) &&
                     !(numbersAsWritten && sameNumberKeptAsWritten(p.Columns[c].Value, q.Columns[c].Value))))
                    return table + QStringLiteral("row %1 cell %2").arg(r).arg(c);
            }
        }
    }
    return {};
}
