#pragma once

#include <QString>
#include <QTextDocument>
#include <memory>

// Rich text helpers: the document stands for an attributed string.
class AttributedStringVantelLib {
public:
    AttributedStringVantelLib() = delete;

    // A copy of the text in which the first occurrence of `text` became `linkText`, a link to the
    // address (percent-escaped as UTF-8). Without an occurrence the copy is unchanged.
    static std::unique_ptr<QTextDocument> replaceText(const QTextDocument& attributed, const QString& text,
                                                      const QString& linkText, const QString& url);
};
