// A screen reader is held by a modal window as the mouse and keyboard are: while an alert stands over the
// window, a reader's press on a bar button, a tile or a menu entry, a toggle, a value or a text change on a
// control behind it does nothing; the alert's own buttons still answer the reader, and once the alert is
// gone the same presses work again. Qt's own item views are not held yet (see the disabled test below).
#include "platform/AlertPresenter.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/MailComposeDialog.h"
#include "platform/MessageBoxAlertPresenter.h"
#include "platform/ui/BarToolButton.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ModalBlock.h"
#include "platform/ui/Switch.h"
#include "support/EventuallyAsserts.h"
#include "support/OpenMessageBoxes.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWait = 5000;

// Two items: a tile of a grid ("Databases") and an entry of a menu list ("Save PDF").
class Tiles : public CollectionViewDataSource {
public:
    explicit Tiles(QStringList titles, QAccessible::Role role) : titles_(std::move(titles)), role_(role) {}
    qint64 numberOfItems(CollectionView*) override { return titles_.size(); }
    QSizeF sizeForItem(CollectionView*, qint64) override { return {120, 40}; }
    void configureCell(CollectionView*, CollectionViewCell* cell, qint64 item) override {
        auto* label = cell->findChild<QLabel*>();
        if (!label) {
            label = new QLabel(cell);
            label->setGeometry(0, 0, 120, 40);
        }
        label->setText(titles_.at(item));
        CellAccessible::setRole(cell, role_);
    }
    void didSelectItem(CollectionView*, qint64 item) override { chosen.append(titles_.at(item)); }

    QStringList chosen;

private:
    QStringList titles_;
    QAccessible::Role role_;
};

class Answers : public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView*, int index) override { given.append(index); }
    QList<int> given;
};

QAccessibleInterface* reader(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

void press(QObject* object, const QString& action = QAccessibleActionInterface::pressAction()) {
    QAccessibleInterface* element = reader(object);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr);
    element->actionInterface()->doAction(action);
}

// A studio window: a bar button, a grid of tiles, a menu list, a switch, a slider, a line edit and a
// text view.
// A reader act on a control behind a modal window, and whether it changed anything: nothing while held.
struct Act {
    const char* what;
    std::function<void()> act;
    std::function<bool()> tookEffect;
};

class ReaderUnderModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AlertPresenter::setCurrent(&presenter);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        home = new BarToolButton(window.get());
        home->setText(QStringLiteral("Home"));
        layout->addWidget(home);
        QObject::connect(home, &QToolButton::clicked, [this] { ++homePresses; });
        grid = new CollectionView(std::make_shared<FlowLayout>(), window.get());
        grid->setDataSource(&tiles);
        grid->setMinimumHeight(60);
        layout->addWidget(grid);
        menu = new CollectionView(std::make_shared<FlowLayout>(), window.get());
        menu->setDataSource(&entries);
        menu->setMinimumHeight(60);
        layout->addWidget(menu);
        toggle = new Switch(window.get());
        toggle->setAccessibleName(QStringLiteral("Wrap"));
        layout->addWidget(toggle);
        slider = new QSlider(Qt::Horizontal, window.get());
        slider->setRange(0, 10);
        layout->addWidget(slider);
        field = new QLineEdit(QStringLiteral("select 1"), window.get());
        layout->addWidget(field);
        text = new QPlainTextEdit(QStringLiteral("body"), window.get());
        layout->addWidget(text);
        window->resize(400, 600);
        window->show();
        window->activateWindow();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == window.get(), kWait);
        grid->reloadData();
        menu->reloadData();
        ASSERT_NE(grid->cellForItem(0), nullptr);
        ASSERT_NE(menu->cellForItem(0), nullptr);
    }

    void TearDown() override {
        AlertPresenter::setCurrent(previous);
        support::closeOpenMessageBoxes();
    }

    // Opens the alert as the desktop shows it; returns its box once it is the modal window.
    QMessageBox* openAlert() {
        auto* alert = new AlertView(
            QStringLiteral("Mail"), QStringLiteral("What you wrote has not been sent."), &answers,
            QStringLiteral("Keep Writing"), {QStringLiteral("Save Draft"), QStringLiteral("Discard")});
        alert->show();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_NE(box, nullptr);
        return box;
    }

    QList<Act> acts() {
        return {
            {"bar button press", [this] { press(home); }, [this] { return homePresses > 0; }},
            {"tile press", [this] { press(grid->cellForItem(1)); },
             [this] { return tiles.chosen.contains(QStringLiteral("Databases")); }},
            {"menu entry press", [this] { press(menu->cellForItem(1)); },
             [this] { return entries.chosen.contains(QStringLiteral("Save PDF")); }},
            {"switch toggle", [this] { press(toggle, QAccessibleActionInterface::toggleAction()); },
             [this] { return toggle->isOn(); }},
            {"slider value", [this] { reader(slider)->valueInterface()->setCurrentValue(7); },
             [this] { return slider->value() == 7; }},
            {"line edit text", [this] { reader(field)->setText(QAccessible::Value, QStringLiteral("drop")); },
             [this] { return field->text() == QStringLiteral("drop"); }},
            {"line edit insert", [this] { reader(field)->editableTextInterface()->insertText(0, "x"); },
             [this] { return field->text().startsWith(QLatin1Char('x')); }},
            {"line edit caret", [this] { reader(field)->textInterface()->setSelection(0, 0, 6); },
             [this] { return field->hasSelectedText(); }},
            {"text view delete", [this] { reader(text)->editableTextInterface()->deleteText(0, 4); },
             [this] { return text->toPlainText().isEmpty(); }},
            {"focus", [this] { press(field, QAccessibleActionInterface::setFocusAction()); },
             [this] { return window->focusWidget() == field; }},
        };
    }

    Tiles tiles{{QStringLiteral("Servers"), QStringLiteral("Databases")}, QAccessible::ListItem};
    Tiles entries{{QStringLiteral("Save XLS"), QStringLiteral("Save PDF")}, QAccessible::MenuItem};
    Answers answers;
    MessageBoxAlertPresenter presenter;
    AlertPresenter* previous = nullptr;
    std::unique_ptr<QWidget> window;
    BarToolButton* home = nullptr;
    int homePresses = 0;
    CollectionView* grid = nullptr;
    CollectionView* menu = nullptr;
    Switch* toggle = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* field = nullptr;
    QPlainTextEdit* text = nullptr;
};

TEST_F(ReaderUnderModalTest, anAlertHoldsEveryReaderActBehindItUntilItIsAnswered) {
    home->setFocus();
    QPointer<QMessageBox> box = openAlert();
    ASSERT_NE(box, nullptr);
    for (const Act& act : acts()) {
        SCOPED_TRACE(act.what);
        act.act();
        EXPECT_FALSE(act.tookEffect());
    }
    EXPECT_EQ(field->text(), QStringLiteral("select 1"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("body"));

    // The alert's own buttons answer the reader.
    QAbstractButton* keepWriting = box->escapeButton();
    ASSERT_NE(keepWriting, nullptr);
    EXPECT_EQ(reader(keepWriting)->text(QAccessible::Name), QStringLiteral("Keep Writing"));
    press(keepWriting);
    ASSERT_EVENTUALLY(answers.given == QList<int>{0}, kWait);
    ASSERT_EVENTUALLY(box.isNull() && !QApplication::activeModalWidget(), kWait);

    for (const Act& act : acts()) {
        SCOPED_TRACE(act.what);
        act.act();
        EXPECT_TRUE(act.tookEffect());
    }
}

TEST_F(ReaderUnderModalTest, aModalDialogOtherThanAnAlertHoldsItsWindowAndNotItself) {
    // A window-modal dialog (a file dialog opened with open()) holds the window it stands over.
    QDialog dialog(window.get());
    auto* name = new QLineEdit(&dialog);
    auto* choose = new QPushButton(QStringLiteral("Choose"), &dialog);
    int chosen = 0;
    QObject::connect(choose, &QPushButton::clicked, [&] { ++chosen; });
    (new QVBoxLayout(&dialog))->addWidget(name);
    dialog.layout()->addWidget(choose);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // A window of its own, opened from nothing, is not under the dialog.
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    other.show();
    // A popup opened from the held window takes the mouse, as Qt lets it.
    QMenu popup(window.get());

    EXPECT_TRUE(blockedByModal(home));
    EXPECT_TRUE(blockedByModal(grid->cellForItem(0)));
    EXPECT_FALSE(blockedByModal(name));
    EXPECT_FALSE(blockedByModal(choose));
    EXPECT_FALSE(blockedByModal(elsewhere));
    EXPECT_FALSE(blockedByModal(&popup));

    press(home);
    EXPECT_EQ(homePresses, 0);
    reader(name)->setText(QAccessible::Value, QStringLiteral("report.pdf"));
    EXPECT_EQ(name->text(), QStringLiteral("report.pdf"));
    press(choose);
    ASSERT_EVENTUALLY(chosen == 1, kWait);

    // An alert over the dialog holds the dialog too, and everything else but itself.
    QPointer<QMessageBox> box = openAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(blockedByModal(name));
    EXPECT_TRUE(blockedByModal(elsewhere));
    EXPECT_TRUE(blockedByModal(home));
    EXPECT_FALSE(blockedByModal(box->escapeButton()));
    reader(name)->setText(QAccessible::Value, QStringLiteral("other.pdf"));
    EXPECT_EQ(name->text(), QStringLiteral("report.pdf"));
    delete box;
    dialog.hide();
    EXPECT_FALSE(blockedByModal(home));
}

// The cell of the view a reader hears by that name.
QAccessibleInterface* cellNamed(QWidget* view, const QString& name) {
    QAccessibleInterface* table = reader(view);
    for (int i = 0; table && i < table->childCount(); ++i)
        if (QAccessibleInterface* cell = table->child(i); cell && cell->text(QAccessible::Name) == name)
            return cell;
    return nullptr;
}

void toggle(QWidget* view, const QString& name) {
    QAccessibleInterface* cell = cellNamed(view, name);
    ASSERT_NE(cell, nullptr) << name.toStdString();
    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

bool selected(QAbstractItemView* view, int row) {
    return view->selectionModel()->isRowSelected(row, view->rootIndex());
}

// A mail with two attachments, and a file dialog on a folder of two pictures over a window of its own. (A
// reader meets only the first file: Qt lists the other columns of the first row as the next cells.)
class ReaderUnderModalItemViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AlertPresenter::setCurrent(&presenter);
        MailDraft draft;
        draft.attachments = {{QStringLiteral("orders.sql"), QStringLiteral("text/plain"), "select 1"},
                             {QStringLiteral("debug.log"), QStringLiteral("text/plain"), "line"}};
        mail = std::make_unique<MailComposeDialog>(draft);
        mail->show();
        attachments = mail->findChild<QListWidget*>(QStringLiteral("attachments"));
        ASSERT_NE(attachments, nullptr);

        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a.png", "b.png"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        owner = std::make_unique<QWidget>();
        owner->show();
        files = new QFileDialog(owner.get(), QStringLiteral("Choose Image"), folder.path(),
                                QStringLiteral("Images (*.png)"));
        files->setOption(QFileDialog::DontUseNativeDialog);
        files->setFileMode(QFileDialog::ExistingFile);
        files->open();
        list = files->findChild<QListView*>(QStringLiteral("listView"));
        auto* model = files->findChild<QFileSystemModel*>();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(model, nullptr);
        ASSERT_EVENTUALLY(model->rowCount(list->rootIndex()) == 2, kWait);
    }

    void TearDown() override {
        AlertPresenter::setCurrent(previous);
        support::closeOpenMessageBoxes();
    }

    QList<Act> acts() {
        return {
            {"attachment toggle",
             [this] { toggle(attachments, QStringLiteral("debug.log (text/plain, 4 bytes)")); },
             [this] { return selected(attachments, 1); }},
            {"attachment row select", [this] { reader(attachments)->tableInterface()->selectRow(0); },
             [this] { return selected(attachments, 0); }},
            {"file toggle", [this] { toggle(list, QStringLiteral("a.png")); },
             [this] { return !list->selectionModel()->selectedIndexes().isEmpty(); }},
            {"file rename",
             [this] {
                 QAccessibleInterface* cell = cellNamed(list, QStringLiteral("a.png"));
                 ASSERT_NE(cell, nullptr);
                 cell->setText(QAccessible::Name, QStringLiteral("c.png"));
             },
             [this] { return QFile::exists(folder.filePath(QStringLiteral("c.png"))); }},
        };
    }

    MessageBoxAlertPresenter presenter;
    AlertPresenter* previous = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<MailComposeDialog> mail;
    QListWidget* attachments = nullptr;
    std::unique_ptr<QWidget> owner;
    QFileDialog* files = nullptr;
    QListView* list = nullptr;
};

// Qt's item views: a selection, or a file renamed through its cell, should do nothing behind the alert. Not
// held yet: their interfaces and cells are Qt's own, private to it, and cannot be wrapped; run with
// --gtest_also_run_disabled_tests to see what still goes through.
TEST_F(ReaderUnderModalItemViewsTest, DISABLED_anAlertHoldsReaderSelectionsAndRenamesInQtsItemViews) {
    auto* alert = new AlertView(QStringLiteral("Mail"), QStringLiteral("What you wrote has not been sent."),
                                nullptr, QStringLiteral("Keep Writing"), {});
    alert->show();
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(blockedByModal(attachments));
    ASSERT_TRUE(blockedByModal(list));
    for (const Act& act : acts()) {
        SCOPED_TRACE(act.what);
        act.act();
        EXPECT_FALSE(act.tookEffect());
    }

    delete box;
    for (const Act& act : acts()) {
        SCOPED_TRACE(act.what);
        act.act();
        EXPECT_TRUE(act.tookEffect());
    }
}

} // namespace
