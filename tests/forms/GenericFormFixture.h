#pragma once

#include "FormWindowFixture.h"
#include "core/bridge/Filter.h"
#include "core/bridge/ResponseTable.h"
#include "core/bridge/Sort.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/model/FmSection.h"

#include <QLineEdit>
#include <QPointer>

// The data controller of a filter or sort editor screen, as the row forms see it: it keeps every row it
// is given and accepts or refuses it as told.
class EditorRowsController : public BaseDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit EditorRowsController(QObject* parent = nullptr) : BaseDataController(parent) {}

    Q_INVOKABLE bool saveRow(const QVariant& row) {
        saved.append(row);
        return accept;
    }

    bool accept = true;
    QVariantList saved;
};

// A window whose screen stands for a filter or sort editor opened from a grid: the screen's link names
// the grid's data controller, whose table has the columns A and B.
class GenericFormFixture : public FormWindowFixture {
protected:
    void TearDown() override {
        FormWindowFixture::TearDown();
        editor.reset();
        grid.reset();
    }

    void openEditorWindow(QSize size, Device::Idiom idiom, const QStringList& headers = {"A", "B"}) {
        openWindow(size, idiom);
        grid = std::make_shared<BaseDataController>();
        grid->table = std::make_shared<ResponseTable>();
        quint64 order = 0;
        for (const QString& header : headers) {
            ResponseColumn column;
            column.Name = QStringLiteral("col_%1").arg(header);
            column.Header = header;
            column.Order = order++;
            grid->table->Columns.append(column);
        }
        auto link = std::make_shared<Parent>();
        link->dataController = grid.get();
        static_cast<BaseViewController*>(host)->parentLink = link;
        editor = std::make_shared<EditorRowsController>();
        host->dataController = editor;
    }

    bool isPhone() const { return Device::isPhone(); }

    static FmEntryTableViewCell* entryCell(FenmarchController* form, qint64 section, qint64 row) {
        return qobject_cast<FmEntryTableViewCell*>(
            form->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    // The text a choice or entry row shows.
    static QString shown(FenmarchController* form, qint64 row) {
        FmEntryTableViewCell* cell = entryCell(form, 0, row);
        return cell && cell->editor() ? cell->editor()->text() : QStringLiteral("<no cell>");
    }

    // Opens the choice row's list and picks the item as a person does: the list is pushed on a phone and
    // shown in a popover from the row on a tablet; it closes a moment after the pick.
    void pick(FenmarchController* form, qint64 row, qint64 item) {
        form->fenmarchTableView()->tapRowAtIndexPath(IndexPath{0, row});
        QPointer<FenmarchController> list;
        if (isPhone())
            list = qobject_cast<FenmarchController*>(navigation()->topViewController());
        else
            list = qobject_cast<FenmarchController*>(form->popoverBeingPresentedParent());
        ASSERT_TRUE(list && list != form);
        QTRY_VERIFY_WITH_TIMEOUT(list->isViewLoaded() && list->view()->isVisible(), 5000);
        list->fenmarchTableView()->tapRowAtIndexPath(IndexPath{0, item});
        if (isPhone())
            QTRY_COMPARE_WITH_TIMEOUT(navigation()->topViewController(), form, 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!list || !list->popoverBeingPresented(), 5000);
        // Back on the form, the row shows the picked item.
        const auto choice = std::dynamic_pointer_cast<FmRadioElement>(
            form->root()->getVisibleSectionForIndex(0)->getVisibleElementForIndex(row));
        ASSERT_TRUE(choice);
        QTRY_COMPARE_WITH_TIMEOUT(shown(form, row), choice->items().value(item).toString(), 5000);
    }

    // Replaces the entry row's text as a person types it.
    void typeInto(FenmarchController* form, qint64 section, qint64 row, const QString& text) {
        FmEntryTableViewCell* cell = entryCell(form, section, row);
        ASSERT_TRUE(cell && cell->editor());
        type(cell->editor(), text);
    }

    // The Save row, always the only row of the form's last section.
    static void tapSave(FenmarchController* form) {
        const qint64 last = form->root()->visibleNumberOfSections() - 1;
        form->fenmarchTableView()->tapRowAtIndexPath(IndexPath{last, 0});
    }

    // The form is still shown where it was opened.
    bool stillShown(FenmarchController* form) {
        QCoreApplication::processEvents();
        if (isPhone())
            return navigation()->topViewController() == form && form->view()->isVisible();
        return host->popupController && host->popupController->viewController() == form;
    }

    std::shared_ptr<BaseDataController> grid;
    std::shared_ptr<EditorRowsController> editor;
};
