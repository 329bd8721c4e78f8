/*
 * Checks the form model without a window: roots, sections and rows are built in memory, bound to
 * data, searched, tapped and read back. Binding fills rows, or makes them from a template and a
 * collection, and fetchValueIntoObject writes their values into a map by key. Taps go to a
 * RecordingController, which keeps the rows whose action arrived in saved and the opened sub-forms
 * in opened. Tests that create rows from a type name register the class first, because templates
 * and JSON name it only as text.
 */
#include "FormsTestSupport.h"
#include "LogCapture.h"
#include "forms/binding/FmBindingEvaluator.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/model/FmDynamicDataSection.h"
#include "forms/model/FmEmptyListElement.h"
#include "forms/model/FmLoadingElement.h"
#include "forms/model/FmSortingSection.h"
#include "forms/model/MutableArrayHelper.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TestEntryElement> entry(const QString& key) {
    return std::make_shared<TestEntryElement>(key, QString(), key);
}

TEST(FormModelTest, hiddenSectionsAndRowsAreSkippedByVisibleIndexes) {
    auto root = std::make_shared<FmRootElement>();
    auto first = std::make_shared<FmSection>();
    auto hiddenSection = std::make_shared<FmSection>();
    auto allHidden = std::make_shared<FmSection>();
    auto a = entry("a"), b = entry("b"), c = entry("c"), d = entry("d"), e = entry("e");
    first->addElement(a);
    first->addElement(b);
    first->addElement(c);
    hiddenSection->addElement(d);
    allHidden->addElement(e);
    root->addSection(first);
    root->addSection(hiddenSection);
    root->addSection(allHidden);
    // Three cases of hiding are set up: one row of the first section, the whole second section,
    // and the only row of the third.
    b->setHidden(true);
    hiddenSection->setHidden(true);
    e->setHidden(true);

    EXPECT_EQ(root->numberOfSections(), 3);
    EXPECT_EQ(root->visibleNumberOfSections(), 2);
    // Visible indexes close the gap that a hidden section leaves: allHidden is section 2 of all
    // but section 1 of the visible ones.
    EXPECT_EQ(root->getVisibleSectionForIndex(1), allHidden);
    EXPECT_EQ(root->getVisibleSectionForIndex(2), nullptr);
    EXPECT_EQ(root->getVisibleIndexForSection(hiddenSection.get()), FmNotFound);
    // A section whose rows are all hidden is still shown, with no rows.
    EXPECT_EQ(allHidden->visibleIndex(), 1);
    EXPECT_EQ(allHidden->visibleNumberOfElements(), 0);

    EXPECT_EQ(first->visibleNumberOfElements(), 2);
    EXPECT_EQ(first->getVisibleElementForIndex(1), c);
    // indexOfElement counts hidden rows and the index path does not. With b hidden between a and
    // c, c is element 2 of the section but sits at row 1 of the path.
    EXPECT_EQ(first->indexOfElement(c.get()), 2);
    EXPECT_EQ(c->getIndexPath(), (FmIndexPath{0, 1}));
    EXPECT_EQ(b->getIndexPath(), std::nullopt);
    // A visible row in a hidden section has no place either.
    EXPECT_EQ(d->getIndexPath(), std::nullopt);
    EXPECT_EQ(std::make_shared<FmSection>()->indexOfElement(a.get()), FmNotFound);
}

TEST(FormModelTest, rowHeightDefaultsTo44) {
    auto row = entry("a");
    EXPECT_EQ(row->getRowHeightForTableView(nullptr), 44);
    row->setHeight(30);
    EXPECT_EQ(row->getRowHeightForTableView(nullptr), 30);
    // A negative height counts as not set, so the row goes back to the default.
    row->setHeight(-5);
    EXPECT_EQ(row->getRowHeightForTableView(nullptr), 44);
}

TEST(FormModelTest, backLinksAreClearedWhenTheOwnerGoes) {
    auto row = entry("a");
    auto section = std::make_shared<FmSection>();
    {
        // The root is destroyed at the end of this block while the test still holds the section.
        // If the section kept its link, rootElement() would return a pointer to freed memory.
        auto root = std::make_shared<FmRootElement>();
        section->addElement(row);
        root->addSection(section);
        EXPECT_EQ(section->rootElement(), root.get());
    }
    EXPECT_EQ(section->rootElement(), nullptr);
    // The same one level down: the row outlives its section, and without a parent it has no index
    // path.
    section.reset();
    EXPECT_EQ(row->parentSection(), nullptr);
    EXPECT_EQ(row->getIndexPath(), std::nullopt);
}

TEST(FormModelTest, insertPutsTheRowInPlaceAndLinksIt) {
    auto section = std::make_shared<FmSection>();
    auto a = entry("a"), b = entry("b"), c = entry("c");
    section->addElement(a);
    section->addElement(c);
    section->insertElement(b, 1);
    EXPECT_EQ(section->elements(), (QList<FmElementPtr>{a, b, c}));
    // An inserted row needs this link as much as an added one, since a row without a parent
    // section has no index path.
    EXPECT_EQ(b->parentSection(), section.get());
}

TEST(FormLookupTest, findsSectionsAndRowsByKeyDepthFirst) {
    auto root = connectionForm();
    // A choice list inside a row: its rows are found when no outer row has the key first.
    auto choice = std::make_shared<FmRootElement>();
    choice->setKey(QStringLiteral("choice"));
    auto choices = std::make_shared<FmSection>();
    auto inner = entry("innerOnly");
    auto shadowed = entry("ssl");
    choices->addElement(inner);
    choices->addElement(shadowed);
    choice->addSection(choices);
    // The choice list goes in as the very first row, so a depth-first walk passes through its rows
    // before it reaches the rest of the form.
    root->getSectionForIndex(0)->insertElement(choice, 0);
    // Hiding a section does not take it out of lookups by key: "login" is this section and is
    // still found below.
    root->getSectionForIndex(1)->setHidden(true);

    EXPECT_EQ(root->sectionWithKey("login"), root->getSectionForIndex(1));
    EXPECT_EQ(root->sectionWithKey("nope"), nullptr);
    EXPECT_EQ(root->elementWithKey("innerOnly"), inner);
    EXPECT_EQ(root->elementWithKey("choice"), choice);
    EXPECT_EQ(root->rootWithKey("choice"), choice);
    // The choice list comes first in the walk, so its "ssl" is found before the hidden section's.
    EXPECT_EQ(root->elementWithKey("ssl"), shadowed);
    EXPECT_EQ(root->elementWithKey("password")->key(), QStringLiteral("password"));
    EXPECT_EQ(root->elementWithKey("missing"), nullptr);
}

TEST(FormFocusTest, previousAndNextWalkTheRowsThatTakeTheKeyboard) {
    auto root = connectionForm();
    const auto name = rowWithKey(root, "name"), server = rowWithKey(root, "server"),
               port = rowWithKey(root, "port");
    const auto password = rowWithKey(root, "password"), ssl = rowWithKey(root, "ssl");
    // The rows run name, server, port and then, in the next section, password and ssl. With port
    // not focusable and ssl disabled, only name, server and password can take the keyboard.
    port->focusable = false;
    ssl->setEnabled(false);
    auto stranger = entry("stranger");

    struct Case {
        const char* what;
        FmElementPtr from;
        FmElementPtr before;
        FmElementPtr after;
    };
    // A starting row need not be focusable itself: from port the search still finds server before
    // it and password after it. A row that is not in this form gives null both ways.
    const Case cases[] = {
        {"first row", name, nullptr, server},
        {"over a row that cannot focus, across sections", server, name, password},
        {"from a row that cannot focus", port, server, password},
        {"last focusable row", password, server, nullptr},
        {"after the last focusable row", ssl, password, nullptr},
        {"a row of another form", stranger, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(root->findElementToFocusOnBefore(c.from.get()), c.before);
        EXPECT_EQ(root->findElementToFocusOnAfter(c.from.get()), c.after);
    }
    // Without a starting row the search begins at the top and returns the first row that can take
    // focus: name, or server once name is hidden.
    EXPECT_EQ(root->findElementToFocusOnAfter(nullptr), name);
    name->setHidden(true);
    EXPECT_EQ(root->findElementToFocusOnAfter(nullptr), server);
}

TEST(FormSelectionTest, tapRunsTheCallbackThenSendsTheActionWithTheRow) {
    RecordingController controller;
    auto root = connectionForm();
    auto row = rowWithKey(root, "name");
    QStringList order;
    // Records how many actions had arrived when the callback ran. A 0 shows that the callback came
    // before the action.
    row->setOnSelected([&] { order << "callback:" + QString::number(controller.saved.size()); });
    row->setControllerAction(QStringLiteral("onSave:"));
    row->selected(&controller.table, &controller, *row->getIndexPath());
    EXPECT_EQ(order, QStringList{"callback:0"});
    ASSERT_EQ(controller.saved.size(), 1);
    EXPECT_EQ(controller.saved[0], row);
}

TEST(FormSelectionTest, actionTheControllerLacksIsLoggedAndIgnored) {
    LogCapture log;
    RecordingController controller;
    auto row = entry("a");
    row->setControllerAction(QStringLiteral("onDelete:"));
    // The colon at the end of an action is not part of the method's name, so onDelete: is reported
    // as onDelete.
    row->handleElementSelected(&controller);
    EXPECT_TRUE(controller.saved.isEmpty());
    EXPECT_TRUE(
        log.contains(QStringLiteral("No method 'onDelete' was found on controller RecordingController")));
}

// While the table is being edited, selecting a row still runs its callback but does not send its
// action: called becomes true and saved stays empty.
TEST(FormSelectionTest, editingTableKeepsRowActionsButNotCallbacks) {
    RecordingController controller;
    controller.table.editing = true;
    auto row = entry("a");
    bool called = false;
    row->setOnSelected([&] { called = true; });
    row->setControllerAction(QStringLiteral("onSave:"));
    row->handleElementSelected(&controller);
    EXPECT_TRUE(called);
    EXPECT_TRUE(controller.saved.isEmpty());
}

TEST(FormSelectionTest, accessoryTapSendsItsOwnAction) {
    RecordingController controller;
    // Editing does not hold back an accessory action, unlike the row's own action in the test
    // above.
    controller.table.editing = true;
    auto row = entry("a");
    // Without an accessory action the tap sends nothing.
    row->selectedAccessory(&controller.table, &controller, {0, 0});
    EXPECT_TRUE(controller.saved.isEmpty());
    row->setControllerAccessoryAction(QStringLiteral("onSave:"));
    row->selectedAccessory(&controller.table, &controller, {0, 0});
    EXPECT_EQ(controller.saved.size(), 1);
}

TEST(FormSelectionTest, rootWithSectionsOpensAsASubForm) {
    RecordingController controller;
    auto plain = std::make_shared<FmRootElement>();
    plain->selected(&controller.table, &controller, {0, 0});
    EXPECT_TRUE(controller.opened.isEmpty());
    auto choices = std::make_shared<FmRootElement>();
    // One section is enough to make a root open as a sub-form, even if that section has no rows; a
    // root without sections opens nothing.
    choices->addSection(std::make_shared<FmSection>());
    choices->selected(&controller.table, &controller, {0, 0});
    ASSERT_EQ(controller.opened.size(), 1);
    EXPECT_EQ(controller.opened[0], choices);
}

TEST(FormValuesTest, valuesByKeyComeFromEveryRowHiddenOnesIncluded) {
    auto root = connectionForm();
    rowWithKey(root, "name")->textValue = QStringLiteral("db");
    rowWithKey(root, "password")->textValue = QStringLiteral("pw");
    root->getSectionForIndex(1)->setHidden(true);
    QVariant values = QVariantMap();
    root->fetchValueIntoObject(values);
    // Rows whose text was not set add no entry, so only two keys appear. The password is among
    // them although its section is hidden.
    EXPECT_EQ(values.toMap(), (QVariantMap{{"name", "db"}, {"password", "pw"}}));
}

TEST(SortingSectionTest, movesRowsAndSavesTheirKeysInOrder) {
    auto section = std::make_shared<FmSortingSection>();
    section->setKey(QStringLiteral("sortingSection"));
    for (const char* key : {"a", "b", "c"})
        section->addElement(entry(QString::fromLatin1(key)));
    EXPECT_TRUE(section->needsEditing());
    // This is false as built, but it does not stop removeElementForRow further down from taking a
    // row out.
    EXPECT_FALSE(section->canDeleteRows());
    EXPECT_TRUE(section->canRemoveElementForRow(1));
    // Takes the row at 2 and puts it at 0, so a, b, c becomes c, a, b.
    section->moveElementFromRow(2, 0);
    QVariant values = QVariantMap();
    section->fetchValueIntoObject(values);
    EXPECT_EQ(values.toMap().value("sortingSection").toStringList(), (QStringList{"c", "a", "b"}));

    // Row 1 is now a, so c and b remain. Row 5 does not exist: the call returns false and leaves
    // the list as it was.
    EXPECT_TRUE(section->removeElementForRow(1));
    EXPECT_FALSE(section->removeElementForRow(5));
    // The map still holds the earlier list under this key, and the fetch replaces it instead of
    // adding to it.
    section->fetchValueIntoObject(values);
    EXPECT_EQ(values.toMap().value("sortingSection").toStringList(), (QStringList{"c", "b"}));
    section->setSortingEnabled(false);
    EXPECT_FALSE(section->needsEditing());
}

TEST(MutableArrayHelperTest, moveObjectFromIndexToIndex) {
    struct Case {
        qsizetype from, to;
        QStringList expected;
    };
    // The target is the position after the move, so 0 to 2 turns a, b, c, d into b, c, a, d. A
    // target past the end, as in 0 to 9, puts the item last, and a source past the end, as in 7 to
    // 0, changes nothing.
    const Case cases[] = {
        {1, 1, {"a", "b", "c", "d"}}, {0, 2, {"b", "c", "a", "d"}}, {3, 0, {"d", "a", "b", "c"}},
        {1, 3, {"a", "c", "d", "b"}}, {0, 9, {"b", "c", "d", "a"}}, {7, 0, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        QStringList list{"a", "b", "c", "d"};
        MutableArrayHelper::moveObjectFromIndex(list, c.from, c.to);
        EXPECT_EQ(list, c.expected);
    }
    // Items that are not text are converted first, so the number 1 adds "1", and an empty list
    // gives an empty string.
    EXPECT_EQ(MutableArrayHelper::concatStrings(QVariantList{"a", 1, "b"}), QStringLiteral("a1b"));
    EXPECT_EQ(MutableArrayHelper::concatStrings(QStringList{}), QString());
}

// Rows made from a bound collection.
class IteratingSectionTest : public ::testing::Test {
protected:
    // One field of the item may feed several properties of the row: name becomes both its text and
    // its key.
    static QVariantMap rowTemplate() {
        return {{"type", "TestEntryElement"}, {"bind", "textValue:name, key:name"}};
    }
    static QVariantMap people(QVariantList names) {
        QVariantList items;
        for (const QVariant& name : names)
            items.append(QVariantMap{{"name", name}});
        return {{"people", items}};
    }
    // Describes the rows as texts for comparison. The cast is made only after the class name has
    // matched; other rows appear as class name, colon and caption, so a loading row without a
    // caption reads "FmLoadingElement:".
    static QStringList texts(const FmSection& section) {
        QStringList all;
        for (const FmElementPtr& row : section.elements())
            all << (row->className() == "TestEntryElement"
                        ? std::static_pointer_cast<TestEntryElement>(row)->textValue
                        : row->className() + ":" + row->caption());
        return all;
    }
    void SetUp() override { FmClassRegistry::registerClass<TestEntryElement>(); }
};

TEST_F(IteratingSectionTest, rebuildsRowsAtEveryBindBetweenItsTemplateRows) {
    FmSection section;
    section.setBind(QStringLiteral("iterate:people"));
    section.setElementTemplate(rowTemplate());
    section.setBeforeTemplateElements({QVariantMap{{"type", "TestEntryElement"}, {"textValue", "Before"}}});
    section.setAfterTemplateElements({QVariantMap{{"type", "TestEntryElement"}, {"textValue", "After"}}});
    // A row added by hand does not survive a bind: the section is cleared before it is filled, so
    // this one is missing from the first expected list.
    section.addElement(entry("handmade"));

    section.bindToObject(people({"Ann", "Bob"}));
    EXPECT_EQ(texts(section), (QStringList{"Before", "Ann", "Bob", "After"}));
    EXPECT_EQ(section.elements()[1]->key(), QStringLiteral("Ann"));
    section.bindToObject(people({"Cy"}));
    EXPECT_EQ(texts(section), (QStringList{"Before", "Cy", "After"}));
    // An empty collection still leaves the rows before and after the template rows in place.
    section.bindToObject(people({}));
    EXPECT_EQ(texts(section), (QStringList{"Before", "After"}));
}

TEST_F(IteratingSectionTest, iteratePropertiesMakesOneRowPerKey) {
    FmSection section;
    section.setBind(QStringLiteral("iterateproperties:settings"));
    // Each entry of the map is offered to the template as an object with a key and a value.
    // QVariantMap is sorted by key, so host comes before port, and the number 80 arrives as text.
    section.setElementTemplate({{"type", "TestEntryElement"}, {"bind", "title:key, textValue:value"}});
    section.bindToObject(QVariantMap{{"settings", QVariantMap{{"host", "h"}, {"port", 80}}}});
    EXPECT_EQ(texts(section), (QStringList{"h", "80"}));
    EXPECT_EQ(section.elements()[1]->caption(), QStringLiteral("port"));
    // Given a null dictionary the evaluator leaves the rows as they are; binding the section itself
    // clears them first, as every "iterate" bind does.
    FmBindingEvaluator().bindSectionToProperties(section, QVariant::fromValue(nullptr));
    EXPECT_EQ(section.count(), 2);
    section.bindToObject(QVariantMap{{"settings", QVariant::fromValue(nullptr)}});
    EXPECT_EQ(section.count(), 0);
}

TEST_F(IteratingSectionTest, rootMakesOneSectionPerItemOrShowsItsEmptyMessage) {
    auto root = std::make_shared<FmRootElement>();
    // With self, the bound object is the collection itself and not one of its fields.
    root->setBind(QStringLiteral("iterate:self"));
    root->setSectionTemplate({{"bind", "title:name"}});
    root->setEmptyMessage(QStringLiteral("No servers"));
    root->bindToObject(QVariantList{QVariantMap{{"name", "A"}}, QVariantMap{{"name", "B"}}});
    ASSERT_EQ(root->numberOfSections(), 2);
    EXPECT_EQ(root->getSectionForIndex(1)->title(), QStringLiteral("B"));
    // An empty list removes the two earlier sections and leaves one section whose single row shows
    // the message.
    root->bindToObject(QVariantList());
    ASSERT_EQ(root->numberOfSections(), 1);
    ASSERT_EQ(root->getSectionForIndex(0)->count(), 1);
    EXPECT_EQ(root->getSectionForIndex(0)->elements()[0]->caption(), QStringLiteral("No servers"));
}

TEST_F(IteratingSectionTest, dynamicSectionShowsLoadingThenRowsOrItsEmptyRow) {
    auto section = std::make_shared<FmDynamicDataSection>();
    // The section has its loading row from the moment it is built, before anything is bound.
    ASSERT_EQ(section->count(), 1);
    EXPECT_EQ(section->elements()[0]->className(), QStringLiteral("FmLoadingElement"));
    section->setBind(QStringLiteral("iterate:people"));
    section->setElementTemplate(rowTemplate());
    section->setEmptyMessage(QStringLiteral("Nobody here"));

    section->bindToObject(people({"Ann", "Bob"}));
    EXPECT_EQ(texts(*section), (QStringList{"Ann", "Bob"}));
    // Here the collection exists but is empty, which brings up the empty row. In the next step the
    // key people is missing altogether, and then the empty message is not used.
    section->bindToObject(people({}));
    EXPECT_EQ(texts(*section), (QStringList{"FmEmptyListElement:Nobody here"}));
    // No collection bound: nothing, or a spinner when showLoading is set (by key only).
    section->bindToObject(QVariantMap());
    EXPECT_EQ(section->count(), 0);
    ASSERT_TRUE(section->setValueForKey("showLoading", true));
    section->bindToObject(QVariantMap());
    EXPECT_EQ(texts(*section), (QStringList{"FmLoadingElement:"}));
}

TEST(FormJsonTest, rootFromABundleFileBoundToData) {
    FmClassRegistry::registerClass<TestEntryElement>();
    const auto root =
        FmRootElement::initWithJSONFileAndDataJSONFile("forms/connection", "forms/connection-data");
    EXPECT_EQ(root->title(), QStringLiteral("Connection"));
    EXPECT_EQ(root->presentationMode(), FmRootElement::ModalForm);
    EXPECT_EQ(rowWithKey(root, "server")->textValue, QStringLiteral("db.example"));
    // The text given here is kept as the root's object. It has no server field to bind to, so the
    // server row's text stays null.
    const auto withObject = FmRootElement::rootForJSON("forms/connection", QStringLiteral("https://example"));
    EXPECT_EQ(withObject->object(), QVariant(QStringLiteral("https://example")));
    EXPECT_TRUE(rowWithKey(withObject, "server")->textValue.isNull());
}

TEST(FormJsonTest, missingOrBrokenFilesGiveAnEmptyRootAndALogLine) {
    // The capture has to exist before the files are loaded, because the reason for a failure
    // appears only in the log: both calls return a usable root without sections instead of null.
    LogCapture log;
    const auto missing = FmRootElement::rootForJSON("forms/absent");
    EXPECT_EQ(missing->numberOfSections(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Couldn't read any data for JSON file named: forms/absent")));
    const auto broken = FmRootElement::rootForJSON("forms/broken");
    EXPECT_EQ(broken->numberOfSections(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing error:")));
}

} // namespace
