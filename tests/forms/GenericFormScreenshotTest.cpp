/*
 * Opens three kinds of form at each size and idiom in kIdioms, saves a picture of each window and
 * checks by code what can be judged without looking at it. Each test opens the window, builds its
 * own record, filter or row, opens the form on it and then calls shoot, which first waits for a
 * fading popover. The filter and row-detail tests also measure the labels in the cells, so a text
 * that is cut off fails the test as well as showing in the picture.
 */
#include "GenericFormFixture.h"
#include "forms/detail/FilterDetailViewController.h"
#include "forms/detail/ResponseRowDetailViewController.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/model/FmSection.h"
#include "support/ReviewPictures.h"

#include <QLabel>

// The standard connection form with an SSL switch, as a module's connection form builds it.
class ServerEditForm : public QuickDetailViewController {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor in the meta-object, where QMetaObject::newInstance can find
    // it; a plain constructor cannot be called that way.
    Q_INVOKABLE explicit ServerEditForm(QObject* parent = nullptr) : QuickDetailViewController(parent) {}

    // Adds the SSL row at the end of the first section, so the root that comes back must already
    // hold at least one section.
    static FmRootElementPtr createForm() {
        FmRootElementPtr root =
            createServerFormWithTitle(QStringLiteral("SQL Server"), QStringLiteral("ServerEditForm"));
        auto ssl = std::make_shared<FmBooleanElement>(QStringLiteral("SSL"), false);
        // The row's property comes first and the object's key second: boolValue is filled from ssl
        // of the bound record, which replaces the false given to the constructor.
        ssl->setBind(QStringLiteral("boolValue:ssl"));
        root->sections().at(0)->addElement(ssl);
        return root;
    }
    Q_INVOKABLE bool Save(QVariantMap values) {
        saved = values;
        return true;
    }
    QVariantMap saved;
};

namespace {

// Writes pictures of the forms in both idioms next to the test binary, for review.
class GenericFormScreenshotTest : public GenericFormFixture {
protected:
    void SetUp() override {
        GenericFormFixture::SetUp();
        // createForm passes this class only as text, so the class is registered before a test body
        // can open the form.
        registerFormClass<ServerEditForm>();
    }

    // Saves the window's picture, reads it back and checks that something was drawn.
    QImage shoot(const QString& file) {
        // A tablet's form popover has faded in once it draws without its fading effect.
        if (TrevanePopoverController* popover = host->popupController) {
            // The wait keeps the event loop running, so the fade can go on; it ends once the view
            // has no graphics effect and fails after 3 seconds.
            EXPECT_TRUE(QTest::qWaitFor([popover] { return !popover->view()->graphicsEffect(); }, 3000));
        }
        return writeCheckedReviewPicture(window.get(), file);
    }
    // mapTo needs the window to be an ancestor of the widget.
    QRect inWindow(QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }
    // Every label of the cell shows its whole text within the window.
    void expectWholeTexts(TableViewCell* cell) {
        // A label that is missing, hidden or empty has no text to lose and is skipped, so a cell
        // with a title alone can pass.
        for (QLabel* label : {cell->textLabel(), cell->detailTextLabel()}) {
            if (!label || !label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_TRUE(window->rect().contains(inWindow(label)));
            // A wrapped label loses text at the bottom, so the height needed at its present width
            // is compared; a one-line label loses it at the side, so the width of the whole string
            // is compared.
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            else
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        }
    }
};

TEST_F(GenericFormScreenshotTest, writesAFilledEditFormInBothIdioms) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1.example.com"));
        record->setPort(1433);
        record->setUser(QStringLiteral("admin"));
        record->setPassword(QStringLiteral("secret"));
        record->setSsl(true);
        auto* form = openForm<ServerEditForm>(QVariant::fromValue<QObject*>(record.get()));
        ASSERT_NE(form, nullptr);
        // The port is shown with a grouping comma: 1433 in the record reads 1,433 in the form.
        EXPECT_EQ(shown(form, 2), QStringLiteral("1,433"));
        shoot(QStringLiteral("form-edit-%1.png").arg(QLatin1String(idiom.name)));
    }
}

TEST_F(GenericFormScreenshotTest, writesTheFilterFormInBothIdioms) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openEditorWindow(idiom.size, idiom.idiom, {"Customer", "Region", "Amount"});
        auto filter = std::make_shared<Filter>();
        filter->AndOr = QStringLiteral("Or");
        filter->Header = QStringLiteral("Region");
        filter->Operator = QStringLiteral("Greater Than or Equal To");
        filter->Value = QStringLiteral("north");
        auto* form = openForm<FilterDetailViewController>(QVariant::fromValue(filter), 2);
        ASSERT_NE(form, nullptr);
        shoot(QStringLiteral("form-filter-%1.png").arg(QLatin1String(idiom.name)));
        // expectWholeTexts uses the cell at once, so each of these four rows must have one in the
        // table.
        for (qint64 row = 0; row < 4; ++row)
            expectWholeTexts(form->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
        EXPECT_EQ(shown(form, 2), QStringLiteral("Greater Than or Equal To"));
    }
}

TEST_F(GenericFormScreenshotTest, writesARowDetailWithAWrappedValueInBothIdioms) {
    ResponseColumns columns;
    auto row = std::make_shared<ResponseRow>();
    const QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("Job"), QStringLiteral("Nightly copy of the ledger to reports")},
        {QStringLiteral("Owner"), QStringLiteral("  finance\t")},
        {QStringLiteral("Last run"), QStringLiteral("2026-12-14 02:00")},
        {QStringLiteral("Steps"), 4},
        {QStringLiteral("Description"),
         QStringLiteral("Copies the sales ledger to the reporting server in the north wing every night, "
                        "then rebuilds the monthly totals and mails the summary to the finance team before "
                        "the first shift starts.")},
        {QStringLiteral("Server"), QVariant()},
    };
    for (const auto& [header, value] : values) {
        ResponseColumn column;
        column.Name = header;
        column.Header = header;
        column.Hide = QStringLiteral("N");
        // The size is read before the append, so Job gets 0 and Server gets 5. The value below
        // carries the same number, which ties it to its column even where a column has no value.
        column.Order = quint64(columns.size());
        columns.append(column);
        // Server holds an invalid QVariant, so its column exists while the row has no entry for
        // it: six columns, five values.
        if (value.isValid())
            row->Columns.append(ResponseRowColumn{column.Order, value});
    }
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        const FmRootElementPtr root = ResponseRowDetailViewController::createResponseRowDetailWithTitle(
            QStringLiteral("Nightly ledger copy"), columns, row, host);
        FenmarchController* detail = FenmarchController::classControllerForRoot(root);
        ASSERT_TRUE(detail);
        navigation()->pushViewController(detail, true);
        // The push is animated, so the picture has to wait until the view is loaded and visible.
        QTRY_VERIFY_WITH_TIMEOUT(detail->isViewLoaded() && detail->view()->isVisible(), 5000);
        shoot(QStringLiteral("form-rowdetail-%1.png").arg(QLatin1String(idiom.name)));
        // Six columns make seven rows: one each for five of them, Server included although it has
        // no value, and two for Description.
        const qint64 rows = root->sections().at(0)->elements().size();
        EXPECT_EQ(rows, 7); // the description as a header row and a text row
        // Rows for which the table returns no cell are passed over, so only the cells it has are
        // measured.
        for (qint64 r = 0; r < rows; ++r)
            if (TableViewCell* cell = detail->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{0, r}))
                expectWholeTexts(cell);
    }
}

} // namespace

#include "GenericFormScreenshotTest.moc"
