/*
 * Tests the base data controller together with the by-name calls it relies on. Invocation finds
 * methods through Qt's meta-object, toolbar actions store a number and then call an optional
 * "...Touched" hook, and the row functions switch between all rows and search matches. The last
 * part looks up a column's value in the current screen or in the chain of parent links that led to
 * it. GridDouble stands in for the screen controller and holds the selection and the recorded
 * pops. The moc include at the end is needed because QObject classes are declared in this source
 * file.
 */
#include "framework/data/BaseDataController.h"
#include "GridDouble.h"
#include "GridDoubleRows.h"
#include "framework/registry/Invocation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// ---- invocation by name ----

class Target : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE puts these methods into the meta-object; without it a lookup by name would not
    // find them.
    Q_INVOKABLE QString greet(const QString& name) { return QStringLiteral("hello ") + name; }
    Q_INVOKABLE int twice(int value) { return 2 * value; }
    Q_INVOKABLE QVariantList list() { return {1, QStringLiteral("two")}; }
    Q_INVOKABLE QVariant passThrough(const QVariant& value) { return value; }
    // Returns nothing and leaves its traces in the fields below, so a test can see whether a call
    // happened and with which converted arguments.
    Q_INVOKABLE void take(QObject* sender, qint64 number) {
        takenSender = sender;
        takenNumber = number;
        ++takeCalls;
    }

    QObject* takenSender = nullptr;
    qint64 takenNumber = 0;
    int takeCalls = 0;
};

// Arguments are converted to the parameter types: the text "21" reaches twice as the integer 21
// and comes back as 42. A parameter or result that is itself a QVariant passes through with its
// value intact.
TEST(InvocationTest, callsByNameConvertingArgumentsAndReturningResults) {
    Target target;
    EXPECT_EQ(Invocation::invoke(&target, "greet", {QStringLiteral("you")}), QVariant("hello you"));
    EXPECT_EQ(Invocation::invoke(&target, "twice", {QStringLiteral("21")}), QVariant(42));
    EXPECT_EQ(Invocation::invoke(&target, "list").toList(), (QVariantList{1, "two"}));
    EXPECT_EQ(Invocation::invoke(&target, "passThrough", {QVariant(7)}), QVariant(7));

    // A selector written with keywords finds the method by its first keyword and argument count.
    QObject sender;
    // Two keywords go with two arguments, so this reaches take(sender, 5). The result is invalid
    // because take returns void, which is why the call counter has to prove that it ran.
    EXPECT_FALSE(Invocation::invoke(&target, "take:with:", {QVariant::fromValue(&sender), 5}).isValid());
    EXPECT_EQ(target.takeCalls, 1);
    EXPECT_EQ(target.takenSender, &sender);
    EXPECT_EQ(target.takenNumber, 5);

    // A missing button arrives as a null object.
    Invocation::invoke(&target, "take", {QVariant(), 6});
    EXPECT_EQ(target.takeCalls, 2);
    EXPECT_EQ(target.takenSender, nullptr);
}

// Every failure here gives an invalid QVariant and no crash: an unknown name, a wrong count, a
// null target, an empty name, an argument of the wrong kind.
TEST(InvocationTest, missingOperationsAndBadArgumentsAreSkippedNotFatal) {
    Target target;
    EXPECT_FALSE(Invocation::invoke(&target, "absent").isValid());
    EXPECT_FALSE(Invocation::invoke(&target, "greet").isValid()); // wrong argument count
    EXPECT_FALSE(Invocation::invoke(nullptr, "greet", {"x"}).isValid());
    EXPECT_FALSE(Invocation::invoke(&target, "").isValid());
    // Text cannot become a QObject pointer, so the method must not be entered at all. This differs
    // from an empty QVariant, which is passed on as a null object.
    EXPECT_FALSE(Invocation::invoke(&target, "take", {QStringLiteral("not an object"), 1}).isValid());
    EXPECT_EQ(target.takeCalls, 0);
}

// Signatures are compared in Qt's normalized form: the space in "QObject *" does not matter, and a
// const QString& parameter is written as QString. The parameter list must match in full, so take
// with one parameter is not found.
TEST(InvocationTest, implementsTestsNormalizedSignatures) {
    Target target;
    EXPECT_TRUE(Invocation::implements(&target, "take(QObject *, qint64)"));
    EXPECT_TRUE(Invocation::implements(&target, "greet(QString)"));
    EXPECT_FALSE(Invocation::implements(&target, "take(QObject*)"));
    EXPECT_FALSE(Invocation::implements(&target, "absent()"));
    EXPECT_FALSE(Invocation::implements(nullptr, "greet(QString)"));
}

// ---- toolbar actions ----

struct Action {
    const char* name;
    quint64 number;
};

// The expected number for each toolbar action. A number need not point to one action: "mail" and
// "share" both store 40, so code that reads the stored number cannot tell these two apart.
const std::vector<Action>& allActions() {
    static const std::vector<Action> actions = {
        {"add", 1},     {"edit", 2},       {"remove", 3},      {"search", 7},      {"script", 8},
        {"mail", 40},   {"dependent", 10}, {"reference", 11},  {"home", 12},       {"size", 13},
        {"start", 14},  {"stop", 15},      {"note", 16},       {"history", 17},    {"unlock", 18},
        {"undo", 19},   {"checkout", 21},  {"pause", 22},      {"restart", 23},    {"suspend", 24},
        {"help", 25},   {"calendar", 26},  {"detail", 27},     {"settings", 28},   {"addeditdelete", 30},
        {"save", 31},   {"open", 32},      {"video", 33},      {"quickstart", 34}, {"expandcollapse", 35},
        {"sort", 36},   {"columns", 37},   {"order", 38},      {"chart", 39},      {"share", 40},
        {"filter", 41}, {"apply", 42},     {"sendicloud", 43}, {"database", 44},
    };
    return actions;
}

// Implements a few hooks and records each call with the button number stored at that moment.
class HookedController : public BaseDataController {
    Q_OBJECT
public:
    // storedNumber is copied while the hook runs, which proves that the action stores its number
    // before it calls the hook and not after.
    struct Call {
        QString hook;
        QObject* button;
        quint64 storedNumber;
    };
    Q_INVOKABLE void addTouched(QObject* button) { calls.append({"addTouched", button, lastClickedButton}); }
    Q_INVOKABLE void shareTouched(QObject* button) {
        calls.append({"shareTouched", button, lastClickedButton});
    }
    Q_INVOKABLE void stopTouched(QObject* button) {
        calls.append({"stopTouched", button, lastClickedButton});
    }
    Q_INVOKABLE void homeTouched(QObject* button) {
        calls.append({"homeTouched", button, lastClickedButton});
    }

    QList<Call> calls;
};

// Calls the action by name, as the table holds only names. Controller and test share a thread, so
// the call is direct and its effects can be checked on the next line. The assertion leaves only
// this helper, not the test that called it.
void press(BaseDataController& controller, const char* action, QObject* button) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&controller, action, Q_ARG(QObject*, button))) << action;
}

// Runs each action on a controller with four hooks and on one with none. Both must store the
// number; only an implemented hook may be called, and calling an action without one must do no
// harm.
TEST(ToolbarActionTest, everyActionStoresItsNumberAndSendsOnlyImplementedHooks) {
    const QStringList implemented = {"addTouched", "shareTouched", "stopTouched", "homeTouched"};
    for (const Action& action : allActions()) {
        SCOPED_TRACE(action.name);
        HookedController hooked;
        BaseDataController plain;
        GridDouble grid;
        plain.setViewController(&grid);
        QObject button;

        press(hooked, action.name, &button);
        EXPECT_EQ(hooked.lastClickedButton, action.number);
        // The hook's name is the action's name plus "Touched", so "add" leads to addTouched, while
        // "edit" leads to editTouched, which HookedController lacks.
        const QString hook = QString::fromLatin1(action.name) + "Touched";
        if (implemented.contains(hook)) {
            ASSERT_EQ(hooked.calls.size(), 1);
            EXPECT_EQ(hooked.calls.first().hook, hook);
            EXPECT_EQ(hooked.calls.first().button, &button);
            EXPECT_EQ(hooked.calls.first().storedNumber, action.number);
        } else {
            EXPECT_TRUE(hooked.calls.isEmpty());
        }

        press(plain, action.name, &button);
        EXPECT_EQ(plain.lastClickedButton, action.number);
    }
}

// A homeTouched hook replaces the default step instead of adding to it: without the hook the grid
// records one pop, with it none.
TEST(ToolbarActionTest, homePopsToTheFirstScreenOnlyWithoutAHook) {
    GridDouble grid;
    QObject button;

    BaseDataController plain;
    plain.setViewController(&grid);
    press(plain, "home", &button);
    EXPECT_EQ(grid.pops, QStringList{QString()});

    // The same grid serves both controllers, so the first one's pop has to be cleared before
    // checking that the second adds none.
    grid.pops.clear();
    HookedController hooked;
    hooked.setViewController(&grid);
    press(hooked, "home", &button);
    EXPECT_TRUE(grid.pops.isEmpty());
    ASSERT_EQ(hooked.calls.size(), 1);
    EXPECT_EQ(hooked.calls.first().hook, "homeTouched");

    // Without a screen controller there is nothing to pop.
    BaseDataController orphan;
    press(orphan, "home", &button);
    EXPECT_EQ(orphan.lastClickedButton, 12u);
}

// ---- rows and replies ----

TEST(BaseDataControllerRowsTest, activeSearchUsesMatchingRowsOnly) {
    BaseDataController controller;
    controller.rows = {"a", "b", "c"};
    controller.searchRows = {"b"};
    EXPECT_EQ(controller.count(), 3);

    // From here on the flag alone decides which list counts; rows still holds three entries.
    controller.isSearchActive = true;
    EXPECT_EQ(controller.count(), 1);
    EXPECT_EQ(controller.getRowData(0), QVariant("b"));
    // Index 1 exists in rows but not among the matches, so the answer is invalid and does not fall
    // back to the full list.
    EXPECT_FALSE(controller.getRowData(1).isValid());
    EXPECT_EQ(controller.activeRows(), QVariantList{"b"});
    EXPECT_TRUE(controller.doesRowExist());

    // A search without matches means no rows, even though rows is still filled.
    controller.searchRows.clear();
    EXPECT_FALSE(controller.doesRowExist());
    EXPECT_EQ(controller.count(), 0);
}

TEST(BaseDataControllerRowsTest, tapOnItemKeepsTheTappedRow) {
    BaseDataController controller;
    controller.rows = {"a", "b"};
    controller.tapOnItem(1);
    EXPECT_EQ(controller.detailRowInAction, QVariant("b"));
    // With two rows, index 5 is out of range. The earlier "b" must not survive, or a later step
    // would act on a row that was not tapped.
    controller.tapOnItem(5);
    EXPECT_FALSE(controller.detailRowInAction.isValid());
}

// Both accessors look at the same response field and give null when it is empty or holds the other
// kind, so a caller can use the result itself as the test.
TEST(BaseDataControllerRowsTest, replyViewsAnswerOnlyForTheirKind) {
    BaseDataController controller;
    EXPECT_FALSE(controller.matrixResponse());
    EXPECT_FALSE(controller.singleResponse());

    auto matrix = std::make_shared<MatrixResponse>();
    controller.response = matrix;
    EXPECT_EQ(controller.matrixResponse(), matrix);
    EXPECT_FALSE(controller.singleResponse());

    auto single = std::make_shared<SingleResponse>();
    controller.response = single;
    EXPECT_FALSE(controller.matrixResponse());
    EXPECT_EQ(controller.singleResponse(), single);
}

// ---- values of ancestor screens ----

// Three screens: databases (A) -> schemas (B) -> tables (C, the controller under test).
class ColumnValueTest : public ::testing::Test {
protected:
    // Builds the chain from the outermost screen inwards. Each link holds a screen, the row chosen
    // there and that screen's controller: link A keeps the second database, "hr", and link B keeps
    // the first schema, "dbo" owned by "sa". The current screen has no link of its own; its row
    // comes from the grid's selection, where -1 means none.
    void SetUp() override {
        grid.selected = -1;
        screenA = screenWithId("SCREEN_DATABASES");
        screenB = screenWithId("SCREEN_SCHEMAS");
        screenC = screenWithId("SCREEN_TABLES");

        controllerA.table = makeTable("db", {"DB_NAME"}, {{"sales"}, {"hr"}});
        controllerA.rows = rowsOf(controllerA.table);
        controllerB.table = makeTable("schema", {"SCHEMA_NAME", "OWNER"}, {{"dbo", "sa"}, {"audit", "ops"}});
        controllerB.rows = rowsOf(controllerB.table);
        controllerC.table = makeTable("tables", {"TABLE_NAME"}, {{"orders"}, {"lines"}});
        controllerC.rows = rowsOf(controllerC.table);

        linkA = std::make_shared<Parent>();
        linkA->screen = screenA;
        linkA->data = controllerA.rows.at(1);
        linkA->dataController = &controllerA;

        linkB = std::make_shared<Parent>();
        linkB->screen = screenB;
        linkB->data = controllerB.rows.at(0);
        linkB->dataController = &controllerB;
        linkB->parent = linkA;

        grid.screenDefinition = screenC;
        grid.link = linkB;
        grid.attach(&controllerC);
    }

    static ScreenDataPtr screenWithId(const QString& id) {
        auto screen = std::make_shared<ScreenData>();
        screen->id = id;
        return screen;
    }

    // Members are destroyed in reverse order, so the grid and the links go before the controllers
    // and screens they refer to.
    ScreenDataPtr screenA, screenB, screenC;
    BaseDataController controllerA, controllerB, controllerC;
    ParentPtr linkA, linkB;
    GridDouble grid;
};

TEST_F(ColumnValueTest, findsTheSelectedRowOfTheNamedScreen) {
    struct Case {
        const char* name;
        // Changes the prepared chain for one case; an empty lambda uses it as it stands.
        std::function<void()> arrange;
        QString screenId;
        QString column;
        QVariant expected; // invalid: nothing
    };
    // The current screen is tried first and, if its id matches, the search ends there. In the
    // third case the databases screen is given the id "SCREEN_TABLES" too, yet with nothing
    // selected in the grid the result is nothing, not the "hr" further up. The later cases each
    // break one thing the lookup needs: a known screen, a known column, a result row, a
    // controller, a table.
    const std::vector<Case> cases = {
        {"own screen, selected row", [&] { grid.selected = 1; }, "SCREEN_TABLES", "TABLE_NAME", "lines"},
        {"own screen, nothing selected", [] {}, "SCREEN_TABLES", "TABLE_NAME", {}},
        {"own screen, nothing selected, an ancestor has the same id",
         [&] { screenA->id = "SCREEN_TABLES"; },
         "SCREEN_TABLES",
         "DB_NAME",
         {}},
        {"one screen up", [] {}, "SCREEN_SCHEMAS", "OWNER", "sa"},
        {"two screens up: the row selected when it opened the next", [] {}, "SCREEN_DATABASES", "DB_NAME",
         "hr"},
        {"unknown screen", [] {}, "SCREEN_NOWHERE", "DB_NAME", {}},
        {"column not in the table", [] {}, "SCREEN_SCHEMAS", "DB_NAME", {}},
        {"row that is not a result row",
         [&] { linkB->data = QVariant::fromValue(std::make_shared<GMGridData>("x", "y")); },
         "SCREEN_SCHEMAS",
         "OWNER",
         {}},
        {"no data controller on the link",
         [&] { linkB->dataController = nullptr; },
         "SCREEN_SCHEMAS",
         "OWNER",
         {}},
        {"data controller without a table",
         [&] { controllerB.table = nullptr; },
         "SCREEN_SCHEMAS",
         "OWNER",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again for every case because arrange alters ids, links and tables that the next
        // case expects in their first state.
        SetUp();
        c.arrange();
        const QVariant value = controllerC.getColumnValueInScreen(c.screenId, c.column, grid.link);
        EXPECT_EQ(value.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            // Compared as text, after validity has been checked separately, so that an invalid
            // value cannot pass as an empty one.
            EXPECT_EQ(value.toString(), c.expected.toString());
        }
    }
}

TEST_F(ColumnValueTest, withoutAGridScreenOnlyTheLinksAreSearched) {
    // Without the grid the controller cannot tell its own screen or selection. The schemas screen
    // is still found through link B, giving "dbo", while its own "SCREEN_TABLES" appears in no
    // link and yields nothing.
    controllerC.setViewController(nullptr);
    EXPECT_EQ(controllerC.getColumnValueInScreen("SCREEN_SCHEMAS", "SCHEMA_NAME", linkB).toString(), "dbo");
    EXPECT_FALSE(controllerC.getColumnValueInScreen("SCREEN_TABLES", "TABLE_NAME", linkB).isValid());
}

} // namespace

#include "BaseDataControllerTest.moc"
