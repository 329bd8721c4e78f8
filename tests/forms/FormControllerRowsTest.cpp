/*
 * Drives a real form controller in a MainWindow with simulated keys and row taps, then checks the
 * cells, the elements and the saved map. The fixture builds one form of two sections, binds it to
 * a sample map and shows it for a given size and idiom. Its tests address rows by index path and
 * follow the sub-forms: pushed on the navigation stack on a phone, opened in popovers on a tablet.
 * The last test does without the fixture and scrolls a thirty-row table, to see that a reused cell
 * keeps nothing of its former row.
 */
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmSection.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/InputDock.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A form controller that answers its Save row.
class RowsForm : public FenmarchController {
    Q_OBJECT
public:
    // Found by name through the Save row's controller action "onSave:", so it has to stay
    // invokable and keep its name.
    Q_INVOKABLE void onSave(const FmElementPtr& element) {
        // Holds an empty map from the start, because the root writes each bound value into the
        // object it is handed.
        QVariant values = QVariantMap();
        root()->fetchValueUsingBindingsIntoObject(values);
        saved = values.toMap();
        savedBy = element;
    }
    QVariantMap saved;
    FmElementPtr savedBy;
};

namespace {

// The system's connection form shape, shown by the real form controller on a phone.
class FormControllerRowsTest : public ::testing::Test {
protected:
    // Opens the form in a window of that size, as a phone or a tablet.
    void open(QSize size, Device::Idiom idiom) {
        // Set before any element or window exists, so that everything built below sees the
        // requested device.
        Device::setOverrideForTesting(QSizeF(size), idiom);
        auto root = std::make_shared<FmRootElement>();
        root->setGrouped(true);
        root->setTitle("Connection");
        auto main = std::make_shared<FmSection>();
        name = std::make_shared<FmEntryElement>("Name", QVariant());
        // A binding pairs a property of the element with a key of the bound map: what the row
        // holds as textValue is read from and saved under "name".
        name->setBind("textValue:name");
        port = std::make_shared<FmDecimalElement>("Port", QVariant());
        port->setBind("numberValue:port");
        // Index 0 alone would select Oracle. The binding works on the item and not on its index,
        // so the bound "MySQL" replaces it.
        kind = std::make_shared<FmRadioElement>(QVariantList{"Oracle", "MySQL", "DB2"}, 0, "Kind");
        kind->setBind("selectedItem:kind");
        ssl = std::make_shared<FmBooleanElement>("SSL", false);
        ssl->setBind("boolValue:ssl");
        // The order of adding gives the row numbers the tests use in section 0: 0 name, 1 port, 2
        // kind, 3 ssl, 4 notes.
        main->addElement(name);
        main->addElement(port);
        main->addElement(kind);
        main->addElement(ssl);
        notes = std::make_shared<FmMultilineElement>("Notes", "first");
        notes->setBind("textValue:notes");
        notes->setPopupSize(QSizeF(400, 300));
        main->addElement(notes);
        auto buttons = std::make_shared<FmSection>();
        save = std::make_shared<FmButtonElement>("Save");
        save->setControllerAction("onSave:");
        buttons->addElement(save);
        root->addSection(main);
        root->addSection(buttons);
        // Bound once both sections are in place, so that the rows are there to receive values. The
        // map has no port or ssl entry: those values come from what a test types and taps.
        root->bindToObject(QVariantMap{{"name", "Sales"}, {"kind", "MySQL"}, {"notes", "first"}});

        form = new RowsForm;
        form->initWithRoot(root);
        // On a second call within one test the new window is built first, and the assignment then
        // destroys the old one.
        window = std::make_unique<MainWindow>();
        window->resize(size);
        window->navigationController()->setRootViewController(form);
        window->show();
        window->activateWindow();
        // Qt gives a widget the keyboard focus only in an active window, and the tests check focus
        // and type keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The window goes first, so that its teardown still runs under the overridden device.
        window.reset();
        Device::clearOverrideForTesting();
    }

    FenmarchTableView* table() { return form->fenmarchTableView(); }
    // Looks in section 0 only. Null when the table has no cell for the row or the cell is of
    // another class.
    FmEntryTableViewCell* entryCell(qint64 row) {
        return qobject_cast<FmEntryTableViewCell*>(table()->cellForRowAtIndexPath(FmIndexPath{0, row}));
    }

    std::shared_ptr<FmEntryElement> name;
    std::shared_ptr<FmDecimalElement> port;
    std::shared_ptr<FmRadioElement> kind;
    std::shared_ptr<FmBooleanElement> ssl;
    std::shared_ptr<FmMultilineElement> notes;
    std::shared_ptr<FmButtonElement> save;
    // Not deleted by the fixture; don't use it once the window is gone.
    RowsForm* form = nullptr;
    std::unique_ptr<MainWindow> window;
};

TEST_F(FormControllerRowsTest, aFormIsFilledInWithTheKeyboardBarAChoiceListAndSaved) {
    open({390, 700}, Device::Idiom::Phone);
    ASSERT_TRUE(entryCell(0));
    EXPECT_EQ(entryCell(0)->editor()->text(), QStringLiteral("Sales"));
    EXPECT_EQ(entryCell(2)->editor()->text(), QStringLiteral("MySQL"));

    QLineEdit* nameField = entryCell(0)->editor();
    // Focus by mouse does not select the text as focus by Tab would, and end(false) puts the
    // cursor behind it, so the keys turn "Sales" into "Sales EU".
    nameField->setFocus(Qt::MouseFocusReason);
    nameField->end(false);
    QTest::keyClicks(nameField, " EU");
    EXPECT_EQ(InputDock::dockedEditor(), nameField);
    // Segment 1 of the bar goes forward, here from the name in row 0 to the port in row 1.
    entryCell(0)->prevNext()->tapSegment(1);
    QLineEdit* portField = entryCell(1)->editor();
    ASSERT_TRUE(portField->hasFocus());
    QTest::keyClicks(portField, "1521");
    // The port is the last row that takes the keyboard: choice and switch rows are skipped.
    EXPECT_FALSE(entryCell(1)->prevNext()->isEnabledForSegment(1));

    table()->tapRowAtIndexPath(IndexPath{0, 2});
    NavigationController* navigation = window->navigationController();
    ASSERT_EQ(navigation->depth(), 2);
    auto* list = qobject_cast<FenmarchController*>(navigation->topViewController());
    ASSERT_TRUE(list);
    // The choice element is both a row of this form and the root of the pushed list, so a pick
    // there changes the very object this form shows.
    EXPECT_EQ(list->root(), kind);
    // Row 2 of the list is DB2, the items being Oracle, MySQL and DB2 counted from 0.
    list->fenmarchTableView()->tapRowAtIndexPath(IndexPath{0, 2});
    QTRY_COMPARE(navigation->depth(), 1);
    QTRY_COMPARE(entryCell(2)->editor()->text(), QStringLiteral("DB2"));

    // One tap flips the switch, which began as false.
    table()->tapRowAtIndexPath(IndexPath{0, 3});
    EXPECT_TRUE(ssl->boolValue());
    table()->tapRowAtIndexPath(IndexPath{1, 0});
    EXPECT_EQ(form->savedBy, save);
    // The port is expected as a number although it was typed as text, since it is bound through
    // numberValue. The notes were not touched and come back as bound.
    const QVariantMap expected{
        {"name", "Sales EU"}, {"port", qint64(1521)}, {"kind", "DB2"}, {"ssl", true}, {"notes", "first"}};
    EXPECT_EQ(form->saved, expected);
}

TEST_F(FormControllerRowsTest, onATabletTheChoiceListAndTheLongTextOpenInPopoversAndKeepWhatWasChosen) {
    open({1024, 768}, Device::Idiom::Pad);
    table()->tapRowAtIndexPath(IndexPath{0, 2});
    // The form gives the list controller, and the popover is then read from that list.
    auto* list = qobject_cast<FenmarchController*>(form->popoverBeingPresentedParent());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->popoverBeingPresented());
    EXPECT_EQ(list->popoverBeingPresented()->contentSize(), QSizeF(320, 360));
    // Row 0 is Oracle, which differs from the bound MySQL, so the text can only match if the pick
    // arrived.
    list->fenmarchTableView()->tapRowAtIndexPath(IndexPath{0, 0});
    QTRY_VERIFY(!list->popoverBeingPresented());
    QTRY_COMPARE(entryCell(2)->editor()->text(), QStringLiteral("Oracle"));

    table()->tapRowAtIndexPath(IndexPath{0, 4});
    TrevanePopoverController* popover = form->popoverForChildRoot();
    ASSERT_TRUE(popover);
    // The size given to the notes element when the form was built.
    EXPECT_EQ(popover->contentSize(), QSizeF(400, 300));
    auto* editor = qobject_cast<FmMultilineTextViewController*>(popover->viewController());
    ASSERT_TRUE(editor);
    QTRY_VERIFY(editor->textView()->hasFocus());
    // Without this the typed text could land before "first" instead of after it.
    editor->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->textView(), " draft");
    // Closed by a tap beside the popover: no disappearance is told, the text is kept all the same.
    popover->dismissPopoverAnimated(false);
    QTRY_COMPARE(entryCell(4)->editor()->text(), QStringLiteral("first draft"));
    EXPECT_EQ(notes->textValue(), QStringLiteral("first draft"));
}

// A double tap on a row that opens a sub-form (a choice list, a long-text editor) opens it once.
TEST_F(FormControllerRowsTest, aDoubleTapOpensARowsSubFormOnce) {
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "pad");
        open(idiom == Device::Idiom::Phone ? QSize(390, 700) : QSize(1024, 768), idiom);
        NavigationController* navigation = window->navigationController();
        // Rows 2 and 4 are the choice and the notes, the two rows with a sub-form.
        for (const qint64 row : {2, 4}) {
            SCOPED_TRACE(row);
            table()->tapRowAtIndexPath(IndexPath{0, row});
            // Follows at once, with no wait in the test for the first sub-form to finish opening.
            table()->tapRowAtIndexPath(IndexPath{0, row});
            if (idiom == Device::Idiom::Phone) {
                // The form and one sub-form; a second push would make 3.
                EXPECT_EQ(navigation->depth(), 2);
                navigation->popViewControllerAnimated(false);
                QTRY_COMPARE(navigation->depth(), 1);
            } else {
                // Popovers are direct children of the form, so a second one would be counted even
                // if it were not visible.
                const QList<TrevanePopoverController*> popovers =
                    form->findChildren<TrevanePopoverController*>(Qt::FindDirectChildrenOnly);
                ASSERT_EQ(popovers.size(), 1);
                // Turns null when the popover is destroyed. Waiting for that matters, because the
                // next row's count would still find a popover that was merely closed.
                const QPointer<TrevanePopoverController> shown(popovers.first());
                shown->dismissPopoverAnimated(false);
                QTRY_VERIFY(shown.isNull());
            }
        }
    }
}

TEST(FormControllerReuseTest, entryCellsReusedBetweenRowKindsTakeEachRowsOwnState) {
    // The window is only 300 high, too low for thirty rows, so scrolling has to bring in rows that
    // had no cell yet.
    Device::setOverrideForTesting(QSizeF(390, 300), Device::Idiom::Phone);
    auto root = std::make_shared<FmRootElement>();
    auto section = std::make_shared<FmSection>();
    for (int i = 0; i < 30; ++i) {
        // The remainder decides the kind of row: 0 a choice, 1 a long text, 2 a plain field. Row
        // 29 is a plain field, as 29 % 3 is 2.
        if (i % 3 == 0)
            section->addElement(std::make_shared<FmRadioElement>(QVariantList{"A", "B"}, 1,
                                                                 QStringLiteral("Choice %1").arg(i)));
        else if (i % 3 == 1)
            section->addElement(
                std::make_shared<FmMultilineElement>(QStringLiteral("Notes %1").arg(i), "long"));
        else
            section->addElement(
                std::make_shared<FmEntryElement>(QStringLiteral("Field %1").arg(i), QVariant()));
    }
    root->addSection(section);
    auto* form = new RowsForm;
    form->initWithRoot(root);
    MainWindow window;
    window.resize(390, 300);
    window.navigationController()->setRootViewController(form);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FenmarchTableView* table = form->fenmarchTableView();
    table->scrollToRowAtIndexPath(IndexPath{0, 29}, TableView::ScrollPosition::Bottom, false);
    QTRY_VERIFY(table->cellForRowAtIndexPath(IndexPath{0, 29}));
    // Some requests must have been met with an adopted cell, or the checks below would say nothing
    // about reuse; fewer than all, since the first cells had to be made.
    EXPECT_GT(table->adoptedCells(), 0u);
    EXPECT_LT(table->adoptedCells(), table->requestedCells());
    for (const IndexPath& path : table->indexPathsForVisibleRows()) {
        auto* cell = qobject_cast<FmEntryTableViewCell*>(table->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        SCOPED_TRACE(cell->textLabel()->text().toStdString());
        QLineEdit* field = cell->editor();
        // The same remainder as in the building loop, so each row is checked against its own kind.
        switch (path.row % 3) {
        case 0:
            // Item 1 of "A" and "B".
            EXPECT_EQ(field->text(), QStringLiteral("B"));
            EXPECT_TRUE(field->isReadOnly());
            EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
            break;
        case 1:
            EXPECT_EQ(field->text(), QStringLiteral("long"));
            EXPECT_FALSE(field->isEnabled());
            break;
        // A plain field must have shed what the other kinds set: the text, the read-only and
        // disabled states, the disclosure mark and the deafness to the mouse.
        default:
            EXPECT_TRUE(field->text().isEmpty());
            EXPECT_TRUE(field->isEnabled());
            EXPECT_FALSE(field->isReadOnly());
            EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
            EXPECT_FALSE(field->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::None);
            EXPECT_EQ(field->accessibleName(), cell->textLabel()->text());
        }
    }
    Device::clearOverrideForTesting();
}

} // namespace

#include "FormControllerRowsTest.moc"
