#pragma once

#include <QByteArray>
#include <QString>

class MatrixResponse;

// Reads a table reply's JSON text straight into the records, in one pass over its tokens that visits, and
// so checks, every value. Text that pass does not take (text that is not JSON, parts of the wrong kind)
// goes to Qt's reader, which decides and words the refusal: a table reply accepts and reads what a single
// reply, read by Qt, does. Values Qt reads that JSON's grammar does not are read where they stand. A number
// that a double would show as another number (1e400, 2^64, -0) is kept as written, as text, where Qt
// would refuse the whole reply or change the number.
class MatrixReplyReader {
public:
    MatrixReplyReader() = delete;

    // Where a part sits in the reply. Parts are many and refusals rare, so it becomes text only in a
    // refusal: "the row at index 2 of the table at index 0 of the reply".
    struct Place {
        const char* kind = nullptr; // null: the reply itself
        qsizetype index = 0;
        const Place* owner = nullptr;

        QString text() const;
    };

    // Fills the response as MatrixResponse::FromDictionary does. False with a sentence in *error for text
    // that is not JSON, a reply that is not an object, or parts that cannot be read.
    static bool read(const QByteArray& data, MatrixResponse* response, QString* error);
    // The one pass alone: false, with the response half filled, where Qt's reader must decide.
    static bool readDirect(const QByteArray& data, MatrixResponse* response);

    // The sentences of refusal, shared with the reading of parsed replies.
    static QString notAnObject(const Place& place);
    static QString notAList(QLatin1StringView key, const Place& owner);
    static QString notJson(const QString& what, qsizetype offset);
    static QString notAnObjectReply();
};
