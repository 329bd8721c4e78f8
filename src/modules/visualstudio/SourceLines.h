#pragma once

#include <QString>
#include <QStringList>

// A file's text cut where a text document starts a new line, with the exact characters that ended each
// line, so that the lines a user edited can be put back among the untouched ones as they came.
class SourceLines {
public:
    SourceLines() = default;
    // Cuts at "\r\n", a lone "\r", "\n", U+2029 and the document's frame marks, as a text document does;
    // U+2028 and everything else stay inside their line.
    explicit SourceLines(const QString& text);

    // The line end the file uses most ("\r\n", "\n" or "\r"); "\r\n" for a file with none, as the PC's.
    QString mostUsedEnd() const;

    // The text of these lines, now as shown: the lines left as they were, found by the fewest lines
    // added and removed, keep their own line ends wherever the edits moved them; between two of them the
    // edited lines keep the ends of the lines they replace, counted from the end, and the lines added
    // take the file's most used end.
    QString joined(const QStringList& shown) const;

private:
    // One more line than line ends: the last line has none.
    QStringList lines_{QString()};
    QStringList ends_;
};
