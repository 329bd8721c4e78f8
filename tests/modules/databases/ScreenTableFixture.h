#pragma once

#include "DatabaseFixture.h"
#include "framework/screens/BridgeScreenData.h"

#include <QJsonArray>
#include <deque>

// A database list open on a grid double under a link, with its own controller.
template <typename Controller> struct OpenList {
    GridDouble grid;
    Controller controller;
    std::shared_ptr<BridgeScreenData> screen;
};

// The buttons a definition shows, in number order.
inline std::vector<quint32> buttonsOf(const ScreenData& screen) {
    std::vector<quint32> buttons;
    for (quint32 bit = 0; bit < 45; ++bit)
        if (screen.buttonBits.getBit(bit))
            buttons.push_back(bit);
    return buttons;
}

// The text a list's second row holds in a column: "<kind>.<method>.<column>", so that every parameter
// shows which list and column it came from.
inline QString cell(const char* kind, const char* method, const char* column) {
    return QStringLiteral("%1.%2.%3").arg(QLatin1String(kind), QLatin1String(method), QLatin1String(column));
}

// A module's lists opened from its screen factory, each answered with two rows of every column asked for.
template <typename Controller> class ScreenTableFixture : public DatabaseFixture {
protected:
    using Factory = ScreenDataPtr (*)(const QString&, const ParentPtr&);

    // The module's type of that kind, as the bridge names it.
    virtual QString typeOf(const char* kind) const = 0;
    virtual Factory factory() const = 0;

    // The list call of that kind and method answers "first" in every column, then the cells above.
    void answer(const char* kind, const char* method, const QStringList& columns) {
        QStringList second;
        for (const QString& column : columns)
            second.append(cell(kind, method, column.toLatin1().constData()));
        bridge.addReply(typeOf(kind), QString::fromLatin1(method),
                        tableReply(columns, {QStringList(columns.size(), QStringLiteral("first")), second}));
    }

    // Opens the screen under the link and waits for its rows; the list call's body.
    QJsonObject open(OpenList<Controller>& list, const QString& id, const ParentPtr& link) {
        list.screen = std::static_pointer_cast<BridgeScreenData>(factory()(id, link));
        list.grid.screenDefinition = list.screen;
        list.grid.link = link;
        list.grid.attach(&list.controller);
        const qsizetype before = bridge.requests().size();
        list.controller.loadData(link);
        if (!waitForRequests(before + 1))
            return {};
        if (!QTest::qWaitFor([&] { return list.grid.afterLoadCount > 0; }, kWait))
            return {};
        return bridge.requests().at(before).body;
    }

    // Opens the screens in order, each below the last with its second row selected; the last one's link.
    ParentPtr openChain(std::deque<OpenList<Controller>>& lists, const QStringList& ids) {
        ParentPtr link;
        for (const QString& id : ids) {
            OpenList<Controller>& list = lists.emplace_back();
            open(list, id, link);
            list.grid.selected = 1;
            link = list.grid.createParent();
        }
        return link;
    }

    // A Script the list refuses: the list opened under the ancestors, row `selected` chosen, and the bridge
    // answering Script with the reply. The Script call is sent or not as said, nothing opens and nothing is
    // handed on; the first alert's text.
    QString refusedScript(const QStringList& ancestors, const QString& listId, qint64 selected,
                          const QJsonObject& scriptReply, bool sent) {
        bridge.addReply(typeOf("Database"), QStringLiteral("Script"), scriptReply);
        std::deque<OpenList<Controller>> above;
        const ParentPtr link = openChain(above, ancestors);
        OpenList<Controller> list;
        open(list, listId, link);
        list.grid.selected = selected;
        alerts.clear();
        const int before = requestsOf(QStringLiteral("Script"));

        list.controller.scriptTouched(nullptr);

        EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
        EXPECT_EQ(requestsOf(QStringLiteral("Script")), before + (sent ? 1 : 0));
        EXPECT_TRUE(list.grid.segues.isEmpty());
        EXPECT_FALSE(list.controller.extraData.isValid());
        return alerts.count() > 0 ? alerts.shown().first().message : QString();
    }

    // The parameters of a call after the connection token, as texts; nested arrays are left out.
    static QStringList textsAfterToken(const QJsonObject& body) {
        QStringList texts;
        const QJsonArray parameters = body.value("Parameters").toArray();
        EXPECT_FALSE(parameters.isEmpty());
        for (qsizetype i = 1; i < parameters.size(); ++i)
            texts.append(parameters[i].toString());
        EXPECT_EQ(parameters.first().toString(), kConnection);
        return texts;
    }
};
