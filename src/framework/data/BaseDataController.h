#pragma once

#include "core/bridge/Filter.h"
#include "core/bridge/MatrixResponse.h"
#include "core/bridge/ResponseTable.h"
#include "core/bridge/SingleResponse.h"
#include "core/bridge/Sort.h"
#include "framework/screens/GMGridData.h"
#include "framework/screens/Parent.h"
#include "platform/AlertViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class GridViewControllerProtocol;

// The root of every data controller: the rows of one screen, the toolbar actions and the hooks that
// subclasses implement. Optional hooks are Q_INVOKABLE methods of subclasses, found by signature; the
// hooks this class or TableDataController implement are virtual.
// Owners may hold a controller in a std::shared_ptr; reply handlers then keep it alive until they ran.
class BaseDataController : public QObject,
                           public AlertViewDelegate,
                           public std::enable_shared_from_this<BaseDataController> {
    Q_OBJECT
public:
    // A search's test of one row.
    using RowPredicate = std::function<bool(const QVariant& row)>;

    Q_INVOKABLE explicit BaseDataController(QObject* parent = nullptr);
    ~BaseDataController() override;

    // The last kept bridge reply: a MatrixResponse for paged lists, a SingleResponse for single calls.
    SingleResponsePtr response;
    ResponseTablePtr table;
    // ResponseRowPtr, GMGridDataPtr, stored records, FilterPtr or SortPtr.
    QVariantList rows;
    QList<FilterPtr> filters;
    QList<SortPtr> sorts;
    // Filters or sorts changed since the last page request.
    bool queryChanged = false;
    quint64 lastClickedButton = 0;
    QVariantList searchRows;
    // Table picker items, "T1", "T2", ...
    QStringList pickerData;
    QVariant extraData;
    QPointer<QObject> lastDetailViewController;
    QVariant detailRowInAction;
    QVariantMap searchColumns;
    quint64 ipadColumns = 0;
    bool isSearchActive = false;

    // The kept reply when it is a table reply, else null.
    MatrixResponsePtr matrixResponse() const;
    // The kept reply when it is a single-call reply (not a table reply), else null.
    SingleResponsePtr singleResponse() const;

    // The owning screen controller; not owned, null once it is gone.
    QObject* viewController() const { return viewController_.data(); }
    void setViewController(QObject* viewController) { viewController_ = viewController; }
    // The owning screen controller as a grid screen, or null.
    GridViewControllerProtocol* gridViewController() const;

    // Rows shown: the search matches while a search is active.
    qint64 count() const;
    virtual QVariant getRowData(qint64 index) const;
    QVariantList activeRows() const;
    bool doesRowExist() const;

    // The values of the screen's key fields in the shown row at that index: what names the record
    // whatever its place. Empty when the screen names no key fields or the row is no reply row.
    QVariantList keyValuesOfRow(qint64 index) const;
    // The shown row whose key values are those; -1 when none is.
    qint64 indexOfRowWithKeyValues(const QVariantList& values) const;

    // Runs the active search again over the current rows; rows that changed under a search (a reload, a
    // delete) must not stay shown, nor be tapped through a stale index. Does nothing without a search.
    void searchAgain();
    // The alert's answer; controllers with alerts of their own test the tag.
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // The value of the column in the row selected on the screen with that id (this screen or an
    // ancestor reached through the link); invalid when there is none.
    QVariant getColumnValueInScreen(const QString& screenId, const QString& column,
                                    const ParentPtr& parent) const;

    virtual bool isAsyncLoad() const { return false; }
    virtual qint64 determineSelectedRow() const { return -1; }
    Q_INVOKABLE virtual void tapOnItem(qint64 index);

    // Hooks with a base behaviour of doing nothing.
    virtual void loadData(const ParentPtr& parent);
    virtual GMGridDataPtr getGMGridData(qint64 index);
    // Direction "First", "Laset", "Next" or "Previous"; true when a page request was sent.
    virtual bool navigatePage(const QString& direction);
    virtual void selectTable(qint64 index);
    virtual void loadPageData(const QVariantMap& properties);

    // Page picker: data source and delegate.
    virtual qint64 numberOfItemsInPickerView(QObject* picker);
    virtual QString pickerViewTitleForItem(QObject* picker, qint64 item);
    virtual void pickerViewDidSelectItem(QObject* picker, qint64 item);

public slots:
    // Toolbar actions: each stores its button number in lastClickedButton, then sends its hook
    // ("addTouched(QObject*)", ...) when the controller implements it.
    void add(QObject* button);
    void edit(QObject* button);
    void remove(QObject* button);
    void search(QObject* button);
    void script(QObject* button);
    void mail(QObject* button);
    void dependent(QObject* button);
    void reference(QObject* button);
    void home(QObject* button);
    void size(QObject* button);
    void start(QObject* button);
    void stop(QObject* button);
    void note(QObject* button);
    void history(QObject* button);
    void unlock(QObject* button);
    void undo(QObject* button);
    void checkout(QObject* button);
    void pause(QObject* button);
    void restart(QObject* button);
    void suspend(QObject* button);
    void help(QObject* button);
    void calendar(QObject* button);
    void detail(QObject* button);
    void settings(QObject* button);
    void addeditdelete(QObject* button);
    void save(QObject* button);
    void open(QObject* button);
    void video(QObject* button);
    void quickstart(QObject* button);
    void expandcollapse(QObject* button);
    void sort(QObject* button);
    void columns(QObject* button);
    void order(QObject* button);
    void chart(QObject* button);
    void share(QObject* button);
    void filter(QObject* button);
    void apply(QObject* button);
    void sendicloud(QObject* button);
    void database(QObject* button);

protected:
    void sendToolbarAction(quint64 number, const char* hook, QObject* button);

    // The test of the search in force, kept to run it again when the rows change.
    RowPredicate searchPredicate;

private:
    QPointer<QObject> viewController_;
};
