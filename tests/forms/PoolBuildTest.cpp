/*
 * Builds a form's element tree on a pool thread, then binds it to a record and turns its rows into
 * cells on the main thread. The finished tree comes back through the future's result, and no
 * widget may have been created along the way. At the end the bound values are fetched back out of
 * the tree into a map.
 */
#include "FormsTestSupport.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/binding/FmRootBuilder.h"
#include "platform/Dispatch.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

// What a form class does on the pool: the tree in code and from a description, no views.
FmRootElementPtr buildFormOffTheMainThread() {
    FmRootElementPtr root = connectionForm();
    FmRootBuilder builder;
    const QVariantMap extra{
        {"title", "Notes"},
        {"elements",
         QVariantList{QVariantMap{
             {"type", "TestEntryElement"}, {"title", "Note"}, {"key", "note"}, {"bind", "textValue:note"}}}}};
    builder.buildSectionWithObject(extra, *root);
    // Asks for the appearances on the pool thread too, so a widget created by that call would show
    // up in the test's comparison.
    for (const FmSectionPtr& section : root->sections())
        for (const FmElementPtr& row : section->elements())
            row->appearance();
    return root;
}

TEST(PoolBuildTest, formBuiltOnThePoolIsBoundAndShownOnTheMainThread) {
    // The description names its element type only as text, so the class has to be registered
    // before the pool builds from it.
    FmClassRegistry::registerClass<TestEntryElement>();
    const QWidgetList widgetsBefore = QApplication::allWidgets();

    QFutureWatcher<FmRootElementPtr> watcher;
    // The spy is attached before the future is set, so even a very quick build cannot finish
    // unnoticed.
    QSignalSpy finished(&watcher, &QFutureWatcher<FmRootElementPtr>::finished);
    bool builtOffMain = false;
    watcher.setFuture(QtConcurrent::run(Dispatch::backgroundPool(), [&builtOffMain] {
        builtOffMain = !Dispatch::isMainThread();
        return buildFormOffTheMainThread();
    }));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(builtOffMain);
    // Building made no view: every widget there is now was there before.
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_TRUE(widgetsBefore.contains(widget)) << widget->metaObject()->className();
    const FmRootElementPtr root = watcher.result();
    ASSERT_EQ(root->numberOfSections(), 3);

    ConnectionRecord record;
    record.name = QStringLiteral("Sales");
    record.port = 1521;
    record.note = QStringLiteral("primary");
    // The variant carries the record's address, so the record has to stay alive while the form
    // uses it.
    root->bindToObject(QVariant::fromValue(&record));

    RecordingTable table;
    QWidget form;
    auto* rows = new QVBoxLayout(&form);
    for (qint64 s = 0; s < root->visibleNumberOfSections(); ++s) {
        const FmSectionPtr section = root->getVisibleSectionForIndex(s);
        for (qint64 r = 0; r < section->visibleNumberOfElements(); ++r) {
            TableViewCell* cell = section->getVisibleElementForIndex(r)->getCellForTableView(&table, nullptr);
            cell->setMinimumHeight(44);
            rows->addWidget(cell);
        }
    }
    form.resize(320, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QStringList names, values;
    for (auto* cell : form.findChildren<FmTableViewCell*>()) {
        EXPECT_EQ(cell->thread(), QThread::currentThread());
        names << cell->accessibleName();
        values << cell->detailTextLabel()->text();
    }
    EXPECT_EQ(names, (QStringList{"Name", "Server", "Port", "Password", "SSL", "Note"}));
    EXPECT_EQ(values.first(), QStringLiteral("Sales"));
    EXPECT_EQ(values.last(), QStringLiteral("primary"));

    QVariant saved = QVariantMap();
    root->fetchValueUsingBindingsIntoObject(saved);
    // Server and Password have rows but no entry here, while ssl is expected although it is false.
    const QVariantMap expected{{"name", "Sales"}, {"port", 1521}, {"ssl", false}, {"note", "primary"}};
    EXPECT_EQ(saved.toMap(), expected);
}

} // namespace
