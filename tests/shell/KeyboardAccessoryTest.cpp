/*
 * Exercises the bar that accompanies the keyboard: Previous, Next and Done, the SQL key strip, and
 * how both dock at the focused editor. The fixture builds a window of four editors, and
 * makeControls() attaches one accessory to those a test names; from then on focus drives
 * everything, as the bar moves to whichever of these fields gains it. Taps go through real mouse
 * events, and the outcome is read from the accessory, from InputDock and from the delegate that
 * records moves. openWindow() must come before makeControls() and focus(), because the editors
 * don't exist earlier and focus needs an active window.
 */
#include "EditorScreen.h"
#include "ShellTestSupport.h"
#include "SqlKeyStripDouble.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/keyboard/SqlKeyboardFactory.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A test parameter: the window size and the device idiom are set together, and the name ends up in
// the test's name.
struct Idiom {
    const char* name;
    QSize size;
    Device::Idiom idiom;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Idiom; without it a
// failing parameter would print as raw bytes.
void PrintTo(const Idiom& idiom, std::ostream* out) {
    *out << idiom.name;
}

const Idiom kPhone{"phone", QSize(390, 700), Device::Idiom::Phone};
const Idiom kPad{"pad", QSize(1024, 768), Device::Idiom::Pad};

struct RecordingDelegate : SarvikKeyboardControlsDelegate {
    void keyboardControlsPreviousNextPressed(SarvikKeyboardControls*, int direction,
                                             QWidget* field) override {
        // Called with the field that was reached, not the one left, and with 1 for Next or 0 for
        // Previous.
        moves.append({direction, field});
    }
    void keyboardControlsDonePressed(SarvikKeyboardControls*) override { ++dones; }
    QList<QPair<int, QWidget*>> moves;
    int dones = 0;
};

// A window of editors: line edit A, text view B, line edit C and rich text view D, in that order.
class KeyboardAccessoryTest : public ThemedFixture, public ::testing::WithParamInterface<Idiom> {
protected:
    void SetUp() override {
        ThemedFixture::SetUp();
        useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
        // Makes the key strip a test double, which tapKey() relies on to find its keys.
        SqlKeyStripDouble::install();
    }
    void TearDown() override {
        // The accessory is created without a parent, so the window can't be counted on to delete
        // it. If the test already did, the guard is null and deleting null does nothing.
        delete controls.data();
        window.reset();
        // A maker can capture a test's local variables by reference, so it must not stay installed
        // after the test.
        SqlKeyboardFactory::setMaker(nullptr);
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    // Sets the device before any widget is made, so that the accessory works out its layout for
    // the right idiom.
    void openWindow(const Idiom& idiom = kPad) {
        Device::setOverrideForTesting(QSizeF(idiom.size), idiom.idiom);
        window = std::make_unique<QWidget>();
        window->resize(idiom.size);
        auto* layout = new QVBoxLayout(window.get());
        a = new QLineEdit(QStringLiteral("first"));
        a->setAccessibleName(QStringLiteral("First"));
        b = new QPlainTextEdit;
        b->setAccessibleName(QStringLiteral("Query"));
        b->setFixedHeight(80);
        c = new QLineEdit;
        c->setAccessibleName(QStringLiteral("Third"));
        d = new QTextEdit;
        d->setAccessibleName(QStringLiteral("Notes"));
        d->setFixedHeight(80);
        // Adding an editor to the layout makes it a child of the window, which then owns it; the
        // raw pointers hold until the window is reset or the editor is deleted.
        for (QWidget* editor : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                                static_cast<QWidget*>(d)})
            layout->addWidget(editor);
        // Takes up the spare height, so the editors stay at the top and the bar has room under
        // them.
        layout->addStretch();
        window->show();
        window->activateWindow();
        // Keyboard focus works only in an active window. A failed ASSERT leaves just this helper;
        // the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
    }

    // The order of the list is the order in which Previous and Next walk the fields.
    void makeControls(const QList<QWidget*>& fields) {
        controls = new SarvikKeyboardControls;
        controls->setDelegate(&recorder);
        controls->setTextFields(fields);
        controls->reloadTextFields();
    }

    // Needs the window to be shown and active. The reason given is a mouse click, as if the user
    // had tapped the editor.
    static void focus(QWidget* editor) {
        editor->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(editor->hasFocus());
    }

    // Widgets with different parents can only be compared in common coordinates, here those of the
    // window.
    QRect inWindow(QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }

    void tapSegment(int segment) {
        QrSegmentedButton* control = controls->segmentedPreviousNext();
        // Clicks the middle of the segment, so the control has to work out from the position which
        // segment was hit: 0 is Previous and 1 is Next.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(segment).center());
    }

    static void tap(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Works only once the SQL button has been tapped, as the strip doesn't exist before, and only
    // with the double that SetUp installs.
    void tapKey(const QString& keyword) {
        auto* strip = dynamic_cast<SqlKeyStripDouble*>(controls->sqlKeyboardView());
        ASSERT_TRUE(strip);
        for (BButton* key : strip->keys) {
            if (key->accessibleName() == keyword) {
                tap(key);
                return;
            }
        }
        FAIL() << "no key " << keyword.toStdString();
    }

    bool previousEnabled() const { return controls->segmentedPreviousNext()->isEnabledForSegment(0); }
    bool nextEnabled() const { return controls->segmentedPreviousNext()->isEnabledForSegment(1); }

    // The bar sits right under the editor, at its left edge.
    void expectDockedUnder(QWidget* editor) {
        EXPECT_EQ(InputDock::dockedEditor(), editor);
        ASSERT_TRUE(controls->isVisible());
        // The bar is a child of the window, not of the editor, so it can extend beyond the
        // editor's edges.
        EXPECT_EQ(controls->parentWidget(), window.get());
        const QRect bar = inWindow(controls);
        // QRect::bottom() is the last row inside the rectangle, so the bar starts on the very next
        // one.
        EXPECT_EQ(bar.top(), inWindow(editor).bottom() + 1);
        EXPECT_EQ(bar.left(), inWindow(editor).left());
        // Only a lower bound, as the bar may be wider than the editor it serves.
        EXPECT_GE(bar.width(), editor->width());
        EXPECT_EQ(bar.height(), 44);
    }

    std::unique_ptr<QWidget> window;
    QPointer<SarvikKeyboardControls> controls;
    RecordingDelegate recorder;
    QLineEdit* a = nullptr;
    QPlainTextEdit* b = nullptr;
    QLineEdit* c = nullptr;
    QTextEdit* d = nullptr;
};

TEST_P(KeyboardAccessoryTest, previousAndNextWalkTheFieldsAndTheBarFollowsTheFocus) {
    openWindow(GetParam());
    makeControls({a, b, c});
    focus(b);
    EXPECT_EQ(controls->activeTextField(), b);
    expectDockedUnder(b);
    EXPECT_TRUE(previousEnabled());
    EXPECT_TRUE(nextEnabled());

    tapSegment(1);
    EXPECT_EQ(controls->activeTextField(), c);
    EXPECT_TRUE(c->hasFocus());
    expectDockedUnder(c);
    EXPECT_FALSE(nextEnabled());
    // Next on the last field does nothing, whether tapped or sent.
    tapSegment(1);
    controls->next();
    EXPECT_TRUE(c->hasFocus());

    // Two taps lead from c over b to a, the first field, where Previous is disabled.
    tapSegment(0);
    tapSegment(0);
    EXPECT_EQ(controls->activeTextField(), a);
    EXPECT_TRUE(a->hasFocus());
    expectDockedUnder(a);
    EXPECT_FALSE(previousEnabled());
    EXPECT_TRUE(nextEnabled());
    controls->previous();
    EXPECT_TRUE(a->hasFocus());

    // Only moves that reached another field are recorded: b to c, back to b, then to a. The idle
    // tap and the direct calls at both ends add nothing.
    const QList<QPair<int, QWidget*>> expected{{1, c}, {0, b}, {0, a}};
    EXPECT_EQ(recorder.moves, expected);
}

TEST_P(KeyboardAccessoryTest, aSingleFieldHasNeitherPreviousNorNext) {
    openWindow(GetParam());
    makeControls({c});
    focus(c);
    expectDockedUnder(c);
    EXPECT_FALSE(previousEnabled());
    EXPECT_FALSE(nextEnabled());
}

TEST_P(KeyboardAccessoryTest, doneEndsEditingAndTakesTheBarAway) {
    openWindow(GetParam());
    makeControls({a, b, c});
    focus(a);
    ASSERT_TRUE(controls->isVisible());
    tap(controls->buttonDone());
    EXPECT_FALSE(a->hasFocus());
    EXPECT_FALSE(controls->isVisible());
    EXPECT_EQ(InputDock::dockedEditor(), nullptr);
    EXPECT_EQ(recorder.dones, 1);
    // Focus that moves to an editor without the accessory leaves the bar away.
    focus(a);
    // Here d was left out of makeControls(), so the bar has no reason to follow the focus to it.
    focus(d);
    EXPECT_FALSE(controls->isVisible());
}

// Tab types into a text view and Done takes no focus, so Escape is Done there, and the keyboard goes on
// to the control Tab would reach, named and in sight, never to nothing; a line edit, which Tab leaves,
// keeps Escape for whatever holds it.
TEST_P(KeyboardAccessoryTest, escapeInATextViewIsDoneAndMovesOnToTheNextControl) {
    openWindow(GetParam());
    auto* after = new QPushButton(QStringLiteral("Run"));
    after->setAccessibleName(after->text());
    window->layout()->addWidget(after);
    after->show();
    auto* hidden = new QPushButton(QStringLiteral("Hidden"));
    window->layout()->addWidget(hidden);
    hidden->hide();
    // Puts the hidden button between the text view and Run in the tab order, so Escape must pass
    // over it to find a control the user can see.
    QWidget::setTabOrder(d, hidden);
    QWidget::setTabOrder(hidden, after);
    makeControls({a, b, c, d});
    struct Case {
        QWidget* view;
        QWidget* next;
        bool barStays; // the next control edits text too and takes the bar
    };
    // From b the next control is c, a field of the accessory, so the bar stays. From d it is the
    // Run button, which takes no text, so the bar goes.
    for (const Case& each : {Case{b, c, true}, Case{d, after, false}}) {
        SCOPED_TRACE(each.view->accessibleName().toStdString());
        // The counter runs on through the whole test, so each step compares with its value just
        // before.
        const int before = recorder.dones;
        focus(each.view);
        ASSERT_TRUE(controls->isVisible());
        QTest::keyClick(each.view, Qt::Key_Escape);
        EXPECT_FALSE(each.view->hasFocus());
        EXPECT_TRUE(each.next->hasFocus());
        EXPECT_EQ(controls->isVisible(), each.barStays);
        EXPECT_EQ(recorder.dones, before + 1);
        // Asks the accessibility layer, as a screen reader would, whether the focus landed on
        // something named and visible.
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_FALSE(focused->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(focused->state().invisible);
        EXPECT_TRUE(focused->state().focused);
        // The view still types Tab once the keyboard is back.
        focus(each.view);
        QTest::keyClick(each.view, Qt::Key_Tab);
        EXPECT_TRUE(each.view->hasFocus());
        EXPECT_EQ(each.view->accessibleDescription(),
                  QStringLiteral("Tab types a tab here; Escape leaves the text for the next control."));
    }
    // Proves that the Tab key put a character into the text and did not merely leave the focus
    // where it was.
    EXPECT_TRUE(b->toPlainText().endsWith(QLatin1Char('\t')));
    const int before = recorder.dones;
    focus(a);
    // In a line edit the same key changes nothing: focus, bar and the count of Done all stay.
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(controls->isVisible());
    EXPECT_EQ(recorder.dones, before);
}

TEST_P(KeyboardAccessoryTest, sqlSwapsTheKeyStripInUnderTheBarAndOutAgain) {
    openWindow(GetParam());
    makeControls({a, b, c});
    // The SQL button exists only in the query bar, so this has to come before buttonSQL() is used.
    controls->addQuery();
    focus(b);
    ASSERT_TRUE(controls->buttonSQL());
    EXPECT_TRUE(controls->buttonSQL()->isVisible());

    tap(controls->buttonSQL());
    QWidget* strip = controls->sqlKeyboardView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(InputDock::inputView(b), strip);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(b->hasFocus());
    // From top to bottom the order is editor, bar, strip, with no gap between bar and strip.
    EXPECT_EQ(inWindow(strip).top(), inWindow(controls).bottom() + 1);
    EXPECT_EQ(inWindow(strip).width(), inWindow(controls).width());
    EXPECT_EQ(strip->height(), 200);

    // The button is a toggle: the second tap clears the editor's input view but hides the strip
    // instead of deleting it, so the pointer remains valid below.
    tap(controls->buttonSQL());
    EXPECT_EQ(InputDock::inputView(b), nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(controls->isVisible());
    EXPECT_TRUE(b->hasFocus());

    // The strip is made once and serves every field; it stays with the field that asked for it.
    tap(controls->buttonSQL());
    EXPECT_EQ(controls->sqlKeyboardView(), strip);
    // No strip was asked for at c, so it hides there; b still has it as its input view and shows
    // it again on return.
    focus(c);
    EXPECT_FALSE(strip->isVisible());
    focus(b);
    EXPECT_TRUE(strip->isVisible());
}

// Without room under the editor the bar goes above it, and it follows the editor as the window changes.
TEST_P(KeyboardAccessoryTest, theBarGoesAboveAnEditorWithoutRoomUnderItAndFollowsIt) {
    openWindow(GetParam());
    auto* layout = static_cast<QVBoxLayout*>(window->layout());
    layout->insertStretch(0, 1);                // the editors move to the bottom of the window
    delete layout->takeAt(layout->count() - 1); // the stretch under them, which is ours once taken
    // Applies the changed layout at once; otherwise the editors would still have their old
    // positions when the bar docks.
    layout->activate();
    makeControls({a, b, c, d});
    controls->addQuery();
    focus(d);
    tap(controls->buttonSQL());
    QWidget* strip = controls->sqlKeyboardView();
    ASSERT_TRUE(strip->isVisible());
    // Above the editor the order from the top is bar, strip, editor: the strip touches the editor
    // and the bar sits on the strip.
    EXPECT_EQ(inWindow(strip).bottom() + 1, inWindow(d).top());
    EXPECT_EQ(inWindow(controls).bottom() + 1, inWindow(strip).top());

    // The editors are held at the bottom, so a window 400 pixels taller moves them down. The bar
    // and strip may follow a little later, hence the wait.
    window->resize(window->width(), window->height() + 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inWindow(strip).bottom() + 1 == inWindow(d).top(); }, 2000));
    EXPECT_EQ(inWindow(controls).width(), d->width());
}

// Runs each TEST_P once as a phone and once as a tablet. The TEST_F tests below have no parameter,
// so they must not call GetParam(); those that use openWindow() get its tablet default.
INSTANTIATE_TEST_SUITE_P(Idioms, KeyboardAccessoryTest, ::testing::Values(kPhone, kPad),
                         [](const ::testing::TestParamInfo<Idiom>& info) {
                             return std::string(info.param.name);
                         });

// Keywords go in at the cursor: text views put a blank after and keep the selection after it; line
// edits replace the selection and add no blank.
TEST_F(KeyboardAccessoryTest, tappedKeywordsGoInAtTheCursorOfTheActiveField) {
    struct Case {
        const char* editor;
        const char* text;
        // The selection before the tap, as first position and length; a length of 0 is a bare
        // cursor. newStart and newLength describe it afterwards.
        int start;
        int length;
        const char* expected;
        int newStart;
        int newLength;
    };
    // In a text view, "abcd" with "abc" selected gets "SELECT " (7 characters) in front, so the
    // selection moves to 7 and keeps its length of 3. In a line edit "abc" is replaced, which
    // leaves "SELECTd" and the cursor at 6. A cursor at 1 in "ab" ends at 1 + 6 = 7.
    const Case cases[] = {
        {"plain", "x", 0, 0, "SELECT x", 7, 0},   {"plain", "abcd", 0, 3, "SELECT abcd", 7, 3},
        {"plain", "ab", 2, 0, "abSELECT ", 9, 0}, {"rich", "abcd", 0, 3, "SELECT abcd", 7, 3},
        {"line", "x", 0, 0, "SELECTx", 6, 0},     {"line", "abcd", 0, 3, "SELECTd", 6, 0},
        {"line", "ab", 1, 0, "aSELECTb", 7, 0},
    };
    openWindow();
    makeControls({a, b, c, d});
    controls->addQuery();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.editor) + " " + test.text);
        const QString editor = QString::fromLatin1(test.editor);
        QWidget* field = editor == QLatin1String("plain")  ? static_cast<QWidget*>(b)
                         : editor == QLatin1String("rich") ? static_cast<QWidget*>(d)
                                                           : static_cast<QWidget*>(c);
        focus(field);
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(QString::fromLatin1(test.text));
            line->setCursorPosition(test.start);
            if (test.length > 0)
                line->setSelection(test.start, test.length);
        } else {
            // Null here means the field is d, the rich text view; the two classes share no common
            // interface for their text, so each step picks one of them.
            auto* plain = qobject_cast<QPlainTextEdit*>(field);
            plain ? plain->setPlainText(QString::fromLatin1(test.text))
                  : d->setPlainText(QString::fromLatin1(test.text));
            QTextCursor cursor = plain ? plain->textCursor() : d->textCursor();
            cursor.setPosition(test.start);
            // Moving the cursor with its anchor kept selects the text between; with length 0 it
            // stays a plain cursor.
            cursor.setPosition(test.start + test.length, QTextCursor::KeepAnchor);
            plain ? plain->setTextCursor(cursor) : d->setTextCursor(cursor);
        }
        // A field can come round again with the strip still open from an earlier case, and another
        // tap would close it.
        if (!InputDock::inputView(field))
            tap(controls->buttonSQL());
        tapKey(QStringLiteral("SELECT"));
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            EXPECT_EQ(line->text(), QString::fromLatin1(test.expected));
            EXPECT_EQ(line->cursorPosition(), test.newStart);
            EXPECT_FALSE(line->hasSelectedText());
        } else {
            auto* plain = qobject_cast<QPlainTextEdit*>(field);
            EXPECT_EQ(plain ? plain->toPlainText() : d->toPlainText(), QString::fromLatin1(test.expected));
            const QTextCursor cursor = plain ? plain->textCursor() : d->textCursor();
            EXPECT_EQ(cursor.selectionStart(), test.newStart);
            EXPECT_EQ(cursor.selectionEnd() - cursor.selectionStart(), test.newLength);
        }
        EXPECT_TRUE(field->hasFocus());
    }
}

TEST_F(KeyboardAccessoryTest, askingForTheShownBarKeepsItAndTheOtherKindRebuildsIt) {
    // No window is opened: the bar and its buttons exist as soon as the accessory does and can be
    // checked undocked.
    controls = new SarvikKeyboardControls;
    EXPECT_EQ(viewTag(controls->toolbar()), SarvikKeyboardControls::defaultBarTag);
    EXPECT_EQ(controls->buttonSQL(), nullptr);
    controls->addQuery();
    QWidget* queryBar = controls->toolbar();
    EXPECT_EQ(viewTag(queryBar), SarvikKeyboardControls::queryBarTag);
    ASSERT_TRUE(controls->buttonSQL());
    EXPECT_EQ(controls->buttonSQL()->text(), QStringLiteral("SQL"));
    controls->addQuery();
    // The same pointer means that the second request did not rebuild the bar.
    EXPECT_EQ(controls->toolbar(), queryBar);
    // Replaces the query bar, so queryBar must not be used from here on.
    controls->addDefault();
    EXPECT_EQ(viewTag(controls->toolbar()), SarvikKeyboardControls::defaultBarTag);
    EXPECT_EQ(controls->buttonSQL(), nullptr);
    EXPECT_EQ(controls->toolbar()->findChildren<BButton*>().size(), 1); // Done alone

    // Titles and tints set later reach the bar that is shown.
    controls->setNextTitle(QStringLiteral("Forward"));
    controls->setDoneTitle(QStringLiteral("Close"));
    controls->setDoneTintColor(Qt::red);
    EXPECT_EQ(controls->segmentedPreviousNext()->titleForSegment(1), QStringLiteral("Forward"));
    EXPECT_EQ(controls->buttonDone()->text(), QStringLiteral("Close"));
    EXPECT_EQ(controls->buttonDone()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(controls->buttonDone()->titleColor(), QColor(Qt::red));
}

// The accessory holds the active field by a guard: a field destroyed while active leaves it inert.
TEST_F(KeyboardAccessoryTest, aFieldDestroyedWhileActiveLeavesTheBarInert) {
    openWindow();
    makeControls({a, b, c});
    controls->addQuery();
    focus(b);
    tap(controls->buttonSQL());
    // Held by a guard, because the test deletes b while the strip is its input view.
    QPointer<QWidget> strip = controls->sqlKeyboardView();
    ASSERT_TRUE(strip && strip->isVisible());

    delete b;
    // The plain member pointer doesn't notice the deletion, so it is cleared by hand.
    b = nullptr;
    EXPECT_EQ(controls->activeTextField(), nullptr);
    EXPECT_EQ(InputDock::dockedEditor(), nullptr);
    EXPECT_FALSE(controls->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(previousEnabled());
    EXPECT_FALSE(nextEnabled());
    // The destroyed field leaves the list, and the order of the others is kept.
    const QList<QWidget*> remaining{a, c};
    EXPECT_EQ(controls->textFields(), remaining);

    // Calls each action directly, past the disabled buttons. Without an active field none may move
    // the focus, type a keyword into another field or reach the delegate.
    controls->next();
    controls->previous();
    controls->done();
    controls->buttonSQLPressed();
    controls->clickedSql(QStringLiteral("SELECT"));
    EXPECT_EQ(a->text(), QStringLiteral("first"));
    EXPECT_TRUE(c->text().isEmpty());
    EXPECT_TRUE(recorder.moves.isEmpty());
    EXPECT_EQ(recorder.dones, 0);

    // The other fields carry on, and Next now skips the gone one.
    focus(a);
    expectDockedUnder(a);
    tapSegment(1);
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(KeyboardAccessoryTest, anAccessoryDestroyedWhileDockedLeavesItsFieldsPlain) {
    openWindow();
    makeControls({a, c});
    focus(a);
    ASSERT_TRUE(controls->isVisible());
    delete controls.data();
    EXPECT_EQ(InputDock::inputAccessoryView(a), nullptr);
    // The focus was already on a, so it goes to c and back to cause a new change of focus that
    // would dock a bar if one were still attached.
    focus(c);
    focus(a);
    EXPECT_EQ(InputDock::dockedEditor(), nullptr);
}

TEST_F(KeyboardAccessoryTest, theQueryLayerSuppliesItsOwnStripThroughTheFactory) {
    SqlKeyboardProtocol* madeFor = nullptr;
    QPointer<QWidget> made;
    // The maker writes to the test's local variables, so it must not be called after the test body
    // ends; TearDown removes it.
    SqlKeyboardFactory::setMaker([&](SqlKeyboardProtocol* parent) {
        madeFor = parent;
        auto* strip = new QWidget;
        made = strip;
        return strip;
    });
    openWindow();
    makeControls({a, b});
    controls->addQuery();
    focus(a);
    // Puts the cursor before "first"; a line edit gets no blank after the keyword, which gives
    // "FROMfirst".
    a->setCursorPosition(0);
    tap(controls->buttonSQL());
    EXPECT_EQ(controls->sqlKeyboardView(), made.data());
    // The cast yields the address of the protocol part of the accessory, which is what the maker
    // was handed.
    EXPECT_EQ(madeFor, static_cast<SqlKeyboardProtocol*>(controls.data()));
    // Sends the keyword through the pointer the maker received, the way a strip of its own would.
    madeFor->clickedSql(QStringLiteral("FROM"));
    EXPECT_EQ(a->text(), QStringLiteral("FROMfirst"));
    // The strip belongs to the accessory.
    delete controls.data();
    EXPECT_TRUE(made.isNull());
}

// The strip belongs to the query layer: without it "SQL" leaves the keyboard as it is.
TEST_F(KeyboardAccessoryTest, withoutAStripTheSqlButtonKeepsTheKeyboard) {
    // Removes the double that SetUp installed, so pressing SQL finds no maker.
    SqlKeyboardFactory::setMaker(nullptr);
    openWindow();
    makeControls({a, b});
    controls->addQuery();
    focus(b);
    tap(controls->buttonSQL());
    EXPECT_EQ(controls->sqlKeyboardView(), nullptr);
    EXPECT_EQ(InputDock::inputView(b), nullptr);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_TRUE(controls->isVisible());
}

TEST_F(KeyboardAccessoryTest, screenReadersFindEveryKeyAndPressPreviousAndNext) {
    openWindow();
    makeControls({a, b, c});
    controls->addQuery();
    focus(a);
    tap(controls->buttonSQL());

    QStringList names;
    QAccessibleInterface* next = nullptr;
    QAccessibleInterface* previous = nullptr;
    // A std::function rather than a plain lambda, since the walk has to call itself for the
    // children.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        // Stops at an invisible node and skips its children too, as a screen reader would not
        // offer them.
        if (!node || node->state().invisible)
            return;
        if (node->role() == QAccessible::Button) {
            const QString name = node->text(QAccessible::Name);
            names.append(name);
            EXPECT_FALSE(name.isEmpty());
            // A button without the press action could be read out but not operated through the
            // accessibility layer.
            EXPECT_TRUE(node->actionInterface() && node->actionInterface()->actionNames().contains(
                                                       QAccessibleActionInterface::pressAction()));
            if (name == QLatin1String("Next"))
                next = node;
            if (name == QLatin1String("Previous"))
                previous = node;
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(controls.data()));
    // The strip gets a walk of its own, as the first one starts at the bar and covers only what
    // lies under it.
    walk(QAccessible::queryAccessibleInterface(controls->sqlKeyboardView()));
    for (const QString& name : {QStringLiteral("Previous"), QStringLiteral("Next"), QStringLiteral("SQL"),
                                QStringLiteral("Done"), QStringLiteral("SELECT"), QStringLiteral("ORDER BY")})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    ASSERT_TRUE(next && previous);
    // The focus is on a, the first field, so there is nothing to go back to.
    EXPECT_TRUE(previous->state().disabled);
    // Presses Next without a mouse event. The focus moves to b, and the interface found earlier
    // must then report Previous as enabled.
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(previous->state().disabled);
}

// A screen's controller chains the fields its getTextFields names.
TEST_F(KeyboardAccessoryTest, aScreenControllerChainsItsFieldsAndReleasesTheAccessory) {
    // Uses a window of its own, so the fixture's window and controls stay null, which TearDown
    // copes with.
    auto navigation = std::make_unique<NavigationController>();
    navigation->resize(kPhone.size);
    auto* screen = new EditorScreen;
    navigation->setRootViewController(screen);
    navigation->show();
    navigation->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigation.get(), 5000));
    // Guarded, because the last lines check that the accessory is destroyed along with its screen.
    QPointer<SarvikKeyboardControls> accessory = screen->keyboardControls;
    ASSERT_TRUE(accessory);
    EXPECT_EQ(InputDock::inputAccessoryView(screen->name), accessory.data());
    EXPECT_EQ(InputDock::inputAccessoryView(screen->query), accessory.data());

    focus(screen->name);
    EXPECT_TRUE(accessory->isVisible());
    // Next leads from name to query, the order in which the screen chains them.
    accessory->next();
    EXPECT_TRUE(screen->query->hasFocus());
    accessory->done();
    EXPECT_FALSE(screen->query->hasFocus());

    // Destroying the navigation controller takes the screen with it, and the screen must not leave
    // its accessory behind.
    navigation.reset();
    EXPECT_TRUE(accessory.isNull());
}

} // namespace
