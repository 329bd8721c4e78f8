#pragma once

#include "core/files/FileInfo.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "platform/AlertViewDelegate.h"
#include "query/QueryRun.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/presentation/FileBrowserProtocol.h"
#include "shell/tabs/MultiTabProtocol.h"
#include "shell/tabs/MultiTabView.h"

#include <QHash>
#include <QPointer>
#include <functional>

class QueryDataController;
class QueryStudioContentViewController;

// The query studio: tabs of SQL that run on the connected database through the bridge, modal or in the
// background, with their replies, the result grid, and query files saved, opened and mailed. It serves
// all six database modules under SCREEN_QUERY_STUDIO and SCREEN_QUERY_DATABASE; a string the opener left
// in its data controller's extraData fills the first tab, which cannot be closed.
// A studio lives on after it left the navigation stack while a run of it is pending, a question of it
// is open or a closed tab's result is being shown, so that the answer can still bring it back.
class QueryStudioViewController : public BaseViewController,
                                  public GridViewControllerProtocol,
                                  public MultiTabProtocol,
                                  public FileBrowserProtocol,
                                  public AlertViewDelegate {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("QueryStudioViewController");
    // The overwrite question of a save; completion questions never take this tag.
    static constexpr int OverwriteAlertTag = 1000;
    static constexpr int selectAfterAddingMs = 30;
    static constexpr int closedTabResultMs = 100;
    static constexpr int selectLastTabMs = 500;

    Q_INVOKABLE explicit QueryStudioViewController(QObject* parent = nullptr);
    ~QueryStudioViewController() override;

    // The tab strip; null before the view loads.
    MultiTabView* multiTab() const { return multiTab_.data(); }
    // Every completion question still open: its key (the decimal text of its tag) and its run.
    QHash<QString, QueryRunPtr> asyncResults;
    // The file a save waits to write until the overwrite question is answered.
    FileInfoPtr saveFileInfo;

    QueryDataController* queryDataController() const;

    // A new tab under the title; its page.
    QueryStudioContentViewController* addQueryPage(const QString& title);
    // The page and the tab shown; null when none is.
    QueryStudioContentViewController* contentController() const;
    TabPagePtr fromTab() const;
    static QueryStudioContentViewController* contentOf(const TabPagePtr& page);

    // Runs the text of the tab shown.
    void executeQuery();
    // The result of a background run in its tab, bringing the studio forward when it is not shown.
    void displayAsyncResults(const TabPagePtr& page);
    // The result and statement of a run whose tab was closed, in the tab that stands in for it.
    void displayAsyncResultsForInvalidQueryWindow(const TabPagePtr& closed, const TabPagePtr& shown);
    // Opens the result grid on the reply of the tab shown.
    void showTable();
    void setScrollViewSize();
    // The size every page scrolls over: the screen's width, and at least as far down.
    QSize pageContentSize();

    // Query files.
    void saveQuery(const FileInfoPtr& file);
    void localSaveFile();
    void openQuery(const FileInfoPtr& file);

    // Runs, questions and closed-tab results not yet done; while any is, the studio is kept.
    int pendingWork() const { return holds_; }

    // Completion keys come from this source of random 32-bit values; tests choose them.
    using KeySource = std::function<quint32()>;
    static void setKeySourceForTesting(KeySource source);

    // MultiTabProtocol.
    void newTab() override;
    void deleteTab(const TabPagePtr& page) override;
    // Bridge calls.
    void requestStarted(const std::shared_ptr<BridgeRequest>& request) override;
    void requestCompleted(const std::shared_ptr<BridgeResponse>& response) override;
    // The completion questions and the overwrite question.
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    // The local file dialog's answer: a save or an open.
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override;

    void orientationChanged() override;
    void customViewWillAppear() override;
    void viewWillDisappear(bool animated) override;

    // GridViewControllerProtocol: what the data controller asks of its screen.
    ScreenDataPtr screen() const override { return BaseViewController::screen; }
    ParentPtr parentLink() const override { return BaseViewController::parentLink; }
    bool refresh() const override { return BaseViewController::refresh; }
    qint64 selectedIndex() const override { return -1; }
    ParentPtr createParent() const override;
    void afterLoad() override {}
    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override;
    void poptoscreen(const QString& screenId) override;
    qint64 rowViewPageSize() const override { return -1; }
    bool isTileRowView() const override { return false; }
    QObject* bridgeDelegate() override { return this; }
    QString navigationTitle() const override { return title(); }
    void showHud() override { BaseViewController::showHud(); }
    void hideHud() override { BaseViewController::hideHud(); }
    QObject* mailViewController() override { return this; }
    using FileBrowserProtocol::dismissPopup;
    void dismissPopup() override { BaseViewController::dismissPopup(); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QueryRunPtr runOf(const std::shared_ptr<BridgeRequest>& request) const;
    void askToShow(const QueryRunPtr& run);
    QString drawKey() const;
    void bringForward();
    void hold();
    void release();

    QPointer<MultiTabView> multiTab_;
    QList<QueryRunPtr> pendingRuns_;
    int holds_ = 0;
    // Left its navigation stack while it was kept.
    bool discarded_ = false;
};
