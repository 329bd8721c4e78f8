#pragma once

#include <QByteArray>
#include <QString>

class MatrixResponse;

// Reads a table reply straight from its JSON text into the records, without building a JSON document
// first: large replies cost their records' memory only, and are read in one pass.
class MatrixReplyReader {
public:
    MatrixReplyReader() = delete;

    // Fills the response as MatrixResponse::FromDictionary does. False with a sentence in *error for text
    // that is not JSON, a reply that is not an object, or parts that cannot be read.
    static bool read(const QByteArray& data, MatrixResponse* response, QString* error);

    // The sentences of refusal, shared with the reading of parsed replies.
    // "the row at index 2 of the table at index 0"
    static QString place(const char* kind, qsizetype index, const QString& owner);
    static QString notAnObject(const QString& place);
    static QString notAList(QLatin1StringView key, const QString& owner);
    static QString notJson(const QString& what, qsizetype offset);
    static QString notAnObjectReply();
};
