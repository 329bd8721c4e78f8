// A form of 500 rows opened from a record as the shell opens forms: the tree built and the controller
// made on the pool, the record bound and the form pushed on the main thread, then the first paint. And
// typing into one of its fields, counting the rows rebuilt meanwhile (there should be none).
#include "BenchMain.h"
#include "forms/FormsClasses.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/detail/QuickDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int RowCount = 500;
// RowCount has to stay a multiple of this, because the benchmark reports rows as sections times
// RowsPerSection: 500 rows make 10 sections and 10 * 50 gives 500 back, while 520 rows would make
// 11 sections and be reported as 550.
constexpr int RowsPerSection = 50;

// The cell of a text row: title, and a line edit with the keyboard accessory under it. Counted.
class BenchFieldCell : public FmTableViewCell {
public:
    // Grows for the life of the process and is not reset, so a reader takes its value before the
    // work and subtracts it afterwards.
    static inline quint64 made = 0;

    explicit BenchFieldCell(const QString& identifier)
        : FmTableViewCell(identifier), field(new QLineEdit(contentView())) {
        ++made;
        accessory.setTextFields({field});
        accessory.reloadTextFields();
        // textEdited fires for the user's edits but not for setText, so filling the cell in
        // getCellForTableView does not write the value back into the row.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (const FmElementPtr row = shown.lock())
                row->setValueForKey(QStringLiteral("textValue"), text);
        });
    }

    QLineEdit* field;
    SarvikKeyboardControls accessory;
    // The row the cell shows now, set again each time the cell is handed out. Being weak, it does
    // not keep the row alive, and an edit that comes after the row is gone is dropped.
    std::weak_ptr<FmElement> shown;

protected:
    // The field starts a third of the way across and leaves 8 pixels at the right and 4 above and
    // below: a content view 900 wide and 44 high gives x 300, width 592 and height 36.
    void layoutSubviews() override {
        FmTableViewCell::layoutSubviews();
        const int x = contentView()->width() / 3;
        field->setGeometry(x, 4, contentView()->width() - x - 8, contentView()->height() - 8);
    }
};

// A titled text row, bound by "textValue:<key>".
class BenchFieldElement : public FmRootElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString textValue MEMBER textValue)
public:
    QString textValue;

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override {
        Q_UNUSED(controller);
        // The key makes the identifier differ from row to row ("BenchFieldfield3"), so a cell made
        // for one row is not asked for by another, and scrolling to new rows makes new cells.
        const QString identifier = QStringLiteral("BenchField") + key();
        auto* cell = dynamic_cast<BenchFieldCell*>(tableView->dequeueReusableCellWithIdentifier(identifier));
        if (!cell)
            cell = new BenchFieldCell(identifier);
        cell->applyAppearanceForElement(*this);
        cell->textLabel()->setText(title());
        // This relies on the row being owned by a shared_ptr, as createForm makes it; otherwise
        // the pointer would be empty and typed text would not reach the row.
        cell->shown = weak_from_this();
        cell->field->setText(textValue);
        return cell;
    }
};

class BenchForm : public QuickDetailViewController {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the meta-object system construct the form without naming its type in code.
    Q_INVOKABLE explicit BenchForm(QObject* parent = nullptr) : QuickDetailViewController(parent) {}

    static FmRootElementPtr createForm() {
        auto root = std::make_shared<FmRootElement>();
        root->setGrouped(true);
        root->setTitle(QStringLiteral("Record"));
        root->setControllerName(QStringLiteral("BenchForm"));
        FmSectionPtr section;
        for (int i = 0; i < RowCount; ++i) {
            // A new section starts at rows 0, 50, 100 and so on: row 49 is the last of "Part 1"
            // and row 499 falls in "Part 10".
            if (i % RowsPerSection == 0) {
                section = std::make_shared<FmSection>(QStringLiteral("Part %1").arg(i / RowsPerSection + 1));
                root->addSection(section);
            }
            auto row = std::make_shared<BenchFieldElement>();
            row->setKey(QStringLiteral("field%1").arg(i));
            row->setTitle(QStringLiteral("Field %1").arg(i));
            // The part after the colon must be a key that record() fills, so both loops run over
            // the same field0 to field499.
            row->setBind(QStringLiteral("textValue:field%1").arg(i));
            section->addElement(row);
        }
        return root;
    }
};

QVariantMap record() {
    QVariantMap values;
    for (int i = 0; i < RowCount; ++i)
        values.insert(QStringLiteral("field%1").arg(i), QStringLiteral("value %1").arg(i));
    return values;
}

// A screen in a window that opens forms, drawn once before the form is asked for.
struct Screen {
    MainWindow window;
    BaseViewController* host = new BaseViewController;
    // The window is shown and painted here, before the caller starts its clock, so the cost of a
    // first window is not charged to the form.
    Screen() {
        window.resize(1024, 768);
        window.navigationController()->setRootViewController(host);
        host->dataController = std::make_shared<BaseDataController>();
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
    // Opens the form through the shell and waits until it is pushed and laid out, then paints.
    BenchForm* open(const QVariantMap& row) {
        host->ShowDetail(row, QStringLiteral("BenchForm"), QString(), true);
        BenchForm* form = nullptr;
        // The cast gives null while the host is still on top, so the loop goes on until the form
        // is there; WaitForMoreEvents sleeps between events instead of spinning.
        while (!form) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            form = qobject_cast<BenchForm*>(window.navigationController()->topViewController());
        }
        // repaint() paints before it returns, which brings the first paint inside the caller's
        // timing.
        window.repaint();
        return form;
    }
};

void BM_OpenFormOf500RowsFromARecord(benchmark::State& state) {
    const QVariantMap row = record();
    double slowest = 0;
    for (auto _ : state) {
        auto screen = std::make_unique<Screen>();
        const quint64 made = BenchFieldCell::made;
        const auto start = std::chrono::steady_clock::now();
        BenchForm* form = screen->open(row);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        slowest = std::max(slowest, elapsed.count() * 1000);
        state.counters["rows"] = double(form->fenmarchTableView()->numberOfSections() * RowsPerSection);
        state.counters["cells_made"] = double(BenchFieldCell::made - made);
        // The form goes with its screen, so its counters are read before this, and the teardown
        // stays out of the time already set.
        screen.reset();
        QCoreApplication::processEvents();
    }
    // The first opening pays for fonts and styles once; the target holds for it too.
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_OpenFormOf500RowsFromARecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// What building the tree costs on its own, on the calling thread.
void BM_BuildTreeOf500Rows(benchmark::State& state) {
    const QVariantMap row = record();
    for (auto _ : state) {
        // The tree is also freed at the end of each pass, and with no manual time here that counts
        // in the result.
        const FmRootElementPtr root = BenchForm::createForm();
        root->bindToObject(row);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_BuildTreeOf500Rows)->Unit(benchmark::kMillisecond);

void BM_TypingIntoAField(benchmark::State& state) {
    Screen screen;
    BenchForm* form = screen.open(record());
    FenmarchTableView* table = form->fenmarchTableView();
    auto* cell = dynamic_cast<BenchFieldCell*>(table->cellForRowAtIndexPath(IndexPath{0, 3}));
    if (!cell) {
        state.SkipWithError("row 3 has no cell");
        return;
    }
    // Focus is settled before the counts below are taken, so cells made or asked for because of it
    // are not blamed on typing.
    screen.window.activateWindow();
    cell->field->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const quint64 made = BenchFieldCell::made;
    const quint64 asked = table->requestedCells();
    quint64 keys = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(cell->field, &press);
        QApplication::sendEvent(cell->field, &release);
        QCoreApplication::processEvents();
        ++keys;
    }
    state.counters["keys"] = double(keys);
    state.counters["cells_made_while_typing"] = double(BenchFieldCell::made - made);
    // Catches rows that were rebuilt with a reused cell, which the count of cells made would miss.
    state.counters["cells_asked_while_typing"] = double(table->requestedCells() - asked);
    state.counters["bottom_inset"] = table->contentInset().bottom();
}
BENCHMARK(BM_TypingIntoAField)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        registerFrameworkClasses();
        registerShellClasses();
        registerForms();
        registerFormClass<BenchForm>();
        // The same size as the window that Screen opens.
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}

#include "FormBench.moc"
