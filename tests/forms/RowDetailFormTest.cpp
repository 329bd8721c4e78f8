#include "FormWindowFixture.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/detail/ResponseRowDetailViewController.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmTextElement.h"

#include <QLabel>

namespace {

const QString kLong =
    QStringLiteral("Nightly copy of the sales ledger to the reporting server in the north wing");

struct Column {
    const char* name;
    const char* header;
    const char* hide;
    QVariant value; // invalid: the row has no cell for the column
};

// A result table's columns and one row; the cells are stored in the reverse order of the columns, as a
// reply may send them.
std::pair<ResponseColumns, ResponseRowPtr> resultRow(const QList<Column>& spec) {
    ResponseColumns columns;
    auto row = std::make_shared<ResponseRow>();
    quint64 order = 10;
    for (const Column& c : spec) {
        ResponseColumn column;
        column.Name = QString::fromLatin1(c.name);
        column.Header = QString::fromLatin1(c.header);
        column.Hide = QString::fromLatin1(c.hide);
        column.Order = order++;
        columns.append(column);
        if (c.value.isValid()) {
            ResponseRowColumn cell;
            cell.Column = column.Order;
            cell.Value = c.value;
            row->Columns.prepend(cell);
        }
    }
    return {columns, row};
}

const QList<Column> kColumns{
    {"ID", "Id", "N", 7},
    {"QDGUDP_Image", "Image", "N", QStringLiteral("picture")},
    {"Secret", "Secret", "Y", QStringLiteral("hidden")},
    {"Lower", "Lower", "n", QStringLiteral("hidden too")},
    {"Unset", "Unset", "", QStringLiteral("hidden as well")},
    {"Note", "Note", "N", QStringLiteral(" \tx \t")},
    {"Missing", "Missing", "N", QVariant()},
    {"Job", "Description", "N", kLong},
};

// What a row of the detail shows: a text row, or a label row's title and value.
QStringList describeRows(const FmRootElementPtr& root) {
    QStringList rows;
    for (const FmElementPtr& element : root->sections().at(0)->elements()) {
        if (auto text = std::dynamic_pointer_cast<FmTextElement>(element))
            rows.append(QStringLiteral("text: %1").arg(text->text()));
        else if (auto label = std::dynamic_pointer_cast<FmLabelElement>(element))
            rows.append(QStringLiteral("%1 = %2").arg(label->title(), label->value().toString()));
    }
    return rows;
}

using RowDetailFormTest = FormWindowFixture;

// Only the shown columns, in column order, trimmed, a missing value as "(null)"; a value too wide to
// sit beside its header on a phone is a header row over a wrapped text row, while a tablet has room
// for it. Nothing is bound and there is no Save row.
TEST_F(RowDetailFormTest, listsTheShownColumnsAndWrapsWhatDoesNotFitBesideItsHeader) {
    struct Case {
        const char* name;
        QSize size;
        Device::Idiom idiom;
        QStringList rows;
    };
    const QStringList common{"Id = 7", "Note = x", "Missing = (null)"};
    const Case cases[] = {
        {"phone", kPhone, Device::Idiom::Phone, common + QStringList{"Description = ", "text: " + kLong}},
        {"pad", kPad, Device::Idiom::Pad, common + QStringList{"Description = " + kLong}},
    };
    const auto [columns, row] = resultRow(kColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow(c.size, c.idiom);
        const FmRootElementPtr root =
            ResponseRowDetailViewController::createResponseRowDetailWithTitle(QString(), columns, row, host);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->title(), QStringLiteral("Detail"));
        EXPECT_TRUE(root->grouped());
        EXPECT_EQ(root->controllerName(), QStringLiteral("ResponseRowDetailViewController"));
        ASSERT_EQ(root->sections().size(), 1);
        EXPECT_EQ(describeRows(root), c.rows);
        QVariant fetched = QVariantMap();
        root->fetchValueUsingBindingsIntoObject(fetched);
        EXPECT_TRUE(fetched.toMap().isEmpty());
    }
}

// A row without cells (or none at all) shows every shown column with the missing-value text.
TEST_F(RowDetailFormTest, aRowWithoutValuesShowsTheMissingValueText) {
    openWindow(kPad, Device::Idiom::Pad);
    const auto [columns, filled] =
        resultRow({{"A", "First", "N", QVariant()}, {"B", "Second", "N", QVariant()}});
    for (const ResponseRowPtr& row : {filled, ResponseRowPtr()}) {
        const FmRootElementPtr root = ResponseRowDetailViewController::createResponseRowDetailWithTitle(
            QStringLiteral("Order 7"), columns, row, host);
        EXPECT_EQ(root->title(), QStringLiteral("Order 7"));
        EXPECT_EQ(describeRows(root), (QStringList{"First = (null)", "Second = (null)"}));
    }
}

TEST(RowDetailTextTest, valuesAreShownAsTextTrimmedOfSpacesAndTabsOnly) {
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), "(null)"},
        {QVariant::fromValue(nullptr), "(null)"},
        {QStringLiteral(" x "), "x"},
        {QStringLiteral("\t two words \t"), "two words"},
        {QStringLiteral("line\n"), "line\n"},
        {QStringLiteral(""), ""},
        {qint64(42), "42"},
        {1.5, "1.5"},
        {true, "1"},
        {QVariantList{1, "a"}, "[1,\"a\"]"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ResponseRowDetailViewController::displayText(value), expected) << value.typeName();
}

// The grid pushes the detail in both idioms; the long value is drawn whole over several lines.
TEST_F(RowDetailFormTest, isPushedInBothIdiomsAndDrawsTheWrappedValueWhole) {
    const QString veryLong = (kLong + QStringLiteral(" ")).repeated(3).trimmed();
    const auto [columns, row] = resultRow({{"ID", "Id", "N", 7}, {"Job", "Description", "N", veryLong}});
    for (const auto& [size, idiom] :
         {std::pair{kPhone, Device::Idiom::Phone}, std::pair{kPad, Device::Idiom::Pad}}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "pad");
        openWindow(size, idiom);
        const FmRootElementPtr root =
            ResponseRowDetailViewController::createResponseRowDetailWithTitle(QString(), columns, row, host);
        FenmarchController* made = FenmarchController::classControllerForRoot(root);
        auto* detail = qobject_cast<ResponseRowDetailViewController*>(made);
        ASSERT_TRUE(detail);
        navigation()->pushViewController(detail, true);
        QTRY_VERIFY_WITH_TIMEOUT(detail->isViewLoaded() && detail->view()->isVisible(), 5000);
        EXPECT_EQ(navigation()->topViewController(), detail);
        EXPECT_EQ(host->popupController, nullptr);
        EXPECT_EQ(detail->title(), QStringLiteral("Detail"));

        FenmarchTableView* table = detail->fenmarchTableView();
        TableViewCell* id = table->cellForRowAtIndexPath(IndexPath{0, 0});
        ASSERT_TRUE(id);
        EXPECT_EQ(id->textLabel()->text(), QStringLiteral("Id"));
        EXPECT_EQ(id->detailTextLabel()->text(), QStringLiteral("7"));
        TableViewCell* header = table->cellForRowAtIndexPath(IndexPath{0, 1});
        TableViewCell* text = table->cellForRowAtIndexPath(IndexPath{0, 2});
        ASSERT_TRUE(header && text);
        EXPECT_EQ(header->textLabel()->text(), QStringLiteral("Description"));
        QLabel* wrapped = text->detailTextLabel();
        EXPECT_EQ(wrapped->text(), veryLong);
        EXPECT_GT(text->height(), id->height());
        // The whole text fits the label's width and height.
        EXPECT_LE(wrapped->heightForWidth(wrapped->width()), wrapped->height());
        EXPECT_LE(wrapped->geometry().right(), text->contentView()->width());

        const QPointer<ResponseRowDetailViewController> guard(detail);
        ASSERT_TRUE(navigation()->popViewControllerAnimated(false));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_EQ(navigation()->topViewController(), host);
    }
}

// The grid reaches the row detail only through the registry that the form toolkit fills.
TEST_F(RowDetailFormTest, theRegistryMakesTheRowDetailForTheGrid) {
    openWindow(kPad, Device::Idiom::Pad);
    const auto [columns, row] = resultRow({{"ID", "Id", "N", 7}});
    const QVariant root = DetailFormRegistry::rowDetailRoot(QStringLiteral("Order 7"), columns, row, host);
    const auto form = root.value<FmRootElementPtr>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), QStringLiteral("Order 7"));
    EXPECT_EQ(describeRows(form), QStringList{"Id = 7"});
    std::unique_ptr<BaseViewController> controller(DetailFormRegistry::controllerForRoot(root));
    EXPECT_TRUE(qobject_cast<ResponseRowDetailViewController*>(controller.get()));
}

} // namespace
