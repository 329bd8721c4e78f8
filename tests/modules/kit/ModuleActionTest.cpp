// The one action path: single calls whose reply, or first row, goes on; a table call read for one cell;
// a call waited for on the pool, and the cache of what such calls fetched.
#include "forms/modules/ModuleAction.h"
#include "GadgetModule.h"
#include "core/bridge/RunningCalls.h"
#include "forms/modules/CallCache.h"
#include "platform/Dispatch.h"

#include <atomic>
#include <functional>

namespace {

const QString kType = QStringLiteral("Gadget.Service, Gadget");

class ModuleActionTest : public KitFixture {
protected:
    // Runs the work on the pool and waits for it there; the main thread keeps handling replies.
    template <typename Work> auto onThePool(Work work) {
        using Result = decltype(work());
        // Result and flag are shared with the pool's lambda rather than captured by reference: if
        // the wait below times out, work that is still running writes to memory that is still
        // alive.
        auto result = std::make_shared<std::optional<Result>>();
        auto done = std::make_shared<std::atomic_bool>(false);
        Dispatch::dispatchBackground([work, result, done] {
            *result = work();
            // Set after the result is written, so that once the main thread sees the flag it reads
            // a finished result.
            done->store(true);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done->load(); }, kWait));
        // After a timeout there may be no result, and a default one is returned. For work that
        // itself returns an optional, as `rowsNow` does, that reads as "no rows"; the failed
        // expectation above tells the two apart.
        return result->value_or(Result());
    }

    GridDouble grid;
    // The object the continuations are bound to; it lives as long as the test, except where a test
    // passes its own to destroy it early.
    QObject context;
};

TEST_F(ModuleActionTest, aSingleCallsContinuationGetsTheReplyOrItsFirstRowOnlyOnSuccess) {
    struct Case {
        const char* what;
        QJsonObject reply;
        bool text;        // the first row as text, else the reply
        const char* seen; // what the continuation got; none: it did not run
        const char* alert;
    };
    // The extra rows are there to catch mistakes: "ignored" must not reach a text continuation,
    // which takes the first row only, and "stale" must not be used because its reply was refused.
    const Case cases[] = {
        {"a reply", single(true, {"one", "two"}), false, "one,two", nullptr},
        {"a refused reply", single(false, {}, QStringLiteral("No")), false, nullptr, "No"},
        {"the first row", single(true, {"CREATE TABLE t", "ignored"}), true, "CREATE TABLE t", nullptr},
        {"a success without rows", single(true), true, nullptr,
         "The bridge reported success but sent no result."},
        {"a refused reply for text", single(false, {"stale"}, QStringLiteral("No")), true, nullptr, "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        bridge.clearRequests();
        bridge.addReply(kType, QStringLiteral("GetScript"), c.reply);
        // An optional, so that a continuation that did not run differs from one that ran with an
        // empty text.
        std::optional<QString> seen;
        if (c.text)
            ModuleAction::callForText(kType, QStringLiteral("GetScript"), {"t", "dbo"}, &grid, &context,
                                      [&](const QString& text) { seen = text; });
        else
            ModuleAction::callForReply(kType, QStringLiteral("GetScript"), {"t", "dbo"}, &grid, &context,
                                       [&](const SingleResponse& reply) {
                                           QStringList rows;
                                           for (const QVariant& row : reply.Rows)
                                               rows.append(row.toString());
                                           seen = rows.join(QLatin1Char(','));
                                       });

        // Waits on the grid's completion count and not on `seen`, because in the refused and empty
        // cases the continuation never runs. The count is reset afterwards, or the next case's
        // wait would end at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.completed > 0; }, kWait));
        grid.completed = 0;
        EXPECT_EQ(seen.has_value(), c.seen != nullptr);
        if (c.seen && seen) {
            EXPECT_EQ(*seen, QString::fromLatin1(c.seen));
        }
        // A continuation and an alert exclude each other in these cases: a success with rows runs
        // the one silently, while a refusal, or a success without the row that a text needs, shows
        // exactly one of the other.
        EXPECT_EQ(alerts.count(), c.alert ? 1 : 0);
        if (c.alert && alerts.count() == 1) {
            EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.alert));
        }
        // The callers pass just "t" and "dbo"; the action itself puts the connection token in
        // front.
        EXPECT_EQ(bridge.lastRequest().body.value("Parameters").toArray(),
                  (QJsonArray{kConnection, "t", "dbo"}));
    }
}

// One press, one call: while a call is under way the same call for the same screen is not sent again,
// whichever form of the action sends it; the same call for another screen, another call, and the same
// call once the first has ended (answered, or lost with its connection) go out.
TEST_F(ModuleActionTest, theSameCallIsNotSentAgainWhileItIsUnderWay) {
    bridge.addReply(kType, QStringLiteral("Drop"), single(true, {"Dropped."}));
    bridge.addReply(kType, QStringLiteral("Script"), tableReply({"QUERY"}, {{"DROP TABLE ORDERS"}}));
    using Send = std::function<void(QObject * delegate, const QVariantList& parameters, int& ran)>;
    struct Form {
        const char* what;
        const char* method;
        Send send;
    };
    const Form forms[] = {
        {"a call with a message", "Drop",
         [&](QObject* delegate, const QVariantList& parameters, int& ran) {
             ModuleAction::call(kType, QStringLiteral("Drop"), parameters, delegate, QString(), &context,
                                [&ran] { ++ran; });
         }},
        {"a call for the reply", "Drop",
         [&](QObject* delegate, const QVariantList& parameters, int& ran) {
             ModuleAction::callForReply(kType, QStringLiteral("Drop"), parameters, delegate, &context,
                                        [&ran](const SingleResponse&) { ++ran; });
         }},
        {"a call for text", "Drop",
         [&](QObject* delegate, const QVariantList& parameters, int& ran) {
             ModuleAction::callForText(kType, QStringLiteral("Drop"), parameters, delegate, &context,
                                       [&ran](const QString&) { ++ran; });
         }},
        {"a table call for a cell", "Script",
         [&](QObject* delegate, const QVariantList& parameters, int& ran) {
             ModuleAction::callForCell(kType, QStringLiteral("Script"), parameters, QStringLiteral("QUERY"),
                                       delegate, &context, [&ran](const QString&) { ++ran; });
         }},
    };
    // A second delegate, standing for another screen: the same call sent for it counts as a
    // different one.
    GridDouble other;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        const QString method = QString::fromLatin1(form.method);
        // Counted from here because three of the forms share "Drop": each form sends five
        // requests, so the second starts at 5 and the third at 10.
        const int sent = requestsOf(method);
        int ran = 0;

        // With the answers held back the first call stays under way while the others are tried; an
        // early answer would end it and let the repeat through.
        bridge.holdAnswers();
        form.send(&grid, {"ORDERS"}, ran);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(method) == sent + 1; }, kWait));
        // This exact repeat is the one that must be dropped. Of the four sends, the first, the one
        // for the other screen and the one for "LINES" go out, which gives `sent + 3`.
        form.send(&grid, {"ORDERS"}, ran);
        form.send(&other, {"ORDERS"}, ran);
        form.send(&grid, {"LINES"}, ran);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(method) == sent + 3; }, kWait));
        bridge.releaseAnswers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return RunningCalls::count() == 0; }, kWait));
        // Checked again once nothing is running, so a repeat that was merely delayed would show up
        // as a fourth request. Its continuation must not run either, hence `ran` is 3.
        EXPECT_EQ(requestsOf(method), sent + 3);
        EXPECT_EQ(ran, 3);

        // Ended, answered or lost, the call may be made again.
        FakeBridge::Behaviour lost;
        lost.body = FakeBridge::BodyKind::CloseConnection;
        bridge.setBehaviour(lost);
        // The fourth request of the form: it goes out and loses its connection, so no continuation
        // runs, but it must still be taken off the running calls.
        form.send(&grid, {"ORDERS"}, ran);
        ASSERT_TRUE(QTest::qWaitFor([&] { return RunningCalls::count() == 0; }, kWait));
        bridge.setBehaviour({});
        // The fifth request, possible only because the lost call no longer counts as running. It
        // is answered, which takes `ran` from 3 to 4.
        form.send(&grid, {"ORDERS"}, ran);
        ASSERT_TRUE(QTest::qWaitFor([&] { return RunningCalls::count() == 0; }, kWait));
        EXPECT_EQ(requestsOf(method), sent + 5);
        EXPECT_EQ(ran, 4);
        alerts.clear();
    }
}

TEST_F(ModuleActionTest, noContinuationRunsOnceItsContextIsGone) {
    bridge.addReply(kType, QStringLiteral("GetScript"), single(true, {"text"}));
    auto context = std::make_unique<QObject>();
    bool ran = false;
    ModuleAction::callForText(kType, QStringLiteral("GetScript"), {}, &grid, context.get(),
                              [&](const QString&) { ran = true; });
    // Destroyed before the event loop runs again, so the reply cannot have been handled yet. The
    // call still completes on the grid, which shows that only the continuation was held back.
    context.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.completed > 0; }, kWait));
    EXPECT_FALSE(ran);
}

TEST_F(ModuleActionTest, aTableCallAsksForAllRowsAndReadsOneColumnOfTheFirstRow) {
    struct Case {
        const char* what;
        QJsonObject reply;
        const char* cell;
    };
    const Case cases[] = {
        {"the column of the first row",
         tableReply({"Name", "QUERY"}, {{"ORDERS", "CREATE TABLE ORDERS"}, {"LINES", "CREATE TABLE LINES"}}),
         "CREATE TABLE ORDERS"},
        {"a reply without the column", tableReply({"Name"}, {{"ORDERS"}}), ""},
        {"a reply without rows", tableReply({"QUERY"}, {}), ""},
        {"a reply without tables", QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{}}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge.addReply(kType, QStringLiteral("Script"), c.reply);
        // The continuation runs even when there is no cell to read and then gets an empty text, so
        // the wait is for a value of whatever content. `callForText`, by contrast, alerts when a
        // success has no row.
        std::optional<QString> cell;
        ModuleAction::callForCell(kType, QStringLiteral("Script"), {"ORDERS", "SALES", "TABLE"},
                                  QStringLiteral("QUERY"), &grid, &context,
                                  [&](const QString& text) { cell = text; });

        ASSERT_TRUE(QTest::qWaitFor([&] { return cell.has_value(); }, kWait));
        EXPECT_EQ(*cell, QString::fromLatin1(c.cell));
        const QJsonObject body = bridge.lastRequest().body;
        // A page size of -1 is how the call asks for all rows, although just the first one is
        // read.
        EXPECT_EQ(body.value("PageSize").toInt(), -1);
        EXPECT_EQ(body.value("Parameters").toArray(), (QJsonArray{kConnection, "ORDERS", "SALES", "TABLE"}));
    }
}

TEST_F(ModuleActionTest, aCallWaitedForOnThePoolGivesTheRowsAndNothingWhenItFailsOrRunsOnTheMainThread) {
    bridge.addReply(kType, QStringLiteral("GetStates"), single(true, {"Active", "Closed"}));
    bridge.addReply(kType, QStringLiteral("GetReasons"), single(false, {}, QStringLiteral("No reasons")));

    const auto states =
        onThePool([] { return ModuleAction::rowsNow(kType, QStringLiteral("GetStates"), {"Bug"}, nullptr); });
    ASSERT_TRUE(states.has_value());
    EXPECT_EQ(*states, (QVariantList{"Active", "Closed"}));
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetStates")), (QJsonArray{kConnection, "Bug"}));

    // A refused call gives an empty optional, which a caller can tell from a success that has an
    // empty list of rows.
    EXPECT_FALSE(onThePool([] {
                     return ModuleAction::rowsNow(kType, QStringLiteral("GetReasons"), {}, nullptr);
                 }).has_value());

    const qsizetype sent = bridge.requests().size();
    // Called directly on the main thread, where waiting would block the very thread that handles
    // the replies; it has to give up without sending.
    EXPECT_FALSE(ModuleAction::rowsNow(kType, QStringLiteral("GetStates"), {}, nullptr).has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(bridge.requests().size(), sent) << "never sent from the main thread";
}

TEST_F(ModuleActionTest, theCacheKeepsWhatAFetchGaveAndAsksAgainAfterAFailure) {
    CallCache cache;
    int fetches = 0;
    std::optional<QVariantList> answer = std::nullopt;
    // Captures by reference, so changing `answer` between the calls decides what the next real
    // fetch would return, and `fetches` shows whether there was one.
    const CallCache::Fetch fetch = [&] {
        ++fetches;
        return answer;
    };

    EXPECT_FALSE(cache.value(QStringLiteral("users"), fetch).has_value());
    answer = QVariantList{"None", "ann"};
    EXPECT_EQ(cache.value(QStringLiteral("users"), fetch), answer) << "a failure was not kept";
    answer = QVariantList{"None", "bob"};
    // The source already says "bob", but "ann" was stored by the second fetch and is returned
    // without a third, so the count stays at 2.
    EXPECT_EQ(cache.value(QStringLiteral("users"), fetch), (QVariantList{"None", "ann"}));
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(cache.value(QStringLiteral("areas"), fetch), answer) << "each name is its own";

    cache.clear();
    EXPECT_EQ(cache.value(QStringLiteral("users"), fetch), answer);
    // The four fetches are the failed one, the one that gave "ann", the one for "areas", and the
    // one for "users" after the clearing.
    EXPECT_EQ(fetches, 4);
}

} // namespace
