#pragma once

#include "forms/modules/CallCache.h"
#include "framework/data/TableDataController.h"

#include <QVariantList>
#include <optional>

class WorkItem;

// The data controller of every TFS list: the parameter builders and child choosers of the screen table,
// the row images, the toolbar actions (builds, workspaces, pending changes, history and note jumps) and the
// work items of the four work-item lists.
class TFSBridgeDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSBridgeDataController(QObject* parent = nullptr);

    // A tap only selects the row.
    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // Source-control folders and files have their own images; every other row has its screen's.
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    // ---- parameter builders: a value that cannot be found is sent as an empty text ----
    Q_INVOKABLE QVariantList queryParameters();
    Q_INVOKABLE QVariantList executeQueryParameters();
    Q_INVOKABLE QVariantList buildDetailParameters();
    Q_INVOKABLE QVariantList buildChangesetParameters();
    Q_INVOKABLE QVariantList changesParameters();
    Q_INVOKABLE QVariantList changesetWorkItemParameters();
    Q_INVOKABLE QVariantList workitemChangesetParameters();
    Q_INVOKABLE QVariantList pendingChangesParameters();
    Q_INVOKABLE QVariantList labelItemsParameters();
    Q_INVOKABLE QVariantList sourceControlParameters();
    Q_INVOKABLE QVariantList shelvesetParameters();

    // ---- child choosers: the tapped row is the selected one; empty opens nothing ----
    Q_INVOKABLE QString queryChildScreen();
    Q_INVOKABLE QString sourceControlChildScreen();
    Q_INVOKABLE QString changesChildScreen();
    Q_INVOKABLE QString labelItemsChildScreen();
    Q_INVOKABLE QString shelvesetChangeseChildScreen();

    // ---- actions ----
    Q_INVOKABLE void startTouched(QObject* button) override;
    Q_INVOKABLE void stopTouched(QObject* button) override;
    Q_INVOKABLE void undoTouched(QObject* button);
    Q_INVOKABLE void unlockTouched(QObject* button);
    Q_INVOKABLE void historyTouched(QObject* button);
    Q_INVOKABLE void noteTouched(QObject* button);
    // The confirmation of an undo (19) or an unlock (18).
    void ShowActionAlertView(int tag);
    // OK runs the confirmed action by the alert's tag; nothing else does, and no row is removed here.
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    void queueBuild();
    void stopBuild();
    void deleteWorkspace();
    void UndoUnlock(int tag);

    // ---- work items ----
    // Add and edit open the work-item form on the four work-item lists.
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    void showWorkItemScreen();
    // Pick lists for a form being built, fetched synchronously (pool only): "None", then the server's
    // entries; empty when the call failed. Types, users, areas and iterations are kept for the life of
    // this list once fetched (a failed fetch is asked again by the next form); states and reasons are
    // fetched for every form, with the type, state and reason of an edited item.
    QStringList getWorkItemTypes(const WorkItem& item);
    QStringList getValidUsers(const WorkItem& item);
    QStringList getAreas(const WorkItem& item);
    QStringList getIterations(const WorkItem& item);
    QStringList getStates(const WorkItem& item);
    QStringList getReasons(const WorkItem& item);
    // Every failed check in one information alert; else the item goes to the server, created or updated
    // as its form was opened, and the form closes on success.
    Q_INVOKABLE void saveRow(const QVariant& item, QObject* sender);

    // Every value of an action's call, or nothing (said as a failed operation) when one is missing.
    static std::optional<QVariantList> complete(const QVariantList& values);
    // How the server's lock flag reads: true, or a text beginning with T, t, Y, y or a digit 1 to 9.
    static bool isLockedValue(const QVariant& value);

protected:
    // A column of the row selected on that screen (this one or an ancestor); invalid when none.
    QVariant valueIn(const char* screenId, const char* column) const;
    // The same as a parameter of a list call: an empty text when it cannot be found.
    QVariant listValue(const char* screenId, const char* column) const;
    // A column of the row that opened this screen, read with its own list's columns; invalid when none.
    QVariant openerValue(const char* column) const;
    // The id of the screen that opened this one.
    QString openerId() const;
    // A column of this screen's selected row; invalid when none.
    QVariant selectedValue(const char* column) const;

private:
    void jump(bool history);
    QStringList pickList(const char* type, const char* method, const QVariantList& parameters);
    QStringList keptPickList(const char* type, const char* method, const QVariantList& parameters);

    CallCache pickLists_;
    QString fileOrNothing(bool switchToSource);
};
