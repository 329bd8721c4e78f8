// Arbitrary bytes as a table reply. The reader must never misbehave, must give a sentence with every
// refusal, and must read what Qt's reading of the same text (the way single replies are read) gives, but
// for numbers a double cannot hold, which it keeps as written.
#include "ReplyDifference.h"
#include "core/bridge/MatrixResponse.h"

#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    MatrixResponse response;
    QString error;
    const bool read = response.FromJSON(text, &error);
    if (!read && error.isEmpty())
        fail("refused without a sentence");

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt refuses numbers beyond a double's range, which the reader keeps as written.
        if (read && parseError.error != QJsonParseError::IllegalNumber)
            fail("read text that Qt refuses:", parseError.errorString());
        return 0;
    }
    if (!document.isObject()) {
        if (read)
            fail("read a reply that is no object");
        return 0;
    }
    MatrixResponse parsed;
    QString parsedError;
    const bool parsedRead = parsed.FromDictionary(document.object(), &parsedError);
    if (read != parsedRead || error != parsedError)
        fail("verdict differs from the parsed reply's:", error + QStringLiteral(" / ") + parsedError);
    if (read) {
        const QString difference = replyDifference(response, parsed, true);
        if (!difference.isEmpty())
            fail("records differ from the parsed reply's:", difference);
    }
    return 0;
}
