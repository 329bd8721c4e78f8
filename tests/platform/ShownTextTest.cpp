/*
 * Checks the cutting of long texts and the replacing of NUL characters by a visible symbol, first
 * through a table of inputs, limits and results, then by whether an unchanged text keeps its
 * buffer.
 */
#include "platform/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownTextTest, aLongTextShowsItsBeginningWithAnEllipsisAndNulsAsTheirSymbol) {
    // After "ab" the face takes the third and fourth units, so a limit of 3 gives up the whole
    // pair and shows two units, while 4 keeps it.
    const QString face = QStringLiteral("\U0001F600"); // two units
    const struct {
        const char* name;
        QString text;
        qsizetype maxUnits;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {"cut", QStringLiteral("abcd"), 3, QStringLiteral("abc\u2026")},
        {"NULs", QStringLiteral("a") + QChar(QChar::Null) + QStringLiteral("b") + QChar(QChar::Null), 10,
         QStringLiteral("a\u2400b\u2400")},
        {"never half a surrogate pair", QStringLiteral("ab") + face + QStringLiteral("c"), 3,
         QStringLiteral("ab\u2026")},
        {"a whole pair at the end", QStringLiteral("ab") + face + QStringLiteral("c"), 4,
         QStringLiteral("ab") + face + QStringLiteral("\u2026")},
        {"empty", QString(), 3, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText::beginning(c.text, c.maxUnits), c.shown);
    }
    // With no limit given the cut falls at CellUnits, and the ellipsis is the one unit more.
    EXPECT_EQ(ShownText::beginning(QString(ShownText::CellUnits * 3, QLatin1Char('x'))).size(),
              ShownText::CellUnits + 1);
}

TEST(ShownTextTest, nulsAreShownAndTextWithoutThemIsShared) {
    const QString plain = QStringLiteral("plain text");
    const QString shown = ShownText::withNullsShown(plain);
    // Equal pointers mean a shared buffer; comparing the texts would also pass for a copy.
    EXPECT_EQ(shown.constData(), plain.constData());
    EXPECT_EQ(ShownText::withNullsShown(QStringLiteral("a") + QChar(QChar::Null)), QStringLiteral("a\u2400"));
}

} // namespace
