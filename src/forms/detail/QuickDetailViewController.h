#pragma once

#include "forms/controller/FenmarchController.h"
#include "forms/model/FmElement.h"
#include "shell/presentation/DetailFormProtocol.h"

#include <QSizeF>
#include <QVariant>
#include <QVariantMap>

class BaseDataController;

// The base of every detail and edit form. A form class builds its tree in the class operation
// createForm (or createFormWithTitle), with controllerName set to its own class name and a Save row
// whose controller action is "onSave:", and says what saving means with one of two optional hooks, found
// by signature:
//   Q_INVOKABLE bool Save(QVariantMap values)  applies the values; true when the form may close.
//   Q_INVOKABLE void Save(QVariantMap values, QObject* sender)  hands the record to the caller's data
//       controller, which answers later with afterSave.
// The base binds the caller's row, collects the bound values on Save, closes the form after a save, and
// rolls back the store when an add or edit is left unsaved.
class QuickDetailViewController : public FenmarchController, public DetailFormProtocol {
    Q_OBJECT
public:
    // A form's tablet popup unless it says otherwise.
    static constexpr QSizeF DefaultPopupContentSize{600, 450};

    Q_INVOKABLE explicit QuickDetailViewController(QObject* parent = nullptr);
    ~QuickDetailViewController() override;

    // The record or row the form edits; bound into the form.
    QVariant currentRow() const { return currentRow_; }
    virtual void setCurrentRow(const QVariant& row) { currentRow_ = row; }
    // The screen that opened the form (the base's callingViewController), as a screen controller.
    BaseViewController* caller() const;

    // ---- what a form class overrides ----
    // The form's tree; none in the base.
    static FmRootElementPtr createForm() { return nullptr; }
    static FmRootElementPtr createFormWithTitle(const QString& title) {
        Q_UNUSED(title);
        return nullptr;
    }
    // Rows added when the view loads, once the form knows its caller.
    virtual void createFields() {}
    // Called with false before the view is built.
    Q_INVOKABLE virtual void EnableDisable(bool enable);
    QSizeF popupContentSize() const override { return DefaultPopupContentSize; }
    // True to stay open with a fresh row after a save.
    virtual bool continueAdd() const { return false; }

    // The standard connection form: Name, Server, Port; User, Password under "Login Info"; Save. Every
    // row starts without a value, the Port row without a number.
    static FmRootElementPtr createServerFormWithTitle(const QString& title, const QString& controllerName);

    // ---- what the shell and the data controllers call ----
    // Binds the row (again when the view loads) and keeps it as the current row. Main thread.
    void loadData(const QVariant& row) override;
    // The Save row's action: the bound values, unset ones left out, go to the form's Save hooks.
    Q_INVOKABLE virtual void onSave(const FmElementPtr& element);
    // A save has succeeded: afterSave(true).
    Q_INVOKABLE void afterSave();
    // Sets the caller's refresh flag, then stays open with a new row (continueAdd) or closes the form:
    // popped from its stack, or the caller's popup dismissed and the caller refreshed.
    Q_INVOKABLE virtual void afterSave(bool refresh);
    Q_INVOKABLE void SetParentDirty();
    // "Add" or "Edit" by the caller's last toolbar button, else empty.
    QString getAddEditPrefix() const;
    // A reorder form's popup height for its rows: 50 each and 150 more, at most 650 (portrait) or 480.
    static double calculateHeight(qint64 rowCount);
    // The same, at most 900 or 675.
    static double calculateActualHeight(qint64 rowCount);

    void initWithRoot(const FmRootElementPtr& root) override;
    // Paints the table in the theme's background colour, without a background view or bouncing.
    void setFenmarchTableView(FenmarchTableView* tableView) override;
    // A form makes no data controller and no toolbar.
    void initProperties() override {}
    // Rolls back an add or edit left without saving; a form only covered by a sub-form keeps it.
    void viewWillDisappear(bool animated) override;

protected:
    // Fields, the row bound again, EnableDisable(false), the shared appearance restyled from the theme,
    // then the table.
    void loadView() override;

private:
    BaseDataController* callerDataController() const;
    bool isCoveredOnItsStack() const;

    QVariant currentRow_;
};
