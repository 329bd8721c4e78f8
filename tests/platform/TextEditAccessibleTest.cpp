// Text set into a multi-line text view through the accessibility interface, as screen readers and voice
// input set it: a view the user cannot edit (read-only or disabled) says so and keeps its text on every
// road in, while an editable one takes the text as typing would; reading works either way.
#include "platform/text/TextEditAccessible.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One widget class under test, as functions over QWidget so that a single loop can drive them all.
// Kinds are crossed with the enabled and read-only cases and with each Road: a view is made, put
// in its state, edited through its accessible element, then read back both from the widget and
// from the element. The functions of one Kind cast down unchecked, so they may only be given a
// view its own make returned.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<QWidget>(const QString&)> make;
    std::function<QString(QWidget*)> shown;
    std::function<void(QWidget*, bool)> setReadOnly;
    // Rows that leave this out expect the role of an editable text; the browser's row overrides
    // it.
    QAccessible::Role role = QAccessible::EditableText;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {"plain", [](const QString& t) { return std::make_unique<QPlainTextEdit>(t); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
         [](QWidget* w, bool on) { static_cast<QPlainTextEdit*>(w)->setReadOnly(on); }},
        {"rich",
         [](const QString& t) {
             // QTextEdit's constructor from a string reads it as HTML, where a line break is mere
             // white space, so the text goes in through setPlainText to keep its two lines.
             auto view = std::make_unique<QTextEdit>();
             view->setPlainText(t);
             return view;
         },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); },
         [](QWidget* w, bool on) { static_cast<QTextEdit*>(w)->setReadOnly(on); }},
        // A browser is read as a document, and takes no text either when read-only.
        {"browser",
         [](const QString& t) {
             auto view = std::make_unique<QTextBrowser>();
             view->setPlainText(t);
             return view;
         },
         [](QWidget* w) { return static_cast<QTextBrowser*>(w)->toPlainText(); },
         [](QWidget* w, bool on) { static_cast<QTextBrowser*>(w)->setReadOnly(on); },
         QAccessible::Document},
    };
    return all;
}

// One way a client changes text through the interface. Offsets count from 0 with the line break as
// one character: in "Build\nfailed" the break is at 5, "failed" starts at 6 and the text ends at
// 12.
struct Road {
    const char* name;
    std::function<void(QAccessibleInterface*)> edit;
    // What an editable view holds afterwards, from "Build\nfailed".
    QString taken;
};

const std::vector<Road>& roads() {
    static const std::vector<Road> all{
        {"value", [](QAccessibleInterface* e) { e->setText(QAccessible::Value, QStringLiteral("Done")); },
         QStringLiteral("Done")},
        {"insert",
         [](QAccessibleInterface* e) { e->editableTextInterface()->insertText(5, QStringLiteral(" has")); },
         QStringLiteral("Build has\nfailed")},
        {"delete", [](QAccessibleInterface* e) { e->editableTextInterface()->deleteText(0, 6); },
         QStringLiteral("failed")},
        {"replace",
         [](QAccessibleInterface* e) {
             // The end offset is exclusive: 6 to 12 covers the whole second line and leaves the
             // break at 5 alone.
             e->editableTextInterface()->replaceText(6, 12, QStringLiteral("passed"));
         },
         QStringLiteral("Build\npassed")},
    };
    return all;
}

TEST(TextEditAccessibleTest, aViewTheUserCannotEditSaysSoAndKeepsItsTextOnEveryRoad) {
    struct Case {
        const char* name;
        bool enabled;
        bool readOnly;
        bool takes;
    };
    const QString before = QStringLiteral("Build\nfailed");
    for (const Kind& kind : kinds()) {
        // The last value is true only for a view both enabled and not read-only; either one alone
        // is enough to refuse text.
        for (const Case& c : {Case{"editable", true, false, true}, Case{"read-only", true, true, false},
                              Case{"disabled", false, false, false}, Case{"both", false, true, false}}) {
            for (const Road& road : roads()) {
                SCOPED_TRACE(std::string(kind.name) + ", " + c.name + ", by " + road.name);
                // A new view for each road, so that text taken by one road is not the starting
                // text of the next.
                std::unique_ptr<QWidget> view = kind.make(before);
                // Set in both directions, since a QTextBrowser starts out read-only and its
                // editable case needs that turned off.
                kind.setReadOnly(view.get(), c.readOnly);
                view->setEnabled(c.enabled);
                // The element belongs to Qt's accessibility cache and is not deleted here.
                QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view.get());
                ASSERT_NE(element, nullptr);
                EXPECT_EQ(element->role(), kind.role);
                EXPECT_EQ(element->state().readOnly, !c.takes);
                EXPECT_EQ(element->state().editable, c.takes);
                EXPECT_TRUE(element->state().multiLine);
                ASSERT_NE(element->textInterface(), nullptr);
                // Expected on views that refuse text too, so the refusal has to come from the edit
                // calls themselves; the roads also use this pointer unchecked.
                ASSERT_NE(element->editableTextInterface(), nullptr);

                road.edit(element);

                // A refused edit must leave all 12 characters, while a taken "value" leaves the 4
                // of "Done".
                const QString held = c.takes ? road.taken : before;
                EXPECT_EQ(kind.shown(view.get()).toStdString(), held.toStdString());
                EXPECT_EQ(element->text(QAccessible::Value).toStdString(), held.toStdString());
                EXPECT_EQ(element->textInterface()->characterCount(), held.size());
            }
        }
    }
}

// A read-only view is read as any other: its lines, the cursor and a selection the reader makes.
TEST(TextEditAccessibleTest, aReadOnlyViewIsReadLineByLineAndKeepsASelectionMadeThroughTheInterface) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> view =
            kind.make(QStringLiteral("Build started\nerror CS1002\nBuild failed"));
        kind.setReadOnly(view.get(), true);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view.get());
        ASSERT_NE(element, nullptr);
        QAccessibleTextInterface* text = element->textInterface();
        ASSERT_NE(text, nullptr);
        // No valid offset, so bounds left unset by the call below would fail the check.
        int start = -1;
        int end = -1;
        // "Build started" fills 0 to 12 and its break is 13, so the second line starts at 14 and
        // offset 16 lies inside "error". Trimming lets the line come with or without its break.
        EXPECT_EQ(text->textAtOffset(16, QAccessible::LineBoundary, &start, &end).trimmed().toStdString(),
                  "error CS1002");
        EXPECT_EQ(start, 14);
        EXPECT_EQ(text->text(14, 19).toStdString(), "error");

        text->setSelection(0, 14, 19);
        EXPECT_EQ(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        EXPECT_EQ(start, 14);
        EXPECT_EQ(end, 19);
        // The cursor stands at the selection's end, as after selecting forwards from 14.
        EXPECT_EQ(text->cursorPosition(), 19);
        text->removeSelection(0);
        EXPECT_EQ(text->selectionCount(), 0);
    }
}

} // namespace
