/*
 * Checks separate platform helpers: the list of open windows, notifications by name, borders drawn
 * over a view, a navigation container, whole-file writes and cloud documents. There is no shared
 * fixture, but the window and notification tests work on state that belongs to the whole process,
 * so they depend on what ran before and must leave nothing behind. Cloud saves answer through a
 * callback, which the test waits for while events are processed.
 */
#include "platform/AtomicFile.h"
#include "platform/CloudDocuments.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/ViewBorder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(OverlaySupportTest, theFirstWindowIsTheOldestOneStillOpen) {
    // Holds only if no earlier test in the process left a window open.
    EXPECT_EQ(MainWindow::firstWindow(), nullptr);
    auto first = std::make_unique<MainWindow>();
    MainWindow second;
    EXPECT_EQ(MainWindow::firstWindow(), first.get());
    EXPECT_EQ(first->rootView(), first->centralWidget());
    // With the oldest window gone, the next oldest takes its place.
    first.reset();
    EXPECT_EQ(MainWindow::firstWindow(), &second);
}

TEST(OverlaySupportTest, notificationsReachTheirObserversByNameUntilRemoved) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QObject sender;
    auto observer = std::make_unique<QObject>();
    QList<QObject*> seen;
    // The callback refers to the local list while the center outlives the test, so the
    // registration must be gone before the test returns.
    center.addObserver(observer.get(), QStringLiteral("Shown"),
                       [&](QObject* object) { seen.append(object); });
    center.postNotificationName(QStringLiteral("Shown"), &sender);
    center.postNotificationName(QStringLiteral("Other"), &sender);
    // Only the matching name is delivered, and the callback receives the posted object itself.
    EXPECT_EQ(seen, QList<QObject*>{&sender});
    center.removeObserver(observer.get());
    center.postNotificationName(QStringLiteral("Shown"), &sender);
    EXPECT_EQ(seen.size(), 1);
    // A destroyed observer is dropped with its registrations.
    center.addObserver(observer.get(), QStringLiteral("Shown"),
                       [&](QObject* object) { seen.append(object); });
    // No removeObserver this time: destroying the observer must be enough, so the count stays at
    // 1.
    observer.reset();
    center.postNotificationName(QStringLiteral("Shown"), &sender);
    EXPECT_EQ(seen.size(), 1);
}

// Borders lie over the view's subviews, on the chosen edges only, and let presses through.
TEST(OverlaySupportTest, bordersCoverTheChosenEdgesAboveLaterSubviews) {
    QWidget view;
    view.resize(100, 80);
    view.show();
    ViewBorder* border = ViewBorder::addBorders(&view, Qt::LeftEdge | Qt::TopEdge, 5, Qt::red);
    // Asking again for the same borders returns the existing overlay instead of stacking a second
    // one.
    EXPECT_EQ(ViewBorder::addBorders(&view, Qt::LeftEdge | Qt::TopEdge, 5, Qt::red), border);
    // Qt puts a later child above its earlier siblings, so this white label would hide the borders
    // if they did not stay on top.
    auto* content = new QLabel(&view);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    content->setGeometry(view.rect());
    content->show();
    // Only the view is resized here; the border has to follow by itself, while the label is
    // resized by hand below.
    view.resize(120, 90);
    EXPECT_EQ(border->geometry(), QRect(0, 0, 120, 90));
    EXPECT_TRUE(border->testAttribute(Qt::WA_TransparentForMouseEvents));
    content->resize(120, 90);
    const QImage picture = view.grab().toImage();
    // In the 120 by 90 picture the 5 pixel borders take x 0 to 4 and y 0 to 4, so (2, 45) and (60,
    // 2) are red. The points (118, 45) and (60, 88) lie as close to the right and bottom edges,
    // which were not chosen, and show the label.
    EXPECT_EQ(picture.pixelColor(2, 45), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(60, 2), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(118, 45), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(60, 88), QColor(Qt::white));
}

TEST(OverlaySupportTest, aNavigationContainerShowsItsRootUnderItsOwnBar) {
    auto* root = new ViewController;
    root->setTitle(QStringLiteral("Files"));
    const QPointer<ViewController> watch(root);
    {
        NavigationViewController container(root);
        EXPECT_EQ(container.title(), QStringLiteral("Files"));
        // The navigation controller does not exist yet, though the container already answers for
        // its title and root.
        EXPECT_EQ(container.navigation(), nullptr);
        EXPECT_EQ(container.rootViewController(), root);
        container.view()->resize(300, 400);
        container.view()->show();
        ASSERT_NE(container.navigation(), nullptr);
        EXPECT_EQ(container.navigation()->rootViewController(), root);
        EXPECT_EQ(container.navigation()->navigationBar()->title(), QStringLiteral("Files"));
        EXPECT_EQ(root->navigationController(), container.navigation());
    }
    // The container owns its root: leaving the block destroyed both, so the test must not delete
    // the root.
    EXPECT_TRUE(watch.isNull());
    // Never shown, the root still goes with its container.
    auto* unshown = new ViewController;
    const QPointer<ViewController> unshownWatch(unshown);
    // No navigation controller was ever made here to take over the root, so the container itself
    // has to delete it.
    delete new NavigationViewController(unshown);
    EXPECT_TRUE(unshownWatch.isNull());
}

TEST(OverlaySupportTest, writesFilesWholeOrNotAtAll) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.txt"));
    EXPECT_TRUE(AtomicFile::write(path, "first").isNull());
    // The folder "none" does not exist and is not created, so the write fails with a described
    // error. A null ErrorInfo means success.
    const ErrorInfo failed = AtomicFile::write(folder.filePath(QStringLiteral("none/a.txt")), "x");
    EXPECT_FALSE(failed.isNull());
    EXPECT_FALSE(failed.description.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first"));
}

TEST(OverlaySupportTest, cloudDocumentsStayInTheirContainer) {
    struct Case {
        QString name;
        bool saved;
    };
    // Only a plain file name is accepted. Names with a separator, the parent folder and an empty
    // name are refused, and the backslash counts as a separator even on platforms that allow it in
    // names.
    for (const Case& c : {Case{QStringLiteral("report.xls"), true}, Case{QStringLiteral("../out.xls"), false},
                          Case{QStringLiteral("a/b.xls"), false}, Case{QStringLiteral("a\\b.xls"), false},
                          Case{QStringLiteral(".."), false}, Case{QString(), false}}) {
        SCOPED_TRACE(c.name.toStdString());
        // Atomic because the callback may run on another thread. It sets this last, so the
        // document and error are complete once the waiting thread sees true.
        std::atomic<bool> done{false};
        CloudDocuments::Document document;
        ErrorInfo error;
        CloudDocuments::saveAndCloseDocument(
            c.name, "cells", [&](const CloudDocuments::Document& d, const QByteArray&, const ErrorInfo& e) {
                document = d;
                error = e;
                done = true;
            });
        // Processes events while waiting, so a callback delivered through the event loop can
        // arrive; gives up after 5 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
        // Refused names are reported through the same callback, with an error and an empty path.
        EXPECT_EQ(error.isNull(), c.saved);
        if (c.saved) {
            EXPECT_EQ(document.path, QDir(CloudDocuments::documentsPath()).filePath(c.name));
            QFile file(document.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("cells"));
        } else {
            EXPECT_TRUE(document.path.isEmpty());
        }
    }
}

} // namespace
