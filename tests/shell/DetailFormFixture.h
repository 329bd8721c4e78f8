/*
 * Supplies a small form and its registration, so that tests of detail forms can see which steps
 * ran on the main thread. FixtureFormClass registers two factories that produce a text root, and a
 * function that turns such a root into a new FixtureForm. The steps leave flags behind, which a
 * test reads afterwards.
 */
#pragma once

#include "platform/Dispatch.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/presentation/DetailFormProtocol.h"
#include "shell/presentation/DetailFormRegistry.h"

#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

// A form of the test's own: it notes on which thread each step ran and what it was given.
class FixtureForm : public BaseViewController, public DetailFormProtocol {
    Q_OBJECT
public:
    explicit FixtureForm(const QString& root) : root_(root) {
        madeOnMain = Dispatch::isMainThread();
        setTitle(root);
    }

    void loadData(const QVariant& row) override {
        loadedRow = row;
        loadedOnMain = Dispatch::isMainThread();
    }
    QSizeF popupContentSize() const override { return QSizeF(500, 350); }

    QString root() const { return root_; }

    bool madeOnMain = true;
    // Starts false, so only a loadData call on the main thread can turn it true.
    bool loadedOnMain = false;
    bool viewMadeOnMain = false;
    QVariant loadedRow;

protected:
    void loadView() override {
        viewMadeOnMain = Dispatch::isMainThread();
        BaseViewController::loadView();
        auto* layout = new QVBoxLayout(view());
        layout->addWidget(new QLabel(root_, view()));
    }

private:
    QString root_;
};

// Registers "FixtureForm": its root is the text "form" or "form: <title>", built on the pool.
struct FixtureFormClass {
    FixtureFormClass() {
        DetailFormRegistry::FormClass formClass;
        formClass.createForm = [this] {
            createdOnMain = Dispatch::isMainThread();
            return QVariant(QStringLiteral("form"));
        };
        formClass.createFormWithTitle = [this](const QString& title) {
            createdOnMain = Dispatch::isMainThread();
            return QVariant(QStringLiteral("form: %1").arg(title));
        };
        DetailFormRegistry::registerFormClass(QStringLiteral("FixtureForm"), formClass);
        DetailFormRegistry::setControllerForRoot(
            [](const QVariant& root) -> BaseViewController* { return new FixtureForm(root.toString()); });
    }
    // The registered factories hold this object's address, so the registry is reset before the
    // object is gone.
    ~FixtureFormClass() { DetailFormRegistry::resetForTesting(); }

    // Atomic because a factory may write it on a pool thread while the test reads it on another.
    // It starts true, so false means that a factory ran off the main thread.
    std::atomic<bool> createdOnMain{true};
};
