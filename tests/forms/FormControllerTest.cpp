/*
 * Checks how a form controller is chosen by name, made, shown and kept in step with its tree of
 * sections and rows. Most tests open a phone window, build a small tree, push its controller with
 * showRoot, and then act through the controller or its table and read back counts, index paths and
 * cells. Two kinds of index meet here: the table counts visible sections and rows only, while an
 * element's own index counts the hidden ones too. What ends after an animation or a deletion is
 * awaited with a time limit; the rest must hold as soon as the call returns.
 */
#include "FormWindowFixture.h"
#include "LogCapture.h"
#include "core/settings/Preferences.h"
#include "forms/model/FmSortingSection.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/ViewTag.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QSignalSpy>
#include <QtConcurrent>

namespace {

using FormControllerTest = FormWindowFixture;

// Gives a root with a title and no sections; the tests add their own. An empty name stands for the
// plain controller.
FmRootElementPtr rootNamed(const QString& controllerName) {
    auto root = std::make_shared<FmRootElement>();
    root->setTitle(QStringLiteral("Form"));
    root->setControllerName(controllerName);
    return root;
}

// Pushes a plain form controller for the root on the window's stack and waits until its rows show.
FenmarchController* showRoot(NavigationController* navigation, const FmRootElementPtr& root) {
    // Gives null for a name that is no form controller, and the result is pushed unchecked, so the
    // root must carry an empty name or one that resolves.
    FenmarchController* form = FenmarchController::classControllerForRoot(root);
    navigation->pushViewController(form);
    // A fatal assertion can't be used in a function that returns a value, so a timeout is recorded
    // and the form is returned all the same.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->view()->isVisible(); }, 3000));
    return form;
}

// Section and row are the table's numbers, with hidden ones left out.
TableViewCell* cellAt(FenmarchController* form, qint64 section, qint64 row) {
    return form->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{section, row});
}

// The root names the controller's class; no name is the plain controller; a name that is no form
// controller gives none (logged) from the class operation and a plain one for a sub-form.
TEST_F(FormControllerTest, makesTheControllerTheRootNames) {
    struct Case {
        const char* name;
        // Null where the class operation is expected to give no controller; the sub-form column
        // always has a name, as a sub-form falls back to the plain controller.
        const char* made;
        const char* subForm;
    };
    // Has to exist before the loop, since the message checked after it is logged while the
    // controllers are made.
    LogCapture log;
    // The last two names fail for different reasons: one belongs to no class, the other to a class
    // that exists but is a data controller.
    for (const Case& c : {Case{"", "FenmarchController", "FenmarchController"},
                          Case{"KindChoiceController", "KindChoiceController", "KindChoiceController"},
                          Case{"ConnectionForm", "ConnectionForm", "ConnectionForm"},
                          Case{"NoSuchForm", nullptr, "FenmarchController"},
                          Case{"FormHostDataController", nullptr, "FenmarchController"}}) {
        SCOPED_TRACE(c.name);
        const FmRootElementPtr root = rootNamed(QString::fromLatin1(c.name));
        // Never put on a stack in this test, so the pointer here has to delete it.
        std::unique_ptr<FenmarchController> made(FenmarchController::classControllerForRoot(root));
        // With no controller expected and none made, both sides are empty strings and compare
        // equal.
        EXPECT_EQ(made ? QString::fromLatin1(made->metaObject()->className()) : QString(),
                  c.made ? QString::fromLatin1(c.made) : QString());
        if (made) {
            EXPECT_EQ(made->root(), root);
            EXPECT_EQ(made->title(), QStringLiteral("Form"));
            EXPECT_TRUE(made->resizeWhenKeyboardPresented());
        }
        FenmarchController parent;
        // Declared after parent and so destroyed before it, which rules out a second deletion
        // should the parent own it.
        std::unique_ptr<FenmarchController> sub(parent.controllerForRoot(root));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(QString::fromLatin1(sub->metaObject()->className()), QString::fromLatin1(c.subForm));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't find a class for name NoSuchForm")));

    std::unique_ptr<NavigationViewController> stack(
        FenmarchController::controllerWithNavigationForRoot(rootNamed({})));
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<FenmarchController*>(stack->rootViewController()), nullptr);
}

// Made on the pool as the shell makes it: no view, a controller that lives with the widgets.
TEST_F(FormControllerTest, isMadeOnThePoolWithoutAView) {
    // Taken before the work starts, so that a widget made on the pool stands out in the comparison
    // below.
    const QWidgetList before = QApplication::allWidgets();
    QFutureWatcher<FenmarchController*> watcher;
    // Listens before the future is set, so that even a very quick run can't finish unnoticed.
    QSignalSpy finished(&watcher, &QFutureWatcher<FenmarchController*>::finished);
    // The element tree is built on the pool as well, not just the controller.
    watcher.setFuture(QtConcurrent::run(Dispatch::backgroundPool(), [] {
        return FenmarchController::classControllerForRoot(serverForm(QStringLiteral("ConnectionForm")));
    }));
    ASSERT_TRUE(finished.wait(5000));
    std::unique_ptr<FenmarchController> form(watcher.result());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isViewLoaded());
    // A QObject belongs to the thread that made it, so this holds only if the controller was moved
    // to the main thread before it was handed over.
    EXPECT_EQ(form->thread(), QThread::currentThread());
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_TRUE(before.contains(widget)) << widget->metaObject()->className();
    EXPECT_EQ(form->title(), QStringLiteral("Connection"));
}

// The table shows the visible sections and rows only, titles its sections, and lets disabled rows take
// no taps; a tapped row's action reaches the controller.
TEST_F(FormControllerTest, showsTheVisibleRowsAndPassesTapsToThem) {
    openWindow(kPhone, Device::Idiom::Phone);
    // This controller is named because it has the choose operation that the last row calls.
    auto root = rootNamed(QStringLiteral("KindChoiceController"));
    root->setGrouped(true);
    auto first = std::make_shared<FmSection>(QStringLiteral("Visible"));
    auto shown = std::make_shared<TestEntryElement>("Shown", QString(), "shown");
    auto hidden = std::make_shared<TestEntryElement>("Hidden", QString(), "hidden");
    auto disabled = std::make_shared<TestEntryElement>("Disabled", QString(), "disabled");
    auto tapped = std::make_shared<TestEntryElement>("Tapped", QString(), "tapped");
    hidden->setHidden(true);
    disabled->setEnabled(false);
    tapped->setControllerAction(QStringLiteral("choose:"));
    for (const auto& row : {shown, hidden, disabled, tapped})
        first->addElement(row);
    auto hiddenSection = std::make_shared<FmSection>(QStringLiteral("Hidden section"));
    hiddenSection->setHidden(true);
    auto emptied = std::make_shared<FmSection>(QStringLiteral("All rows hidden"));
    auto gone = std::make_shared<TestEntryElement>("Gone", QString(), "gone");
    // The only row is hidden but its section is not, so the section should stay with its titles
    // and no rows.
    gone->setHidden(true);
    emptied->addElement(gone);
    emptied->setFooter(QStringLiteral("Nothing here"));
    for (const auto& section : {first, hiddenSection, emptied})
        root->addSection(section);
    auto* form = qobject_cast<KindChoiceController*>(showRoot(navigation(), root));
    ASSERT_NE(form, nullptr);
    FenmarchTableView* table = form->fenmarchTableView();
    EXPECT_EQ(table->style(), TableView::Style::Grouped);
    // The hidden section is left out; the one whose rows are all hidden still counts.
    EXPECT_EQ(table->numberOfSections(), 2);
    // Shown, disabled and tapped: a disabled row keeps its place, a hidden one does not.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    QStringList titles;
    for (QLabel* label : table->viewport()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisible())
            titles << label->text();
    // Sorted because the order of the child widgets need not be the order on screen.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"All rows hidden", "Nothing here", "Visible"}));

    EXPECT_EQ(table->cellForElement(*hidden), nullptr);
    EXPECT_EQ(table->cellForElement(*gone), nullptr);
    // An element's index counts hidden rows and sections: disabled is third in its section, hence
    // row 2, though the table draws it as row 1. In the same way gone lies in section 2, behind
    // the hidden section.
    EXPECT_EQ(table->indexForElement(disabled.get()), (IndexPath{0, 2}));
    EXPECT_EQ(table->indexForElement(gone.get()), (IndexPath{2, 0}));
    // Fourth among the elements, but row 2 in the table, as one row before it is hidden.
    EXPECT_EQ(table->cellForElement(*tapped), cellAt(form, 0, 2));

    // A disabled row takes no press; the tapped row's action reaches the controller, which closes.
    TableViewCell* off = table->cellForElement(*disabled);
    EXPECT_TRUE(off->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Sent to the viewport, where a press ends up when the cell lets the mouse through.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, off->geometry().center());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    // The form is destroyed once it closes, so from here on only the guard may be asked about it.
    const QPointer<KindChoiceController> guard(form);
    // Reaches choose, which closes the form. The root is no entry row here, so no value is
    // written.
    tap(form, "tapped");
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 3000);
    EXPECT_EQ(navigation()->topViewController(), host);
}

// A sorting section opens the form in editing mode, where rows can still be tapped; rows move within
// sorting sections only, and the section saves its new order.
TEST_F(FormControllerTest, aSortingSectionEditsWithRowsStillTappable) {
    openWindow(kPhone, Device::Idiom::Phone);
    auto root = rootNamed({});
    auto sorting = std::make_shared<FmSortingSection>();
    // The key under which the section saves its order, read back below.
    sorting->setKey(QStringLiteral("sortingSection"));
    for (const char* key : {"a", "b", "c"})
        sorting->addElement(std::make_shared<TestEntryElement>(QString::fromLatin1(key), QString(), key));
    auto other = std::make_shared<FmSection>();
    auto button = std::make_shared<TestEntryElement>("Save", QString(), "save");
    int saves = 0;
    button->setOnSelected([&saves] { ++saves; });
    other->addElement(button);
    root->addSection(sorting);
    root->addSection(other);
    FenmarchController* form = showRoot(navigation(), root);
    FenmarchTableView* table = form->fenmarchTableView();
    // The test never asked for editing: the sorting section alone brings it about.
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(table->allowsSelectionDuringEditing());
    EXPECT_TRUE(cellAt(form, 0, 0)->showsReorderControl());
    EXPECT_FALSE(cellAt(form, 1, 0)->showsReorderControl());

    // Refused because the target section does not sort, although the dragged row comes from one
    // that does.
    EXPECT_FALSE(table->moveRowInteractively({0, 0}, {1, 0}));
    // Takes the third row to the front: a, b, c becomes c, a, b.
    EXPECT_TRUE(table->moveRowInteractively({0, 2}, {0, 0}));
    QVariant order = QVariantMap();
    root->fetchValueIntoObject(order);
    EXPECT_EQ(order.toMap().value(QStringLiteral("sortingSection")).toStringList(),
              (QStringList{"c", "a", "b"}));
    EXPECT_EQ(cellAt(form, 0, 0)->textLabel()->text(), QStringLiteral("c"));

    // The table is still in editing mode, and the tap must run the action all the same.
    tap(form, "save");
    EXPECT_EQ(saves, 1);
}

// Rows and sections shown and hidden in one update; the other rows keep their cells.
TEST_F(FormControllerTest, showsAndHidesRowsAndSections) {
    openWindow(kPhone, Device::Idiom::Phone);
    auto root = rootNamed({});
    auto section = std::make_shared<FmSection>();
    QList<std::shared_ptr<TestEntryElement>> rows;
    for (const char* key : {"a", "b", "c", "d"}) {
        rows << std::make_shared<TestEntryElement>(QString::fromLatin1(key), QString(), key);
        section->addElement(rows.last());
    }
    auto extra = std::make_shared<FmSection>(QStringLiteral("Extra"));
    extra->addElement(std::make_shared<TestEntryElement>("e", QString(), "e"));
    root->addSection(section);
    root->addSection(extra);
    FenmarchController* form = showRoot(navigation(), root);
    FenmarchTableView* table = form->fenmarchTableView();
    // Kept to compare by address later: the same cell must still serve this row after the updates
    // around it.
    TableViewCell* d = table->cellForElement(*rows[3]);

    form->hideElementsWithAnimation(TableView::RowAnimation::Fade, {rows[1], rows[2]});
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->cellForElement(*rows[3]), d);
    // Rows a and d, and row e of the second section.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 3);

    // Turns each row's state round: a was shown and goes, c was hidden and comes back, which
    // leaves c and d.
    form->switchElementsWithAnimation(TableView::RowAnimation::Fade, {rows[0], rows[2]});
    EXPECT_TRUE(rows[0]->hidden());
    EXPECT_FALSE(rows[2]->hidden());
    EXPECT_EQ(table->cellForElement(*rows[2])->textLabel()->text(), QStringLiteral("c"));

    form->hideSectionsWithAnimation(TableView::RowAnimation::Fade, {extra});
    EXPECT_EQ(table->numberOfSections(), 1);
    form->showSectionsWithAnimation(TableView::RowAnimation::Fade, {extra});
    // With c and d already showing, a and b complete the four rows.
    form->showElementsWithAnimation(TableView::RowAnimation::Fade, {rows[0], rows[1]});
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->cellForElement(*rows[3]), d);
}

// Coming back to a form, the selected row is drawn with its changed value and its selection goes.
TEST_F(FormControllerTest, aReturningFormRedrawsTheSelectedRow) {
    openWindow(kPhone, Device::Idiom::Phone);
    auto root = rootNamed({});
    auto section = std::make_shared<FmSection>();
    auto row = std::make_shared<TestEntryElement>("Kind", QString(), "kind");
    section->addElement(row);
    root->addSection(section);
    FenmarchController* form = showRoot(navigation(), root);
    FenmarchTableView* table = form->fenmarchTableView();
    table->selectRowAtIndexPath(IndexPath{0, 0}, false, TableView::ScrollPosition::None);
    // Set straight on the element, which tells the table nothing, so the new text can only come
    // from the redraw on return.
    row->textValue = QStringLiteral("Oracle");
    // Called directly in place of pushing another form and coming back.
    form->viewWillAppear(false);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_EQ(table->cellForElement(*row)->detailTextLabel()->text(), QStringLiteral("Oracle"));
    EXPECT_FALSE(table->cellForElement(*row)->isSelected());
}

// A form that has appeared scrolls its preselected row to the top and gives the keyboard to its first
// row that can take it.
TEST_F(FormControllerTest, scrollsToThePreselectedRowAndFocusesTheFirstField) {
    openWindow(kPhone, Device::Idiom::Phone);
    auto root = rootNamed({});
    auto section = std::make_shared<FmSection>();
    auto label = std::make_shared<TestEntryElement>("Label", QString(), "label");
    // Makes row 0 unable to take the keyboard, so the first candidate is row 1, "Field 0".
    label->focusable = false;
    section->addElement(label);
    // Enough rows to overflow the phone window, so that row 10 can be scrolled all the way to the
    // top.
    for (int i = 0; i < 40; ++i)
        section->addElement(std::make_shared<TestFieldElement>(QStringLiteral("Field %1").arg(i), QString(),
                                                               QStringLiteral("f%1").arg(i)));
    root->addSection(section);
    // Row 10 is "Field 9", because the label takes row 0.
    root->setPreselectedElementIndex(FmIndexPath{0, 10});
    root->setShowKeyboardOnAppear(true);
    FenmarchController* form = showRoot(navigation(), root);
    FenmarchTableView* table = form->fenmarchTableView();
    // The offset equals the row's top edge, so the row lies exactly at the top of the view.
    EXPECT_EQ(table->contentOffset().y(), table->rectForRowAtIndexPath({0, 10}).top());
    // The first field is off screen now: it has no cell to focus.
    EXPECT_EQ(QApplication::focusWidget() == nullptr ||
                  !qobject_cast<QLineEdit*>(QApplication::focusWidget()),
              true);

    // The same root is shown again by a second controller pushed above the first. With no
    // preselected row nothing scrolls, and the first field has a cell that can take the focus.
    root->setPreselectedElementIndex(std::nullopt);
    form = showRoot(navigation(), root);
    // The cell class has no Q_OBJECT of its own, so qobject_cast can't be used for it.
    auto* first = dynamic_cast<TestFieldCell*>(cellAt(form, 0, 1));
    ASSERT_NE(first, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(first->field->hasFocus(), 3000);
}

// The loading overlay covers the rows and takes their presses while shown; it fades away after.
TEST_F(FormControllerTest, theLoadingOverlayCoversTheRowsWhileShown) {
    openWindow(kPhone, Device::Idiom::Phone);
    FenmarchController* form = showRoot(navigation(), serverForm({}));
    FenmarchTableView* table = form->fenmarchTableView();
    form->loading(true);
    QWidget* overlay = viewWithTag(table, FenmarchController::LoadingViewTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    // The overlay is a child of the table, so covering it fully means matching its rect in the
    // table's own coordinates.
    EXPECT_EQ(overlay->geometry(), table->rect());
    EXPECT_TRUE(table->viewport()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(Device::isNetworkActivityIndicatorVisible());
    form->loading(false);
    // Checked without waiting: the rows take presses again at once, while the overlay may still be
    // fading.
    EXPECT_FALSE(table->viewport()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 3000);
    EXPECT_FALSE(Device::isNetworkActivityIndicatorVisible());
    // The overlay is hidden and not removed, so the same widget is found under its tag afterwards.
    EXPECT_EQ(viewWithTag(table, FenmarchController::LoadingViewTag), overlay);
}

// The status bar follows the "statusbar" setting; the callback runs as the form goes.
TEST_F(FormControllerTest, followsTheStatusBarSettingAndTellsItsDeparture) {
    openWindow(kPhone, Device::Idiom::Phone);
    FenmarchController* form = showRoot(navigation(), serverForm({}));
    // Before the settings are read the status bar is hidden.
    ASSERT_EQ(delegate.currentPreferences(), nullptr);
    EXPECT_TRUE(form->prefersStatusBarHidden());
    // The preferences come into being here, while the form is already on screen; the checks below
    // show that it follows them without being made again.
    ASSERT_TRUE(delegate.didFinishLaunching());
    Preferences* preferences = delegate.currentPreferences();
    ASSERT_NE(preferences, nullptr);
    // The setting says whether the bar is shown and the form answers whether it is hidden, so the
    // two are opposites.
    preferences->setStatusbar(true);
    EXPECT_FALSE(form->prefersStatusBarHidden());
    preferences->setStatusbar(false);
    EXPECT_TRUE(form->prefersStatusBarHidden());
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(form->disablesAutomaticKeyboardDismissal());

    int gone = 0;
    form->setWillDisappearCallback([&gone] { ++gone; });
    form->setEditing(true, false);
    EXPECT_TRUE(form->fenmarchTableView()->isEditing());
    navigation()->popViewControllerAnimated(true);
    // Read right after the animated pop, with no wait: the callback has to run within the call,
    // and only once.
    EXPECT_EQ(gone, 1);
}

} // namespace
