#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads the bytes of a text file another program may have written, as a careful editor does: a byte order
// mark decides; else valid UTF-8, or UTF-8 with a few bytes that are none, is UTF-8; else Windows-1252.
// Whatever cannot be read as a character of the encoding (a byte that is none, half a surrogate pair, an
// odd last byte) shows as U+FFFD and is marked, so the user can be told where before it is saved over.
namespace TextFileDecoding {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

enum class MarkKind {
    InvalidBytes,  // bytes that are no character of the encoding
    LoneSurrogate, // half a surrogate pair
    CutShort,      // bytes at the end too few for a whole character
};

// One place where the text shown is not what the file holds.
struct Mark {
    qint64 offset = 0; // of the first byte, from the start of the file
    QByteArray bytes;
    MarkKind kind = MarkKind::InvalidBytes;
};

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    // The first few marks only; markCount counts them all.
    QList<Mark> marks;
    qint64 markCount = 0;

    // Whether the text written back in its encoding gives the file's bytes again.
    bool isExact() const { return markCount == 0; }
};

// How many marks are kept in DecodedText::marks.
inline constexpr qsizetype KeptMarks = 3;

DecodedText decode(const QByteArray& data);

// "UTF-8", "UTF-16LE", "Windows-1252" ...
QString encodingName(Encoding encoding);

} // namespace TextFileDecoding
