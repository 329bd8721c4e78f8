#pragma once

#include <QString>
#include <QStringList>

// The colouring rules of one source page, as the PC sends them with the file.
struct SyntaxHighlight {
    QStringList keywords;
    // One regular expression for the language's comments; may hold the two-character escapes \r and \n
    // for line ends, which the first colouring turns into real ones.
    QString comments;
    // Zero-based line to select once the page is shown; 0 is none.
    quint64 highlightLine = 0;

    bool colours() const { return !keywords.isEmpty() || !comments.isEmpty(); }
};
