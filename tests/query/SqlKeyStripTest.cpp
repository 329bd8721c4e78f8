// The SQL key strip: its 36 keys in columns of five, and what a tapped key puts into the query view of a
// studio tab and into a line edit.
#include "QueryFixture.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/ViewTag.h"
#include "query/SqlKeyboardView.h"
#include "shell/theme/ThemeFonts.h"

#include <QLineEdit>

namespace {

class SqlKeyStripTest : public QueryFixture {
protected:
    // The studio's query view with the focus and the strip shown under its accessory.
    SqlKeyboardView* showStrip(QueryStudioViewController* studio) {
        QueryStudioContentViewController* shown = studio->contentController();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        shown->query()->setFocus(Qt::MouseFocusReason);
        SarvikKeyboardControls* accessory = shown->keyboardControls();
        EXPECT_TRUE(accessory->isVisible());
        EXPECT_NE(accessory->buttonSQL(), nullptr) << "the query view asks for the bar with the SQL button";
        if (!accessory->buttonSQL())
            return nullptr;
        QTest::mouseClick(accessory->buttonSQL(), Qt::LeftButton);
        return dynamic_cast<SqlKeyboardView*>(accessory->sqlKeyboardView());
    }

    // Taps the key of that keyword, scrolling it into the strip's sight first.
    static void tapKey(SqlKeyboardView* strip, const QString& keyword) {
        const qint64 item = strip->keywords.indexOf(keyword);
        ASSERT_GE(item, 0) << keyword.toStdString();
        strip->scrollToItem(item);
        QCoreApplication::processEvents();
        CollectionViewCell* cell = strip->cellForItem(item);
        ASSERT_NE(cell, nullptr);
        auto* key = viewWithTag<BButton>(cell, SqlKeyboardView::keyTag);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), keyword);
        QTest::mouseClick(key, Qt::LeftButton);
    }
};

// 36 keys in the given order, 80 x 30, five to a column inside 5-point insets and spacing, so the last
// key stands alone in the eighth column; "*" in the bold 20-point font, the others in the small one.
TEST_F(SqlKeyStripTest, thirtySixKeysFillEightColumnsOfFive) {
    const QStringList expected{
        "SELECT", "*",    "FROM",  "WHERE",     "DISTINCT", "ORDER BY",   "GROUP BY", "HAVING", "OR",
        "AND",    "JOIN", "INNER", "LEFT",      "RIGHT",    "INSERT",     "UPDATE",   "DELETE", "CREATE",
        "ALTER",  "DROP", "IF",    "ELIF",      "CASE",     "WHEN",       "THEN",     "BEGIN",  "END",
        "TABLE",  "VIEW", "INDEX", "PROCEDURE", "FUNCTION", "CONSTRAINT", "TRIGGER",  "COMMIT", "ROLLBACK"};
    QueryStudioViewController* studio = openStudio();
    SqlKeyboardView* strip = showStrip(studio);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->keywords, expected);
    EXPECT_EQ(strip->height(), 200);
    EXPECT_EQ(strip->accessibleName(), QStringLiteral("SQL keywords"));
    // The toolbar colour between the keys.
    const QImage drawn = strip->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(2, 2), Theme::current()->toolbarColor());
    CollectionViewLayout* layout = strip->collectionViewLayout();
    for (qint64 i = 0; i < expected.size(); ++i) {
        const QRectF frame = layout->layoutAttributesForItem(i).frame;
        EXPECT_EQ(frame, QRectF(5 + (i / 5) * 85, 5 + (i % 5) * 35, 80, 30)) << expected.at(i).toStdString();
    }
    EXPECT_EQ(layout->collectionViewContentSize().width(), 5 + 8 * 85);

    for (const QString& keyword : {QStringLiteral("*"), QStringLiteral("SELECT")}) {
        const qint64 item = strip->keywords.indexOf(keyword);
        CollectionViewCell* cell = strip->cellForItem(item);
        ASSERT_NE(cell, nullptr);
        auto* key = viewWithTag<BButton>(cell, SqlKeyboardView::keyTag);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->accessibleName(), keyword);
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
        const QFont expectedFont = keyword == QLatin1String("*")
                                       ? ThemeFonts::fontWithName(ThemeFonts::family() + "-Bold", 20)
                                       : Theme::current()->subbuttonTitleFont();
        EXPECT_EQ(key->font(), expectedFont);
    }
}

// In the query view the keyword and a blank go in front of the selection, which stays selected after
// them; in a line edit the keyword replaces the selection, without a blank.
TEST_F(SqlKeyStripTest, aKeyInsertsItsKeywordAtTheCursor) {
    struct Case {
        const char* editor; // "query" or "line"
        const char* keyword;
        const char* text;
        int start;
        int length;
        const char* expected;
        int newStart;
        int newLength;
    };
    const Case cases[] = {
        {"query", "*", "FROM t", 0, 0, "* FROM t", 2, 0},
        {"query", "ORDER BY", "SELECT a FROM t ", 16, 0, "SELECT a FROM t ORDER BY ", 25, 0},
        {"query", "WHERE", "SELECT a FROM t x = 1", 16, 5, "SELECT a FROM t WHERE x = 1", 22, 5},
        {"query", "GROUP BY", "", 0, 0, "GROUP BY ", 9, 0},
        {"line", "WHERE", "ab", 1, 0, "aWHEREb", 6, 0},
        {"line", "FROM", "abcd", 1, 2, "aFROMd", 5, 0},
    };
    QueryStudioViewController* studio = openStudio();
    SqlKeyboardView* strip = showStrip(studio);
    ASSERT_NE(strip, nullptr);
    QPlainTextEdit* query = studio->contentController()->query();
    // A line edit served by the same accessory and strip.
    auto* line = new QLineEdit(studio->contentController()->view());
    line->setAccessibleName(QStringLiteral("Name"));
    line->show();
    SarvikKeyboardControls* accessory = studio->contentController()->keyboardControls();
    accessory->setTextFields({query, line});
    accessory->reloadTextFields();

    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.editor) + " " + test.keyword + " into \"" + test.text + "\"");
        const bool intoQuery = QLatin1String(test.editor) == QLatin1String("query");
        if (intoQuery) {
            query->setFocus(Qt::MouseFocusReason);
            query->setPlainText(QString::fromUtf8(test.text));
            QTextCursor cursor = query->textCursor();
            cursor.setPosition(test.start);
            cursor.setPosition(test.start + test.length, QTextCursor::KeepAnchor);
            query->setTextCursor(cursor);
        } else {
            line->setFocus(Qt::MouseFocusReason);
            line->setText(QString::fromUtf8(test.text));
            line->setCursorPosition(test.start);
            if (test.length)
                line->setSelection(test.start, test.length);
        }
        QWidget* field = intoQuery ? static_cast<QWidget*>(query) : line;
        if (InputDock::inputView(field) != strip)
            QTest::mouseClick(accessory->buttonSQL(), Qt::LeftButton);
        ASSERT_EQ(InputDock::inputView(field), strip);
        tapKey(strip, QString::fromUtf8(test.keyword));
        EXPECT_TRUE(field->hasFocus());
        if (intoQuery) {
            EXPECT_EQ(query->toPlainText(), QString::fromUtf8(test.expected));
            EXPECT_EQ(query->textCursor().selectionStart(), test.newStart);
            EXPECT_EQ(query->textCursor().selectionEnd() - query->textCursor().selectionStart(),
                      test.newLength);
        } else {
            EXPECT_EQ(line->text(), QString::fromUtf8(test.expected));
            EXPECT_EQ(line->cursorPosition(), test.newStart);
            EXPECT_FALSE(line->hasSelectedText());
        }
    }
}

// "SQL" again brings the keyboard back and leaves the text as it was.
TEST_F(SqlKeyStripTest, aSecondSqlBringsTheKeyboardBack) {
    QueryStudioViewController* studio = openStudio();
    SqlKeyboardView* strip = showStrip(studio);
    ASSERT_NE(strip, nullptr);
    QPlainTextEdit* query = studio->contentController()->query();
    query->setPlainText(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(strip->isVisible());
    QTest::mouseClick(studio->contentController()->keyboardControls()->buttonSQL(), Qt::LeftButton);
    EXPECT_EQ(InputDock::inputView(query), nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(query->hasFocus());
    EXPECT_EQ(query->toPlainText(), QStringLiteral("SELECT 1"));
}

} // namespace
