/*
 * Gives controller tests a bridge session, a grid with a table screen, and a list that collects
 * alerts. The registered handler reads the page from the request body, so a controller's request
 * comes back as the matching page. Replies need the event loop, so a test triggers a load, waits
 * with waitForCompleted and only then reads lastBody() or the controller.
 */
#pragma once

#include "GridDouble.h"
#include "core/FakeBridgeSession.h"
#include "core/bridge/BridgeCaller.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/AlertSink.h"
#include "platform/UserDefaults.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

// A list screen on a grid double, talking to a fake bridge on loopback that answers the table call
// with the page asked for (5 pages; a second table of one page).
class GridDoubleFixture : public ::testing::Test {
protected:
    // The handler and the screen both use these two values, which is how the screen's calls reach
    // the paged reply.
    static inline const QString kType = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");
    static inline const QString kMethod = QStringLiteral("GetTables");

    void SetUp() override {
        // Defaults and bridge caller are shared by the whole process, so state left by an earlier
        // test would otherwise leak in.
        UserDefaults::standard().resetForTesting();
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(startFakeBridgeSession(bridge));
        previousPresenter = AlertSink::setPresenter(
            [this](const QString&, const QString& message, const QStringList&) { alerts.append(message); });
        bridge.setHandler(kType, kMethod, [](const QJsonObject& body) {
            const QJsonArray tables = body.value(QStringLiteral("Tables")).toArray();
            // A first load sends no tables and gets page 1; a body whose first table has Page 3
            // gets page 3.
            const int page =
                tables.isEmpty() ? 1 : tables.first().toObject().value(QStringLiteral("Page")).toInt();
            return pagedReply(page);
        });

        screen = std::make_shared<BridgeScreenData>();
        screen->id = QStringLiteral("SCREEN_TABLES");
        screen->brigeType = kType;
        screen->bridgeMethod = kMethod;
        grid.screenDefinition = screen;
    }

    void TearDown() override {
        // The presenter set in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        AlertSink::setPresenter(previousPresenter);
        BridgeCaller::resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // The single cell names its table and page, such as "Tables page 2", so a test can tell which
    // page arrived. Its Column 1 refers to the column's Order 1.
    static QJsonObject table(const QString& name, int page, int totalPages) {
        return QJsonObject{
            {"Name", name},
            {"CurrentPage", page},
            {"TotalPages", totalPages},
            {"Columns", QJsonArray{QJsonObject{{"Name", "name"}, {"Header", "Name"}, {"Order", 1}}}},
            {"Rows", QJsonArray{QJsonObject{
                         {"Order", 0},
                         {"Columns", QJsonArray{QJsonObject{
                                         {"Column", 1},
                                         {"Value", QStringLiteral("%1 page %2").arg(name).arg(page)}}}}}}}};
    }

    static QJsonObject pagedReply(int page) {
        return QJsonObject{{"Success", true},
                           {"Id", "R1"},
                           {"Tables", QJsonArray{table("Tables", page, 5), table("Views", 1, 1)}}};
    }

    // Waits until the grid has heard of that many completed calls (replies or failures).
    bool waitForCompleted(int count) {
        // Runs the event loop while it polls and returns false after 15 seconds. The count is a
        // running total for the test, so a second request waits for 2.
        return QTest::qWaitFor([&] { return grid.completed >= count; }, 15000);
    }

    QJsonObject lastBody() const { return bridge.lastRequest().body; }

    FakeBridge bridge;
    GridDouble grid;
    BridgeScreenDataPtr screen;
    QStringList alerts;
    AlertSink::Presenter previousPresenter;
};
