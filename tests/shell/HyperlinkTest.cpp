/*
 * Checks the replacement of a text in a document by a link: what is replaced, what stays untouched
 * and how the address is escaped. Each test builds a QTextDocument, passes it to replaceText and
 * reads the returned document back through links(), which lists its linked runs. The document
 * passed in is compared too, since the result must be a separate one.
 */
#include "shell/web/AttributedStringVantelLib.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// The links of a document: (text, address) of every linked run, in order.
QList<QPair<QString, QString>> links(const QTextDocument& document) {
    QList<QPair<QString, QString>> found;
    // Goes from blocks to fragments. A fragment is a run of one character format, so a link with
    // mixed formatting would count as several entries.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                found.append({fragment.text(), fragment.charFormat().anchorHref()});
        }
    }
    return found;
}

TEST(HyperlinkTest, turnsTheFirstOccurrenceIntoALink) {
    QTextDocument original;
    original.setPlainText(QStringLiteral("See the guide, then the guide again."));
    const auto linked = AttributedStringVantelLib::replaceText(
        original, QStringLiteral("guide"), QStringLiteral("user guide"),
        QStringLiteral("https://example.com/guide.pdf"));
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->toPlainText(), QStringLiteral("See the user guide, then the guide again."));
    const auto found = links(*linked);
    // The word occurs twice in the text, so a single link proves that the second occurrence was
    // left alone.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().first, QStringLiteral("user guide"));
    EXPECT_EQ(found.first().second, QStringLiteral("https://example.com/guide.pdf"));
    // The receiver stays as it was.
    EXPECT_EQ(original.toPlainText(), QStringLiteral("See the guide, then the guide again."));
    EXPECT_TRUE(links(original).isEmpty());
}

TEST(HyperlinkTest, aTextThatDoesNotOccurGivesAnUnchangedCopy) {
    QTextDocument original;
    original.setHtml(QStringLiteral("<p>Plain <b>bold</b> text</p>"));
    for (const QString& missing : {QStringLiteral("absent"), QStringLiteral("")}) {
        const auto copy = AttributedStringVantelLib::replaceText(original, missing, QStringLiteral("link"),
                                                                 QStringLiteral("https://example.com"));
        // Even with nothing to replace the caller gets a document of its own; comparing the HTML
        // shows that formatting such as the bold word came along.
        ASSERT_NE(copy.get(), &original);
        EXPECT_EQ(copy->toHtml(), original.toHtml());
        EXPECT_TRUE(links(*copy).isEmpty());
    }
}

TEST(HyperlinkTest, escapesTheAddressAsUtf8) {
    // A blank becomes %20, and "ä" becomes its two UTF-8 bytes, %C3%A4. The separators ?, =, & and
    // # keep their meaning and stay, while a percent sign that starts no escape becomes %25.
    const QList<QPair<QString, QString>> cases = {
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"https://example.com/ä?q=ü", "https://example.com/%C3%A4?q=%C3%BC"},
        {"https://example.com/x?a=1&b=2#top", "https://example.com/x?a=1&b=2#top"},
        {"https://example.com/50%", "https://example.com/50%25"},
    };
    for (const auto& [address, escaped] : cases) {
        SCOPED_TRACE(address.toStdString());
        QTextDocument original;
        original.setPlainText(QStringLiteral("here"));
        const auto linked = AttributedStringVantelLib::replaceText(original, QStringLiteral("here"),
                                                                   QStringLiteral("there"), address);
        const auto found = links(*linked);
        ASSERT_EQ(found.size(), 1);
        // Compared as std::string, which GoogleTest prints as readable text when the check fails.
        EXPECT_EQ(found.first().second.toStdString(), escaped.toStdString());
    }
}

} // namespace
