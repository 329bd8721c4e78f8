// The cloud container's synchronisation over its local folder: the list its delegate hears, deletes,
// fetches and document states, and names that would leave the container.
#include "platform/CloudDocumentSync.h"
#include "support/PrivateHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Keeps the latest report and a running count, so a test can wait on the count and then read what
// came with it. It records the thread instead of asserting on it, leaving the check to the test.
class ListListener : public QObject, public CloudDocumentSyncDelegate {
public:
    void fileListReceived(const QList<CloudDocumentMetadata>& metadata, const QStringList& names) override {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        lastMetadata = metadata;
        lastNames = names;
        // Raised last, once the other fields hold the new report, because waitForReports takes the
        // count as the sign that they can be read.
        ++reports;
    }
    QList<CloudDocumentMetadata> lastMetadata;
    QStringList lastNames;
    int reports = 0;
    bool onMainThread = false;
};

class CloudDocumentSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = QDir(CloudDocuments::documentsPath());
        // Checked before a test writes or deletes anything: a container outside the private home
        // fails the set-up, and the test body is then not run.
        ASSERT_TRUE(container.path().startsWith(home.path()));
        sync->setDelegate(&listener);
    }
    // The sync object is shared and outlives the fixture while the listener dies with it, so the
    // pointer is taken back here.
    void TearDown() override { sync->setDelegate(nullptr); }

    // Creates missing parent folders first, which names such as .conflicts/a.pdf need. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void write(const QString& relative, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(container.filePath(relative)).path()));
        QFile file(container.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Runs the event loop for up to five seconds. The number is the total since the fixture was
    // built, not since the last wait, so a test asks for 1, then 2.
    bool waitForReports(int n) {
        return QTest::qWaitFor([&] { return listener.reports >= n; }, 5000);
    }

    // Declared first so that it exists before sharedInstance() is called below, and is destroyed
    // after the other members.
    PrivateHome home;
    QDir container;
    ListListener listener;
    CloudDocumentSync* sync = CloudDocumentSync::sharedInstance();
};

// The delegate hears every document by name on the main thread, never the hidden conflicting versions;
// a delete removes the document with its conflicting version and the delegate hears the new list.
TEST_F(CloudDocumentSyncTest, theListLeavesOutConflictVersionsAndFollowsADelete) {
    write(QStringLiteral("b.csv"), "b");
    write(QStringLiteral("a.pdf"), "aa");
    write(QStringLiteral(".conflicts/a.pdf"), "other");
    sync->updateFileList();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_TRUE(listener.onMainThread);
    // The files were written in the opposite order, so this also holds the list to name order.
    EXPECT_EQ(listener.lastNames, (QStringList{"a.pdf", "b.csv"}));
    ASSERT_EQ(listener.lastMetadata.size(), 2);
    EXPECT_EQ(listener.lastMetadata.first().fileName, QStringLiteral("a.pdf"));
    // Two bytes are the document's own "aa"; the conflicting version, "other", would give five.
    EXPECT_EQ(listener.lastMetadata.first().size, 2);
    EXPECT_TRUE(sync->fileExistInCloud(QStringLiteral("a.pdf")));
    EXPECT_FALSE(sync->fileExistInCloud(QStringLiteral(".conflicts")));

    // Set last in the callback, after the error is stored, so the waiting code reads a finished
    // error even if the callback runs on another thread.
    std::atomic<bool> done{false};
    ErrorInfo error{QStringLiteral("unset"), 0, {}};
    sync->deleteDocument(QStringLiteral("a.pdf"), [&](const ErrorInfo& e) {
        error = e;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    EXPECT_TRUE(error.isNull());
    // No update is requested after the delete, so the second report has to come from the delete
    // itself.
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(listener.lastNames, QStringList{"b.csv"});
    EXPECT_FALSE(QFile::exists(CloudDocumentSync::conflictVersionPath(QStringLiteral("a.pdf"))));
}

// Fetch, state and delete answer per name; names that are no plain name inside the container fail
// without touching anything outside it.
TEST_F(CloudDocumentSyncTest, documentsAnswerByNameAndNamesCannotLeaveTheContainer) {
    write(QStringLiteral("plain.txt"), "plain");
    write(QStringLiteral("torn.txt"), "mine");
    write(QStringLiteral(".conflicts/torn.txt"), "theirs");
    const QString outside = QDir(home.path()).filePath(QStringLiteral("outside.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // The file really exists, so a failure for this name cannot be put down to a missing target.
    const QString escape = container.relativeFilePath(outside);

    const struct {
        QString name;
        bool fetched;
        int state; // -1: the state cannot be read
    } cases[] = {
        {QStringLiteral("plain.txt"), true, CloudDocumentSync::Normal},
        {QStringLiteral("torn.txt"), true, CloudDocumentSync::InConflict},
        {QStringLiteral("missing.txt"), false, -1},
        {escape, false, -1},
        {QStringLiteral(".."), false, -1},
        {QString(), false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        std::atomic<bool> fetched{false};
        QByteArray data;
        ErrorInfo fetchError;
        sync->retrieveDocument(c.name,
                               [&](const CloudDocuments::Document&, const QByteArray& d, const ErrorInfo& e) {
                                   data = d;
                                   fetchError = e;
                                   fetched = true;
                               });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.load(); }, 5000));
        EXPECT_EQ(fetchError.isNull(), c.fetched);
        if (c.fetched) {
            QFile file(container.filePath(c.name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // For torn.txt this expects "mine" from the container, not "theirs" from the
            // conflicting version.
            EXPECT_EQ(data, file.readAll());
        }

        std::atomic<bool> stated{false};
        int state = -2;
        ErrorInfo stateError;
        sync->documentState(c.name, [&](int s, const ErrorInfo& e) {
            state = s;
            stateError = e;
            stated = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return stated.load(); }, 5000));
        // An error counts as -1 whatever state came with it, so a readable document must bring
        // both a null error and its expected state.
        EXPECT_EQ(stateError.isNull() ? state : -1, c.state);

        // Only names that must fail are deleted, which leaves both real documents for the listing
        // at the end.
        if (!c.fetched) {
            std::atomic<bool> deleted{false};
            ErrorInfo deleteError;
            sync->deleteDocument(c.name, [&](const ErrorInfo& e) {
                deleteError = e;
                deleted = true;
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.load(); }, 5000));
            EXPECT_FALSE(deleteError.isNull());
        }
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(container.entryList(QDir::Files, QDir::Name), (QStringList{"plain.txt", "torn.txt"}));
}

// A delegate that is gone hears nothing and breaks nothing.
TEST_F(CloudDocumentSyncTest, aDelegateThatIsGoneIsForgotten) {
    auto* passing = new ListListener;
    sync->setDelegate(passing);
    // Deleted while still set as the delegate, without a setDelegate(nullptr) first.
    delete passing;
    EXPECT_EQ(sync->delegate(), nullptr);
    sync->updateFileList();
    sync->setDelegate(&listener);
    sync->updateFileList();
    ASSERT_TRUE(waitForReports(1));
}

} // namespace
