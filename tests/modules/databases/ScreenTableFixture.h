#pragma once

#include "DatabaseFixture.h"
#include "framework/screens/BridgeScreenData.h"

#include <QJsonArray>
#include <algorithm>
#include <deque>

// A list call: the kind the module's type is named after, and the method.
struct ListCall {
    const char* kind;
    const char* method;
};

// A list of the module: its id, title and picture, the call it sends and the texts after the token.
struct ListCase {
    const char* id;
    const char* title;
    const char* image;
    ListCall call;
    QStringList parameters;
};

// A Script the list refuses: the list (by its short id) opened under the ancestors, row `selected`
// chosen, the bridge answering Script with the reply; the alert it shows and whether the call went out.
struct RefusedScriptCase {
    const char* name;
    QStringList ancestors;
    const char* list;
    qint64 selected;
    QStringList listColumns; // the list call's columns; empty: the test's own
    QJsonObject scriptReply;
    QString alert;
    bool sent;
};

// A menu screen: its title, picture, title field and tiles in order.
struct MenuCase {
    QString id;
    const char* title;
    const char* image;
    const char* titleField;
    QStringList tiles;
};

// A database list open on a grid double under a link, with its own controller.
template <typename Controller> struct OpenList {
    GridDouble grid;
    Controller controller;
    std::shared_ptr<BridgeScreenData> screen;
};

// The list buttons (refresh, studio, pager, home, row detail, share), the view switch and Script as said,
// and any more; in number order.
inline std::vector<quint32> listButtons(bool switchesView, bool scripts,
                                        const std::vector<quint32>& more = {}) {
    std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
    if (switchesView)
        buttons.push_back(35);
    if (scripts)
        buttons.push_back(8);
    buttons.insert(buttons.end(), more.begin(), more.end());
    std::sort(buttons.begin(), buttons.end());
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
    virtual QString application() const = 0;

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
        return loadOnGrid(list.grid, list.controller, list.screen, link);
    }

    // Opens the case's list by that id under the link: its call goes to the module's type of the call's
    // kind with the case's texts after the token, and its screen shows the title and picture under the
    // module's application.
    void openListCase(OpenList<Controller>& list, const ListCase& c, const QString& id,
                      const ParentPtr& link) {
        const QJsonObject body = open(list, id, link);
        EXPECT_EQ(body.value("Type").toString(), typeOf(c.call.kind));
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(c.call.method));
        EXPECT_EQ(textsAfterToken(body), c.parameters);
        EXPECT_EQ(list.screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(list.screen->image, QString::fromLatin1(c.image));
        EXPECT_EQ(list.screen->application, application());
    }

    // Script on the list's second row sends one Script call of the module's database type and opens the
    // studio on the text; the call's body in `script`.
    void scriptSecondRow(OpenList<Controller>& list, const QString& text, QJsonObject& script) {
        list.grid.selected = 1;
        const int before = requestsOf(QStringLiteral("Script"));
        list.controller.scriptTouched(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.grid.segues.isEmpty(); }, kWait));
        ASSERT_EQ(requestsOf(QStringLiteral("Script")), before + 1);
        script = bodiesOf(QStringLiteral("Script")).last();
        EXPECT_EQ(script.value("Type").toString(), typeOf("Database"));
        EXPECT_EQ(list.grid.segues.first().first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(list.controller.extraData.toString(), text);
    }

    // A link to the screen whose transition is "Menus2", as the menus below it are opened; the fixture keeps
    // the screen, which the link holds only weakly.
    ParentPtr menusLink(const QString& openerId) {
        auto link = std::make_shared<Parent>();
        menusOpener = factory()(openerId, nullptr);
        menusOpener->toSegue = QStringLiteral("Menus2");
        link->screen = menusOpener;
        return link;
    }
    ScreenDataPtr menusOpener;

    // Each menu under the link: tiles in the module's application, opened by the link's transition.
    void expectMenus(const ParentPtr& link, const std::vector<MenuCase>& menus,
                     const std::vector<quint32>& buttons = {5, 12}) {
        for (const MenuCase& c : menus) {
            SCOPED_TRACE(c.id.toStdString());
            const auto menu = std::static_pointer_cast<BridgeScreenData>(factory()(c.id, link));
            EXPECT_TRUE(menu->contentismenu);
            EXPECT_TRUE(menu->disclosure);
            EXPECT_EQ(menu->title, QString::fromLatin1(c.title));
            EXPECT_EQ(menu->application, application());
            EXPECT_EQ(menu->dataController, QStringLiteral("MetroDataController"));
            EXPECT_EQ(menu->rowView, QStringLiteral("GenericRowViewController"));
            EXPECT_EQ(menu->image, QString::fromLatin1(c.image));
            EXPECT_EQ(menu->titleField, QString::fromLatin1(c.titleField));
            EXPECT_EQ(menu->childScreens, c.tiles);
            EXPECT_EQ(menu->toSegue, QStringLiteral("Menus2"));
            EXPECT_EQ(buttonsOf(*menu), buttons);
        }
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

    using QueryScreens = std::vector<std::pair<const char*, std::vector<quint32>>>;

    // Each refused Script shows its alert; the list's call is answered first with the case's columns.
    void expectRefusedScripts(const std::vector<RefusedScriptCase>& cases, QString (*idOf)(const char*),
                              ListCall listCall, const QStringList& columns) {
        for (const RefusedScriptCase& c : cases) {
            SCOPED_TRACE(c.name);
            answer(listCall.kind, listCall.method, c.listColumns.isEmpty() ? columns : c.listColumns);
            EXPECT_EQ(refusedScript(c.ancestors, idOf(c.list), c.selected, c.scriptReply, c.sent), c.alert);
        }
    }

    // The studio's screens (both unless said), opened from a screen of another application, keep that
    // application and name the module's query controller.
    void expectQueryScreens(const QString& queryController,
                            const QueryScreens& queries = {{"SCREEN_QUERY_DATABASE", {12, 40}},
                                                           {"SCREEN_QUERY_STUDIO", {9, 12, 31, 32}}}) {
        auto foreign = std::make_shared<Parent>();
        const auto other = std::make_shared<ScreenData>();
        other->application = QStringLiteral("APP_OTHER");
        foreign->screen = other;
        for (const auto& [id, buttons] : queries) {
            SCOPED_TRACE(id);
            const ScreenDataPtr query = factory()(QString::fromLatin1(id), foreign);
            EXPECT_EQ(query->application, QStringLiteral("APP_OTHER"));
            EXPECT_EQ(query->title, QStringLiteral("Query"));
            EXPECT_EQ(query->dataController, queryController);
            EXPECT_EQ(query->childscreen, QStringLiteral("SCREEN_QUERY_RESULT"));
            EXPECT_TRUE(query->rowView.isEmpty());
            EXPECT_EQ(buttonsOf(*query), buttons);
        }
    }

    // An id the module does not hold keeps only its id, the transition and the module's application.
    void expectBareScreen(const QString& id, const ParentPtr& link, const QString& segue) {
        SCOPED_TRACE(id.toStdString());
        const auto bare = std::static_pointer_cast<BridgeScreenData>(factory()(id, link));
        expectBareScreenDefinition(*bare, id, segue, application());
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
