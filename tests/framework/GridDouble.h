/*
 * Stands in for a grid screen so that data controllers can run without any real view. Getters
 * answer from public fields that a test sets directly, while most of what the controller asks for
 * is appended to lists or counted, to be read back afterwards. attach() ties the two sides
 * together and has to come before anything that goes through the controller, because
 * createParent() and navigatePage() skip that part while the pointer is null. One object serves as
 * screen, bridge delegate and mail view controller, so request counts and screen calls end up in
 * the same place.
 */
#pragma once

#include "core/bridge/BridgeCallerProtocol.h"
#include "framework/data/BaseDataController.h"
#include "framework/data/GridViewControllerProtocol.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <utility>

// A grid screen as the data controllers see it: fixed screen, link, selection and page size, and a
// record of what the controller asked of it. It is also the bridge-call delegate.
class GridDouble : public QObject, public GridViewControllerProtocol, public BridgeCallerProtocol {
    Q_OBJECT
public:
    ScreenDataPtr screenDefinition;
    ParentPtr link;
    // True until the first afterLoad(), which clears it. Nothing here sets it again, so a test
    // that wants a reload sets it by hand.
    bool refreshing = true;
    // -1 means no row is selected; createParent() then leaves the link's data alone.
    qint64 selected = -1;
    qint64 pageSize = 50;
    bool tiles = false;
    // The grid does not own the controller. The pointer turns null by itself when the controller
    // is destroyed, so the null checks below also cover one that goes first.
    QPointer<BaseDataController> controller;

    // What the shared toolbar hooks asked of the screen.
    struct Detail {
        QVariant row;
        QString type; // empty: the screen's own form
        QString title;
    };
    // Kept in the order of the calls. navigatePage adds its word after a colon, as in
    // "navigatePage:Next".
    QStringList calls;
    QList<Detail> details;
    QVariantList rowDetails;
    // The current row view's class followed by its base classes.
    QStringList rowViewClasses{QStringLiteral("ColumnsRowViewController")};
    QStringList rowViewChanges;
    // Replaced together with menuButton on each showButtonMenu call, so the two describe the
    // latest menu only.
    QList<GridMenuEntry> menuEntries;
    quint32 menuButton = 0;
    bool buttonsInTopBar = false;

    int afterLoadCount = 0;
    int started = 0;
    int completed = 0;
    QList<std::pair<QString, QObject*>> segues;
    QStringList pops;

    void attach(BaseDataController* dataController) {
        controller = dataController;
        dataController->setViewController(this);
    }

    ScreenDataPtr screen() const override { return screenDefinition; }
    ParentPtr parentLink() const override { return link; }
    bool refresh() const override { return refreshing; }
    qint64 selectedIndex() const override { return selected; }
    void setSelectedIndex(qint64 index) override { selected = index; }
    // The new link's parent is this grid's own link, so a chain grows by one level.
    ParentPtr createParent() const override {
        auto created = std::make_shared<Parent>();
        created->parent = link;
        created->screen = screenDefinition;
        if (selected != -1 && controller)
            created->data = controller->getRowData(selected);
        created->dataController = controller;
        return created;
    }
    void afterLoad() override {
        ++afterLoadCount;
        // Cleared before the signal goes out, so a directly connected slot already sees refresh()
        // return false.
        refreshing = false;
        emit loaded();
    }
    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override {
        segues.append({identifier, sender});
    }
    void poptoscreen(const QString& screenId) override { pops.append(screenId); }
    qint64 rowViewPageSize() const override { return pageSize; }
    bool isTileRowView() const override { return tiles; }
    QObject* bridgeDelegate() override { return this; }
    QString navigationTitle() const override { return {}; }

    void refreshGrid() override { calls.append(QStringLiteral("refreshGrid")); }
    void refreshView() override { calls.append(QStringLiteral("refreshView")); }
    bool isButtonInTopBar(QObject*) const override { return buttonsInTopBar; }
    void showHideSearchBar() override { calls.append(QStringLiteral("showHideSearchBar")); }
    void showPagerPopup() override { calls.append(QStringLiteral("showPagerPopup")); }
    void showAddEditDeletePopup() override { calls.append(QStringLiteral("showAddEditDeletePopup")); }
    // As the grid screen does: closes its popup, clears the selection, pages.
    void navigatePage(const QString& word) override {
        calls.append(QStringLiteral("navigatePage:") + word);
        // Cleared before the controller is called, so whatever it runs from there already finds no
        // row selected.
        selected = -1;
        if (controller)
            controller->navigatePage(word);
    }
    void dismissPopup() override { calls.append(QStringLiteral("dismissPopup")); }
    void popFromNavigation() override { calls.append(QStringLiteral("popFromNavigation")); }
    void showHud() override { calls.append(QStringLiteral("showHud")); }
    void hideHud() override { calls.append(QStringLiteral("hideHud")); }
    QObject* mailViewController() override { return this; }
    void ShowDetail(const QVariant& row) override { details.append({row, QString(), QString()}); }
    void ShowDetail(const QVariant& row, const QString& type, const QString& title) override {
        details.append({row, type, title});
    }
    void ShowRowDetail(const QVariant& row) override { rowDetails.append(row); }
    // An exact, case-sensitive match: a base class counts only if it is in the list.
    bool rowViewInherits(const QString& className) const override {
        return rowViewClasses.contains(className);
    }
    void changeRowViewController(const QString& rowViewClass) override {
        rowViewChanges.append(rowViewClass);
        // The whole list gives way to the one new name, so base classes are forgotten and a test
        // that needs them has to add them again.
        rowViewClasses = QStringList{rowViewClass};
    }
    void showButtonMenu(const QList<GridMenuEntry>& entries, quint32 buttonNumber) override {
        menuEntries = entries;
        menuButton = buttonNumber;
    }

    // Started and completed are counted apart: an unchanged started count shows that nothing was
    // sent, without waiting for a reply.
    void requestStarted(const std::shared_ptr<BridgeRequest>&) override { ++started; }
    void requestCompleted(const std::shared_ptr<BridgeResponse>&) override { ++completed; }

signals:
    void loaded();
};
