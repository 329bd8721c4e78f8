// The process can end without its application's end: the toolkit calls exit() from the event loop when its
// display goes (a lost remote display, a logout). The store file is closed while the SQL layer still
// stands, the process ends without a signal, and the file holds every save whole, including one that was
// being written when exit() came, which is taken back whole.
#include "core/store/Bridge.h"
#include "core/store/StoreErrors.h"
#include "core/store/StoreStack.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr const char* kExitScenarioVariable = "PELLORIN_STORE_EXIT_CHILD";
constexpr const char* kExitFolderVariable = "PELLORIN_STORE_EXIT_FOLDER";
constexpr int kExitCode = 3;

// The SQLite connection behind the store, the only one the child has.
sqlite3* storeConnection() {
    const QStringList names = QSqlDatabase::connectionNames();
    if (names.size() != 1)
        return nullptr;
    const QVariant handle = QSqlDatabase::database(names.first(), false).driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

// In the child: one bridge saved, then the scenario's way out.
void runStoreExitScenario(const QString& scenario) {
    StoreErrors::setReporter([](const QString& title, const QString& message) {
        std::fprintf(stderr, "store alert: %s: %s\n", qPrintable(title), qPrintable(message));
    });
    StoreStack::shared().resetForTesting(qEnvironmentVariable(kExitFolderVariable));
    BridgePtr kept = Bridge::Add();
    kept->setServer(QStringLiteral("kept"));
    ASSERT_TRUE(kept->Save());

    if (scenario == QLatin1String("exit-mid-write")) {
        // exit() while the second save's transaction is being committed.
        sqlite3* connection = storeConnection();
        ASSERT_NE(connection, nullptr);
        sqlite3_commit_hook(
            connection, [](void*) -> int { std::exit(kExitCode); }, nullptr);
        BridgePtr unfinished = Bridge::Add();
        unfinished->setServer(QStringLiteral("unfinished"));
        unfinished->Save();
        ADD_FAILURE() << "the save came back";
        return;
    }
    // An edit never saved is dropped on the way out.
    kept->setServer(QStringLiteral("unsaved"));
    QTimer::singleShot(0, [scenario] {
        if (scenario == QLatin1String("exit-from-loop"))
            std::exit(kExitCode);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
}

// Registered only in the child, so ordinary runs never list it.
const bool storeExitChildRegistered = [] {
    const QString scenario = qEnvironmentVariable(kExitScenarioVariable);
    if (scenario.isEmpty())
        return false;
    ::testing::RegisterTest("StoreExitChild", "run", nullptr, nullptr, __FILE__, __LINE__,
                            [scenario]() -> ::testing::Test* {
                                struct Child : ::testing::Test {
                                    QString scenario;
                                    void TestBody() override { runStoreExitScenario(scenario); }
                                };
                                auto* test = new Child;
                                test->scenario = scenario;
                                return test;
                            });
    return true;
}();

// What the file holds, read afresh as the next start would read it: SQLite's check, and the bridges' servers.
struct StoreContents {
    QString check;
    QStringList servers;
};

StoreContents readStore(const QString& path) {
    StoreContents contents;
    const QString name = QStringLiteral("store-exit-check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                contents.check = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT server FROM \"Bridge\" ORDER BY _key")))
                while (query.next())
                    contents.servers << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return contents;
}

TEST(StoreExitTest, theStoreIsClosedWholeHoweverTheProcessEnds) {
    struct Case {
        const char* scenario;
        int exitCode;
    };
    const Case cases[] = {
        {"quit", 0},                   // the application's own end
        {"exit-from-loop", kExitCode}, // the toolkit's exit() from the event loop, an edit unsaved
        {"exit-mid-write", kExitCode}, // exit() while a save is being written: it is taken back whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kExitScenarioVariable), QString::fromLatin1(c.scenario));
        environment.insert(QString::fromLatin1(kExitFolderVariable), folder.path());
        // The child ends abruptly on purpose; what it holds then is no leak.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                               QStringLiteral("detect_leaks=0"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StoreExitChild.run")});
        ASSERT_TRUE(child.waitForFinished(60000)) << "the child did not end";
        const QByteArray said = child.readAllStandardOutput() + child.readAllStandardError();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "signal " << child.exitCode() << "\n"
                                                            << said.constData();
        EXPECT_EQ(child.exitCode(), c.exitCode) << said.constData();

        const StoreContents contents =
            readStore(folder.path() + QLatin1Char('/') + StoreStack::storeFileName());
        EXPECT_EQ(contents.check, QStringLiteral("ok"));
        EXPECT_EQ(contents.servers, QStringList{QStringLiteral("kept")});
    }
}

} // namespace
