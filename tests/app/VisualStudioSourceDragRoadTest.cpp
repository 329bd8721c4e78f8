// A long line on a Visual Studio source page in the real application, against a bridge on loopback that
// also plays the PC: a selection longer than a piece of the line, made with Shift+Right and dragged with
// the mouse within the page, moves, and Save sends the file with it moved and says the bridge's answer;
// Backspaces and Deletes on it undo in the steps of the line held whole.
#include "AppFixture.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"
#include "platform/text/ExactPlainText.h"
#include "support/RandomTextEdits.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kService = u"Quorral.Bridge.VisualStudio.Service"_s;

// "S0", a line of 5,000 letters and digits (in pieces on the page), "END".
QString customerSource() {
    const QString kinds = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString line;
    for (int i = 0; i < 5000; ++i)
        line += kinds.at(i % kinds.size());
    return u"S0\n"_s + line + u"\nEND\n"_s;
}

class VisualStudioSourceDragRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(u"SCREEN_HOME"_s);
        saveLoopbackBridge();
        // The same loopback server stands for the PC, so the re-pointed calls reach it too.
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(u"Build PC"_s));
        bridge.setHandler(kService, u"GetSolutionChild"_s, [](const QJsonObject&) {
            return FakeBridge::textTableReply(
                {"Id", "Name", "Type", "Image", "ChildCount", "Path"},
                {{"f9", "Customer.src", "File", "", "0", "C:\\Projects\\src\\Shop\\Customer.src"}},
                u"Children"_s, 20);
        });
        bridge.addReply(kService, u"DownloadFileContent"_s, QJsonArray{"f9"},
                        QJsonObject{{"Success", true},
                                    {"Message", ""},
                                    {"Rows", QJsonArray{customerSource(), "class\r\nint", "//[^\\r\\n]*"}}});
        bridge.addReply(
            kService, u"SaveFile"_s,
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"Customer.src saved."}}});
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    VisualStudioViewController* workspace() const {
        return qobject_cast<VisualStudioViewController*>(window->navigationController()->topViewController());
    }

    // From the home screen to Customer.src open in a tab; its text view.
    QPlainTextEdit* openCustomerSource() {
        QPlainTextEdit* editor = nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(openModuleTile(u"Visual Studio"_s));
            open(u"Build PC"_s);
            ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait));
            press(u"Explorer"_s, QAccessible::Button);
            for (const char* step : {"C:\\", "Projects", "Pellorin.sln"})
                ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(step)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->solution; }, kWait));
            if (!workspace()->explorerVisible())
                press(u"Explorer"_s, QAccessible::Button);
            ASSERT_NO_FATAL_FAILURE(open(u"Shop"_s));
            ASSERT_NO_FATAL_FAILURE(open(u"Customer.src"_s));
            QAccessibleInterface* source = waitFor(u"Source"_s, QAccessible::EditableText);
            ASSERT_NE(source, nullptr);
            editor = qobject_cast<QPlainTextEdit*>(source->object());
            ASSERT_NE(editor, nullptr);
            if (workspace()->explorerVisible())
                press(u"Explorer"_s, QAccessible::Button);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        }();
        return editor;
    }
};

// The selection from 1,022 to 2,056 crosses two seams; let go further along its line, on "END" and on
// "S0", each time after an Undo of the move before.
TEST_P(VisualStudioSourceDragRoadTest, aSelectionDraggedAcrossSeamsIsSavedMoved) {
    QPlainTextEdit* editor = openCustomerSource();
    ASSERT_NE(editor, nullptr);
    const QString received = customerSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->document()->characterCount() > 5000; }, kWait));
    const ExactPlainText* exact = ExactPlainText::of(editor);
    ASSERT_NE(exact, nullptr);
    ASSERT_GE(exact->seamCount(), 4);
    const int from = 1022;
    const int length = 1034;
    const struct {
        const char* what;
        int dropAt;
    } cases[] = {{"further along its line", 2091}, {"on END", 5005}, {"on S0", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor->setFocus(Qt::MouseFocusReason);
        QTextCursor caret(editor->document());
        caret.setPosition(exact->documentPosition(from));
        editor->setTextCursor(caret);
        for (int i = 0; i < length; ++i)
            QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
        const QTextCursor selection = editor->textCursor();
        ASSERT_EQ(exact->textBetween(selection.selectionStart(), selection.selectionEnd()),
                  received.mid(from, length));
        // The page's own drag of its selection: the drag's enter, move and drop over the place, carrying the
        // data the page makes of its selection.
        ASSERT_TRUE(dropSelectionAt(editor, selection.selectionStart(), selection.selectionEnd(),
                                    exact->documentPosition(c.dropAt)));
        QString moved = received;
        moved.remove(from, length);
        moved.insert(c.dropAt > from ? c.dropAt - length : c.dropAt, received.mid(from, length));

        const int saves = requestsOf(u"SaveFile"_s);
        const int before = alerts.count();
        press(u"Save"_s, QAccessible::Button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(u"SaveFile"_s) == saves + 1; }, kWait));
        const QJsonArray sent = lastParametersOf(u"SaveFile"_s);
        ASSERT_EQ(sent.size(), 4);
        EXPECT_EQ(sent[2].toString(), u"C:\\Projects\\src\\Shop\\Customer.src"_s);
        const QString saved = sent[3].toString();
        EXPECT_EQ(saved.size(), received.size());
        EXPECT_EQ(speltText(saved).toStdString(), speltText(moved).toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
        EXPECT_EQ(alerts.shown().last().message, u"Customer.src saved."_s);
        ASSERT_TRUE(alerts.answer(alerts.count() - 1, 0));

        // The move is one step: Undo gives the file back as it came.
        editor->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(speltText(exact->text()).toStdString(), speltText(received).toStdString());
    }
}

// Runs of Backspaces and Deletes on the long line, across a seam or starting by taking out a selection
// across one or the line end before the line, then typing, undo and redo in the steps the line held whole
// takes.
TEST_P(VisualStudioSourceDragRoadTest, runsOfDeletesOnALongLineUndoInTheStepsOfTheLineHeldWhole) {
    QPlainTextEdit* editor = openCustomerSource();
    ASSERT_NE(editor, nullptr);
    const QString received = customerSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->document()->characterCount() > 5000; }, kWait));
    ExactPlainText* exact = ExactPlainText::of(editor);
    ASSERT_NE(exact, nullptr);
    ASSERT_TRUE(exact->continuesLine(1));
    const QTextBlock piece = editor->document()->findBlockByNumber(1);
    const int seam = exact->realPosition(piece.position() + piece.length() - 1);
    const struct {
        const char* what;
        int anchor;
        int caret;
        std::vector<Qt::Key> keys;
    } runs[] = {
        {"a selection across a seam",
         seam - 5,
         seam + 5,
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_X, Qt::Key_X}},
        {"Backspaces across a seam",
         seam + 2,
         seam + 2,
         {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace,
          Qt::Key_X}},
        {"the line end before the long line",
         3,
         3,
         {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete,
          Qt::Key_X}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        ASSERT_EQ(speltText(exact->text()).toStdString(), speltText(received).toStdString());
        QPlainTextEdit whole;
        whole.setPlainText(received);
        editor->setFocus(Qt::MouseFocusReason);
        QTextCursor cursor(editor->document());
        cursor.setPosition(exact->documentPosition(run.anchor));
        cursor.setPosition(exact->documentPosition(run.caret), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QTextCursor wholeCursor(whole.document());
        wholeCursor.setPosition(run.anchor);
        wholeCursor.setPosition(run.caret, QTextCursor::KeepAnchor);
        whole.setTextCursor(wholeCursor);
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            for (QPlainTextEdit* each : {editor, &whole}) {
                if (key == Qt::Key_X)
                    QTest::keyClick(each, 'x');
                else
                    QTest::keyClick(each, key, modifiers);
                QCoreApplication::processEvents();
            }
        };
        for (const Qt::Key key : run.keys)
            press(key);
        ASSERT_EQ(speltText(exact->text()).toStdString(), speltText(whole.toPlainText()).toStdString());
        const QString edited = whole.toPlainText();
        // Past the last step too: Undo and Redo then do nothing in either.
        for (const bool undoing : {true, false}) {
            for (std::size_t step = 0; step <= run.keys.size(); ++step) {
                SCOPED_TRACE(testing::Message() << (undoing ? "undo " : "redo ") << step);
                press(Qt::Key_Z, undoing ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_EQ(speltText(exact->text()).toStdString(),
                          speltText(whole.toPlainText()).toStdString());
            }
            EXPECT_EQ(speltText(exact->text()).toStdString(),
                      speltText(undoing ? received : edited).toStdString());
        }
        // The file goes back unedited for the next run.
        for (std::size_t step = 0; step <= run.keys.size(); ++step)
            press(Qt::Key_Z, Qt::ControlModifier);
    }
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, VisualStudioSourceDragRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
