// A reader asks for the word and sentence at the caret after each key: on the bridges list's Search field
// and the bridge form's Bridge Server field the caret stands at the end of what was typed, where the answer
// is nothing, at once; in the middle it is the word or sentence there.
#include "AppFixture.h"

namespace {

class BridgeReaderQuestionsTest : public AppFixture {
protected:
    void expectAnswers(const QString& fieldName) {
        QAccessibleInterface* field = waitFor(fieldName, QAccessible::EditableText);
        ASSERT_NE(field, nullptr) << fieldName.toStdString();
        ASSERT_NE(field->textInterface(), nullptr);
        struct Case {
            QString typed;
            int offset; // -2 is the caret
            QAccessible::TextBoundaryType type;
            QString said;
            int start;
        };
        const Case cases[] = {
            {"abc", 3, QAccessible::WordBoundary, "", -1},
            {"abc", -2, QAccessible::WordBoundary, "", -1},
            {"abc", 3, QAccessible::SentenceBoundary, "", -1},
            {"abc def", 7, QAccessible::WordBoundary, "", -1},
            {"abc def", 5, QAccessible::WordBoundary, "def", 4},
            {"Hello world.", 12, QAccessible::SentenceBoundary, "", -1},
            {"Hello world.", 3, QAccessible::SentenceBoundary, "Hello world.", 0},
            {"srv-lab-01", -2, QAccessible::WordBoundary, "", -1},
            {"srv-lab-01", 9, QAccessible::WordBoundary, "01", 8},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(fieldName.toStdString() + ": " + c.typed.toStdString() + " at " +
                         std::to_string(c.offset));
            ASSERT_TRUE(AccessibleTree::typeInto(field, c.typed));
            ASSERT_EQ(field->textInterface()->cursorPosition(), c.typed.size());
            int start = 0;
            int end = 0;
            EXPECT_EQ(field->textInterface()->textAtOffset(c.offset, c.type, &start, &end), c.said);
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.start < 0 ? -1 : c.start + c.said.size());
        }
    }
};

TEST_P(BridgeReaderQuestionsTest, theSearchAndBridgeServerFieldsAnswerAtTheirEnd) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
    expectAnswers(QStringLiteral("Search"));
    ASSERT_TRUE(
        AccessibleTree::typeInto(waitFor(QStringLiteral("Search"), QAccessible::EditableText), QString()));

    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(AccessibleTree::press(add));
    expectAnswers(QStringLiteral("Bridge Server"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, BridgeReaderQuestionsTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
