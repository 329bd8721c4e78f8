// A paste with nothing on the clipboard (nothing copied since log-on, or the program that copied has
// quit) leaves what was typed as it is; Qt's own text control reads past an empty list of formats then.
#include "platform/text/ExactTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Editor {
    const char* name;
    std::function<QWidget*()> make;
    std::function<QString(QWidget*)> text;
    std::function<void(QWidget*)> paste;
};

const Editor kEditors[] = {
    {"text editor",
     [] {
         auto* editor = new ExactTextEdit;
         editor->setPlainText(QStringLiteral("typed\r\nkept"));
         return editor;
     },
     [](QWidget* w) { return static_cast<ExactTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { static_cast<ExactTextEdit*>(w)->paste(); }},
    {"line field",
     [] {
         auto* field = new QLineEdit;
         field->setText(QStringLiteral("typed"));
         return field;
     },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { static_cast<QLineEdit*>(w)->paste(); }},
};

class EmptyClipboardPasteTest : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(EmptyClipboardPasteTest, aPasteOfNothingLeavesTheTextAsItWas) {
    const struct {
        const char* name;
        std::function<void()> empty;
    } clipboards[] = {
        {"cleared", [] { QGuiApplication::clipboard()->clear(); }},
        // What a desktop clipboard hands over when it holds nothing: data without a single format.
        {"holding no formats", [] { QGuiApplication::clipboard()->setMimeData(new QMimeData); }},
    };
    const struct {
        const char* name;
        std::function<void(const Editor&, QWidget*)> paste;
    } pastes[] = {
        {"Ctrl+V", [](const Editor&, QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](const Editor&, QWidget* w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the menu's Paste", [](const Editor& e, QWidget* w) { e.paste(w); }},
    };
    for (const Editor& editor : kEditors) {
        for (const auto& clipboard : clipboards) {
            for (const auto& paste : pastes) {
                SCOPED_TRACE(std::string(editor.name) + ", " + clipboard.name + ", " + paste.name);
                std::unique_ptr<QWidget> widget(editor.make());
                widget->show();
                widget->setFocus();
                const QString before = editor.text(widget.get());
                clipboard.empty();
                paste.paste(editor, widget.get());
                EXPECT_EQ(editor.text(widget.get()), before);
            }
        }
    }
}

// The guard lets a clipboard that holds text through as before.
TEST_F(EmptyClipboardPasteTest, aClipboardWithTextStillPastes) {
    for (const Editor& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        std::unique_ptr<QWidget> widget(editor.make());
        widget->show();
        widget->setFocus();
        const QString before = editor.text(widget.get());
        QGuiApplication::clipboard()->setText(QStringLiteral("+xy!"));
        QTest::keyClick(widget.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(editor.text(widget.get()).contains(QStringLiteral("+xy!"))) << before.toStdString();
        EXPECT_EQ(editor.text(widget.get()).size(), before.size() + 4);
    }
}

} // namespace
