#include "GenericFormFixture.h"
#include "LogCapture.h"
#include "forms/detail/FilterDetailViewController.h"
#include "forms/detail/SortDetailViewController.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmRadioElement.h"

namespace {

const QVariantList kOperators{"None",
                              "Equal To",
                              "Not Equal To",
                              "Greater Than",
                              "Greater Than or Equal To",
                              "Less Than",
                              "Less Than or Equal To",
                              "Contains",
                              "Not Contains"};

// A filter row as the editor's Add makes it: every text empty.
FilterPtr newFilter() {
    auto filter = std::make_shared<Filter>();
    for (QString* text :
         {&filter->AndOr, &filter->Header, &filter->Operator, &filter->Value, &filter->SQL, &filter->Column})
        *text = QStringLiteral("");
    return filter;
}

std::shared_ptr<FmRadioElement> choiceAt(FenmarchController* form, qint64 row) {
    return std::dynamic_pointer_cast<FmRadioElement>(form->root()->sections().at(0)->elements().at(row));
}

using FilterSortFormTest = GenericFormFixture;

// A new filter opens with nothing chosen; the rows list "None" and the grid's headers; what is picked
// and typed reaches the editor's data controller as the chosen display texts, in the same row, and the
// accepted row closes the form.
TEST_F(FilterSortFormTest, filterFormListsTheGridsColumnsAndHandsOnTheChosenTexts) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openEditorWindow(idiom.size, idiom.idiom);
        const FilterPtr filter = newFilter();
        auto* form = openForm<FilterDetailViewController>(QVariant::fromValue(filter), 1);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Filter"));
        if (!isPhone()) {
            EXPECT_EQ(host->popupController->contentSize(), QSizeF(600, 350));
        }
        ASSERT_EQ(form->root()->sections().size(), 2);
        ASSERT_EQ(form->root()->sections().at(0)->elements().size(), 4);
        EXPECT_EQ(choiceAt(form, 0)->title(), QStringLiteral("And/Or"));
        EXPECT_EQ(choiceAt(form, 0)->items(), (QVariantList{"None", "And", "Or"}));
        EXPECT_EQ(choiceAt(form, 1)->title(), QStringLiteral("Column"));
        EXPECT_EQ(choiceAt(form, 1)->items(), (QVariantList{"None", "A", "B"}));
        EXPECT_EQ(choiceAt(form, 2)->title(), QStringLiteral("Operator"));
        EXPECT_EQ(choiceAt(form, 2)->items(), kOperators);
        for (qint64 row : {0, 1, 2}) {
            EXPECT_EQ(choiceAt(form, row)->selected(), -1) << row;
            EXPECT_EQ(shown(form, row), QString()) << row;
        }

        pick(form, 0, 2);
        pick(form, 1, 2);
        pick(form, 2, 7);
        EXPECT_EQ(shown(form, 1), QStringLiteral("B"));
        typeInto(form, 0, 3, QStringLiteral("north"));
        const QPointer<FilterDetailViewController> guard(form);
        tapSave(form);
        ASSERT_EQ(editor->saved.size(), 1);
        EXPECT_EQ(editor->saved.first().value<FilterPtr>(), filter);
        EXPECT_EQ(filter->AndOr, QStringLiteral("Or"));
        EXPECT_EQ(filter->Header, QStringLiteral("B"));
        EXPECT_EQ(filter->Operator, QStringLiteral("Contains"));
        EXPECT_EQ(filter->Value, QStringLiteral("north"));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_EQ(navigation()->topViewController(), host);
    }
}

// A new sort starts ascending; the picked column and the flipped switch reach the data controller.
TEST_F(FilterSortFormTest, sortFormStartsAscendingAndHandsOnTheColumnAndDirection) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openEditorWindow(idiom.size, idiom.idiom);
        auto sort = std::make_shared<Sort>();
        sort->Header = QStringLiteral("");
        sort->Column = QStringLiteral("");
        sort->Ascending = true;
        auto* form = openForm<SortDetailViewController>(QVariant::fromValue(sort), 1);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Sort Columns"));
        if (!isPhone()) {
            EXPECT_EQ(host->popupController->contentSize(), QSizeF(600, 275));
        }
        EXPECT_EQ(choiceAt(form, 0)->items(), (QVariantList{"None", "A", "B"}));
        EXPECT_EQ(choiceAt(form, 0)->selected(), -1);
        // The form reloads its rows when the pick list closes: the switch is looked up again after it.
        const auto ascendingSwitch = [form]() -> QAbstractButton* {
            TableViewCell* ascending = form->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{0, 1});
            return ascending ? qobject_cast<QAbstractButton*>(ascending->accessoryView()) : nullptr;
        };
        ASSERT_TRUE(ascendingSwitch());
        EXPECT_TRUE(ascendingSwitch()->isChecked());

        pick(form, 0, 1);
        QAbstractButton* toggle = ascendingSwitch();
        ASSERT_TRUE(toggle);
        EXPECT_TRUE(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        const QPointer<SortDetailViewController> guard(form);
        tapSave(form);
        ASSERT_EQ(editor->saved.size(), 1);
        EXPECT_EQ(editor->saved.first().value<SortPtr>(), sort);
        EXPECT_EQ(sort->Header, QStringLiteral("A"));
        EXPECT_FALSE(sort->Ascending);
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
    }
}

// A row the data controller refuses (it has told the person why) leaves the form open with its choices;
// the same form closes once a save is accepted. An edited row shows its saved choices, except a column
// the grid no longer has.
TEST_F(FilterSortFormTest, aRefusedRowKeepsTheFormOpenWithItsChoices) {
    struct Case {
        const char* form;
        QVariant row;
        QStringList shownTexts;
    };
    for (const Idiom& idiom : kIdioms) {
        auto filter = newFilter();
        filter->AndOr = QStringLiteral("And");
        filter->Header = QStringLiteral("Gone");
        filter->Operator = QStringLiteral("Equal To");
        filter->Value = QStringLiteral("7");
        auto sort = std::make_shared<Sort>();
        sort->Header = QStringLiteral("B");
        for (const Case& c :
             {Case{"FilterDetailViewController", QVariant::fromValue(filter), {"And", "", "Equal To", "7"}},
              Case{"SortDetailViewController", QVariant::fromValue(sort), {"B"}}}) {
            SCOPED_TRACE(std::string(idiom.name) + " " + c.form);
            openEditorWindow(idiom.size, idiom.idiom);
            editor->accept = false;
            FenmarchController* form = nullptr;
            if (QLatin1String(c.form) == QLatin1String("FilterDetailViewController"))
                form = openForm<FilterDetailViewController>(c.row, 2);
            else
                form = openForm<SortDetailViewController>(c.row, 2);
            ASSERT_NE(form, nullptr);
            for (qsizetype i = 0; i < c.shownTexts.size(); ++i)
                EXPECT_EQ(shown(form, i), c.shownTexts.at(i)) << i;

            const QPointer<FenmarchController> guard(form);
            tapSave(form);
            ASSERT_EQ(editor->saved.size(), 1);
            EXPECT_TRUE(stillShown(form));
            for (qsizetype i = 0; i < c.shownTexts.size(); ++i)
                EXPECT_EQ(shown(form, i), c.shownTexts.at(i)) << i;

            editor->accept = true;
            tapSave(form);
            EXPECT_EQ(editor->saved.size(), 2);
            QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        }
    }
}

// Picks and typing stay in the form until Save: a form left with Back (phone) or Close (tablet) hands
// nothing to the data controller and leaves the row as it was.
TEST_F(FilterSortFormTest, aFormLeftWithoutSavingLeavesTheRowAsItWas) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openEditorWindow(idiom.size, idiom.idiom);
        auto filter = newFilter();
        filter->Header = QStringLiteral("A");
        filter->Value = QStringLiteral("1");
        auto* form = openForm<FilterDetailViewController>(QVariant::fromValue(filter), 2);
        ASSERT_NE(form, nullptr);
        pick(form, 1, 2);
        typeInto(form, 0, 3, QStringLiteral("2"));
        EXPECT_EQ(shown(form, 1), QStringLiteral("B"));
        const QPointer<FilterDetailViewController> guard(form);
        if (isPhone()) {
            ASSERT_TRUE(navigation()->popViewControllerAnimated(true));
        } else {
            ASSERT_NE(host->popupController->closeButton(), nullptr);
            QTest::mouseClick(host->popupController->closeButton(), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_TRUE(editor->saved.isEmpty());
        EXPECT_EQ(filter->Header, QStringLiteral("A"));
        EXPECT_EQ(filter->Value, QStringLiteral("1"));
    }
}

// Opened by a screen without a grid behind it or with a data controller that cannot keep rows, the
// forms still open, list only "None", log the missing operation and stay open on Save.
TEST_F(FilterSortFormTest, withoutAGridOrASavingDataControllerTheFormsStayOpenAndSayWhy) {
    openEditorWindow(kPhone, Device::Idiom::Phone);
    static_cast<BaseViewController*>(host)->parentLink.reset();
    host->dataController = std::make_shared<BaseDataController>();
    for (const char* kind : {"filter", "sort"}) {
        SCOPED_TRACE(kind);
        FenmarchController* form =
            QLatin1String(kind) == QLatin1String("filter")
                ? static_cast<FenmarchController*>(
                      openForm<FilterDetailViewController>(QVariant::fromValue(newFilter())))
                : openForm<SortDetailViewController>(QVariant::fromValue(std::make_shared<Sort>()));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(choiceAt(form, QLatin1String(kind) == QLatin1String("filter") ? 1 : 0)->items(),
                  (QVariantList{"None"}));
        LogCapture log;
        tapSave(form);
        EXPECT_TRUE(log.contains(QStringLiteral("No method 'saveRow' was found")))
            << log.lines().join('\n').toStdString();
        EXPECT_TRUE(stillShown(form));
        navigation()->popViewControllerAnimated(false);
        QTRY_COMPARE(navigation()->topViewController(), host);
    }
}

} // namespace
