/*
 * Swaps the first match of a phrase in a rich text document for an underlined link, working on a
 * clone so the caller's document stays as it was.
 */
#include "shell/web/AttributedStringVantelLib.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QUrl>

std::unique_ptr<QTextDocument> AttributedStringVantelLib::replaceText(const QTextDocument& attributed,
                                                                      const QString& text,
                                                                      const QString& linkText,
                                                                      const QString& url) {
    std::unique_ptr<QTextDocument> copy(attributed.clone());
    if (text.isEmpty())
        return copy;
    QTextCursor found = copy->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return copy;
    // Characters that may not stand in an address are escaped; the rest stays as written.
    const QUrl link = QUrl::fromEncoded(QUrl::toPercentEncoding(url, "!#$&'()*+,/:;=?@[]~"));
    // Taken from the last matched character, so the link keeps the font and colour found there.
    QTextCharFormat format = found.charFormat();
    format.setAnchor(true);
    format.setAnchorHref(link.toString(QUrl::FullyEncoded));
    format.setFontUnderline(true);
    // The search left the match selected, so inserting replaces it.
    found.insertText(linkText, format);
    return copy;
}
