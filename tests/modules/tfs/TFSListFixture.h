#pragma once

// TFS lists on grid doubles, against a bridge that answers every list call of the module.

#include "TFSFixture.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSScreenFactory.h"

#include <deque>

// A grid that also notes which child its definition named while a transition ran.
class RecordingGrid : public GridDouble {
public:
    QStringList children;
    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override {
        children.append(screenDefinition ? screenDefinition->childscreen : QString());
        GridDouble::performSegueWithIdentifier(identifier, sender);
    }
};

// A list open on a grid double under a link, with its own controller.
struct OpenList {
    RecordingGrid grid;
    TFSBridgeDataController controller;
    std::shared_ptr<BridgeScreenData> screen;
    QJsonObject body;
};

class TFSListFixture : public TFSFixture {
protected:
    void SetUp() override {
        TFSFixture::SetUp();
        const auto reply = [&](const char* kind, const char* method, const QStringList& columns,
                               const QList<QStringList>& rows) {
            bridge.addReply(tfsType(kind), QString::fromLatin1(method), tableReply(columns, rows));
        };
        reply("Server", "Collections", {"Collection", "Id"}, {{"Default", "c-1"}, {"Other", "c-2"}});
        reply("Server", "Projects", {"Name"}, {{"Alpha"}, {"Beta"}});
        reply("Query", "Queries", {"Name", "Id", "Path", "Type"},
              {{"Shared", "q-1", "Shared Queries", "Folder"},
               {"Bugs", "q-2", "Shared Queries/Bugs", "Query"},
               {"Odd", "q-3", "Odd", "folder"}});
        reply("Query", "ExecuteQuery", {"Id", "Title"}, {{"wi-1", "One"}});
        reply("WorkItem", "ProjectWorkItems", {"Id", "Title"}, {{"wi-1", "One"}});
        reply("WorkItem", "ChangeSets", {"Id"}, {{"cs-1"}});
        reply("Build", "Builds", {"Name"}, {{"Nightly"}});
        reply("Build", "BuildDetails", {"Number", "Name"}, {{"20261215.1", "Nightly"}});
        reply("Changeset", "BuildChangeSets", {"Id"}, {{"cs-7"}});
        reply("WorkItem", "BuildWorkItems", {"Id"}, {{"wi-3"}});
        reply("Changeset", "Changes", {"Item", "Id", "Changeset", "ItemType"},
              {{"src", "i-1", "7", "Folder"}, {"a.cs", "i-2", "7", "File"}});
        reply("WorkItem", "ChangesetWorkItems", {"Id"}, {{"wi-4"}});
        reply("Branch", "Branches", {"Branch"}, {{"main"}});
        reply("Server", "GetPendingSets", {"Name"}, {{"ps-1"}});
        reply("Server", "GetPendingChanges", {"FileName", "ServerItem", "IsLocked"},
              {{"a.cs", "$/a.cs", "False"}});
        reply("Server", "GetLabels", {"Name"}, {{"v1"}});
        reply("Server", "GetLabelItems", {"Item", "Id", "ChangeSet", "ItemType"},
              {{"src", "l-1", "7", "Folder"}, {"a.cs", "l-2", "7", "File"}});
        reply("Server", "SourceControl", {"Item", "ServerItem", "ItemType"},
              {{"src", "$/Beta/src", "Folder"},
               {"a.cs", "$/Beta/a.cs", "File"},
               {"b.cs", "$/Beta/b.cs", "folder"}});
        reply("Changeset", "GetHistory", {"Id"}, {{"cs-9"}});
        reply("Server", "GetWorkSpaces", {"Name", "OwnerName", "Computer"}, {{"ws", "ann", "pc1"}});
        reply("Server", "GetWorkSpaceMapping", {"LocalItem", "ServerItem"}, {{"C:\\ws", "$/Beta"}});
        reply("Server", "GetValidUsers", {"AccountName"}, {{"ann"}});
        reply("Server", "GetValidGroups", {"AccountName"}, {{"devs"}});
        reply("Changeset", "ShelveSets", {"Name", "OwnerName"}, {{"shelf", "bob"}});
        reply("Changeset", "ShelveSetChanges", {"FileName", "ServerItem", "ItemType"},
              {{"src", "$/src", "Folder"}, {"a.cs", "$/a.cs", "File"}});
    }

    // Opens the screen under the link and waits for its rows; the call's body is kept.
    OpenList& open(const QString& id, const ParentPtr& link) {
        OpenList& list = lists.emplace_back();
        list.screen = std::static_pointer_cast<BridgeScreenData>(TFSScreenFactory::GetScreen(id, link));
        // As the saved connections hand it down; the viewer's lists keep their own.
        if (list.screen->toSegue.isEmpty())
            list.screen->toSegue = QStringLiteral("Menus1");
        list.grid.screenDefinition = list.screen;
        list.grid.link = link;
        list.grid.attach(&list.controller);
        const qsizetype before = bridge.requests().size();
        list.controller.loadData(link);
        EXPECT_TRUE(waitForRequests(before + 1)) << id.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.grid.afterLoadCount > 0; }, kWait)) << id.toStdString();
        if (bridge.requests().size() > before)
            list.body = bridge.requests().at(before).body;
        return list;
    }

    // Selects the row and keeps the link a screen opened from it gets.
    ParentPtr select(OpenList& list, qint64 row) {
        list.grid.selected = row;
        links.push_back(list.grid.createParent());
        return links.back();
    }

    // The road down every list starts on: the second collection ("c-2") and its second project ("Beta").
    void openProject() {
        collection = select(open(QStringLiteral("SCREEN_TFS_COLLECTION_ID"), nullptr), 1);
        project = select(open(QStringLiteral("SCREEN_TFS_PROJECT_ID"), collection), 1);
    }

    // The parameters of the last call of that method after the connection token, as texts.
    QStringList sent(const QString& method) const {
        QStringList values;
        const QJsonArray parameters = lastParametersOf(method);
        for (qsizetype i = 1; i < parameters.size(); ++i)
            values.append(parameters[i].toString());
        return values;
    }

    ParentPtr collection;
    ParentPtr project;
    std::deque<OpenList> lists;
    std::vector<ParentPtr> links;
};
