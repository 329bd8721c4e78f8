#pragma once

#include "core/store/StoreErrors.h"
#include "core/store/StoreStack.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Points the shared store at a fresh folder and records the alerts and log lines it produces.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        StoreErrors::setReporter([this](const QString& title, const QString& message) {
            alerts << title + QStringLiteral(": ") + message;
        });
        StoreErrors::setLogger([this](const QString& message) { logged << message; });
        StoreStack::shared().resetForTesting(dir.path());
    }

    void TearDown() override {
        StoreStack::shared().resetForTesting();
        StoreErrors::setReporter({});
        StoreErrors::setLogger({});
    }

    QString storePath() const { return dir.path() + QStringLiteral("/") + StoreStack::storeFileName(); }
    ObjectStoreContext* context() { return StoreStack::shared().managedObjectContext(); }

    // Drops the stack so the next access reads the file afresh, as a new process would.
    void reopen() { StoreStack::shared().resetForTesting(dir.path()); }

    QTemporaryDir dir;
    QStringList alerts;
    QStringList logged;
};
