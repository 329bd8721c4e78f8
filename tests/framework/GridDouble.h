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
    bool refreshing = true;
    qint64 selected = -1;
    qint64 pageSize = 50;
    bool tiles = false;
    QPointer<BaseDataController> controller;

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

    void requestStarted(const std::shared_ptr<BridgeRequest>&) override { ++started; }
    void requestCompleted(const std::shared_ptr<BridgeResponse>&) override { ++completed; }

signals:
    void loaded();
};
