#pragma once

#include "framework/data/TableDataController.h"
#include "modules/visualstudio/VisualStudioExplorerProtocol.h"

#include <QPointer>

// One level of the solution explorer: lists the solution (or the children of the row it was opened from)
// on the PC, opens files, and adds, renames and deletes items there. A name form makes exactly the call
// of the action that opened it.
class VisualStudioExplorerDataController : public TableDataController {
    Q_OBJECT
public:
    // The actions a name form can stand for.
    enum class NameAction { None, AddSolutionFolder, AddFolder, NewProject, NewItem, Rename };

    Q_INVOKABLE explicit VisualStudioExplorerDataController(QObject* parent = nullptr);

    // Not owned: the workspace.
    VisualStudioExplorerProtocol* workspace = nullptr;
    // The name of the item last added or renamed, selected once after the next load that follows an add.
    QString lastAddedItem;

    // [the solution's path] at the root; deeper, [the "Id" of the row the level was opened from].
    Q_INVOKABLE QVariantList explorerParameters();
    bool isAsyncLoad() const override { return true; }
    qint64 determineSelectedRow() const override;

    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    // The row's column; the opened-from row's when index is -1.
    QString column(qint64 index, const QString& name) const;
    bool isRoot() const;
    // The "Id" of the selected row, else of the row the level was opened from; empty at the root.
    QString getSelectedId() const;
    // The selected row (else the opened-from row) or any row above it is a project.
    bool isProjectSelected() const;

    // The name forms of the menu's adds; each opens only where its add applies.
    void addSolutionFolder();
    void addFolder();
    void addNewProject();
    void addNewItem();
    Q_INVOKABLE void editRow() override;
    // The name form's Save: the call of the action that opened it.
    Q_INVOKABLE void saveRow(const QVariant& row, QObject* sender);

    Q_INVOKABLE void openTouched(QObject* button);
    // The workspace's seven adds in a popover from the add button.
    Q_INVOKABLE void addTouched(QObject* button) override;
    // A file without nested items opens in a tab, a reference does nothing, anything else opens a level.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    Q_INVOKABLE QString deleteMessage();
    Q_INVOKABLE bool canDelete();
    Q_INVOKABLE bool deleteRow();

private:
    void showNameForm(NameAction action, const QString& title, const QString& name);
    QString selectedType() const;

    NameAction pending_ = NameAction::None;
};
