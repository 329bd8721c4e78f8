/*
 * Throws from an object's event handler and checks that the installed exception handler decides
 * the outcome: when it returns true, sendEvent returns false, and when it returns false, the
 * exception reaches the sender.
 */
#include "platform/GuardedApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ThrowingObject : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

TEST(GuardedApplicationTest, exceptionFromAnEventHandlerReachesTheInstalledHandler) {
    // Without this kind of application object nothing would catch the exception, so the test stops
    // here.
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    QString seen;
    GuardedApplication::setExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& caught) {
            seen = caught.what();
        }
        return true;
    });
    ThrowingObject target;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    EXPECT_EQ(seen, "handler failed");

    // A handler that cannot go on lets the exception propagate.
    GuardedApplication::setExceptionHandler([](std::exception_ptr) { return false; });
    EXPECT_THROW(QCoreApplication::sendEvent(&target, &event), std::runtime_error);
    // The handler is static and would outlive this test.
    GuardedApplication::setExceptionHandler(nullptr);
}

} // namespace
