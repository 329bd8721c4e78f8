#include "FormWindowFixture.h"
#include "core/store/ManagedObjectContextHelper.h"

#include <QSignalSpy>

namespace {

struct Idiom {
    const char* name;
    QSize size;
    Device::Idiom idiom;
};
const Idiom kIdioms[] = {{"phone", FormWindowFixture::kPhone, Device::Idiom::Phone},
                         {"pad", FormWindowFixture::kPad, Device::Idiom::Pad}};

using FormLifecycleTest = FormWindowFixture;

// The shell opens the form built on the pool; the record is bound on the main thread; typed values and
// the record's are fetched by their binds into a new dictionary without the unset ones; the form saves
// and closes: popped on a phone, the screen's popover closed on a tablet, the screen marked for refresh.
TEST_F(FormLifecycleTest, opensBindsSavesAndClosesInBothIdioms) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
        ConnectionForm::builtOnMain = true;
        ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()));
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(ConnectionForm::builtOnMain);
        EXPECT_EQ(form->thread(), QThread::currentThread());
        EXPECT_EQ(form->title(), QStringLiteral("Connection"));
        EXPECT_EQ(form->view(), form->fenmarchTableView());
        EXPECT_EQ(form->callingViewController, host);
        EXPECT_EQ(data->lastDetailViewController, form);
        EXPECT_EQ(form->currentRow().value<QObject*>(), record.get());
        EXPECT_EQ(fieldOf(form, "name")->text(), QStringLiteral("Sales"));
        EXPECT_EQ(fieldOf(form, "server")->text(), QStringLiteral("db1"));
        if (idiom.idiom == Device::Idiom::Pad) {
            EXPECT_EQ(host->popupController->contentSize(), QSizeF(600, 450));
        }

        type(fieldOf(form, "server"), QStringLiteral("db2"));
        const QPointer<ConnectionForm> guard(form);
        const int loads = data->loads;
        tap(form, "save");
        ASSERT_EQ(form->saved.size(), 1);
        // The domain was never set and is left out; the kind's row has no value either.
        EXPECT_EQ(form->saved.first(), (QVariantMap{{"name", "Sales"}, {"server", "db2"}}));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        // Saved and committed: leaving the form rolled nothing back.
        EXPECT_EQ(record->server(), QStringLiteral("db2"));
        EXPECT_EQ(navigation()->topViewController(), host);
        EXPECT_EQ(host->popupController, nullptr);
        // The screen was marked for refresh and reloaded its rows.
        EXPECT_GT(data->loads, loads);
        EXPECT_TRUE(alerts.isEmpty());
    }
}

// A failed check of the required texts tells the person once and keeps the form open with its values.
TEST_F(FormLifecycleTest, aFailedCheckShowsOneMessageAndKeepsTheForm) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        alerts.clear();
        const ServerPtr record = savedServer(QString(), QString());
        ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()));
        ASSERT_NE(form, nullptr);
        // Typed and erased: the key comes with the empty text; the server was never set.
        type(fieldOf(form, "name"), QStringLiteral("x"));
        type(fieldOf(form, "name"), QString());
        const int loads = data->loads;
        tap(form, "save");
        ASSERT_EQ(form->saved.size(), 1);
        EXPECT_EQ(form->saved.first(), (QVariantMap{{"name", ""}}));
        EXPECT_EQ(alerts, (QStringList{"Please enter valid data."}));
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->view()->isVisible());
        EXPECT_EQ(data->loads, loads);
    }
}

// A form that hands its record to the data controller stays open until the controller answers.
TEST_F(FormLifecycleTest, aRecordSavedByTheDataControllerClosesTheFormWhenItAnswers) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        data->answer = false;
        const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
        auto* form = openForm<RemoteConnectionForm>(QVariant::fromValue<QObject*>(record.get()), 2,
                                                    QStringLiteral("Remote"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Remote"));
        const QPointer<RemoteConnectionForm> guard(form);
        tap(form, "save");
        ASSERT_EQ(data->savedRows.size(), 1);
        EXPECT_EQ(data->savedRows.first().toMap(), (QVariantMap{{"name", "Sales"}, {"server", "db1"}}));
        QCoreApplication::processEvents();
        EXPECT_FALSE(guard.isNull());

        data->answer = true;
        const int loads = data->loads;
        tap(form, "save");
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_GT(data->loads, loads);
    }
}

// An add or edit left without saving leaves no trace in the store: Back on a phone, Close on a tablet.
// A form opened by another button keeps what was changed.
TEST_F(FormLifecycleTest, leavingAnAddOrEditUnsavedRollsTheStoreBack) {
    struct Case {
        quint64 button;
        qint64 serversLeft;
    };
    for (const Idiom& idiom : kIdioms) {
        for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{4, 1}}) {
            SCOPED_TRACE(std::string(idiom.name) + " button " + std::to_string(c.button));
            openWindow(idiom.size, idiom.idiom);
            StoreStack::shared().resetForTesting(storeFolder.path());
            ConnectionForm* form = openForm(QVariant(), c.button);
            ASSERT_NE(form, nullptr);
            // What the add or edit changed in the store while the form was open.
            Server::Add()->setName(QStringLiteral("unsaved"));
            const QPointer<ConnectionForm> guard(form);
            if (idiom.idiom == Device::Idiom::Phone) {
                ASSERT_TRUE(navigation()->popViewControllerAnimated(true));
            } else {
                ASSERT_NE(host->popupController->closeButton(), nullptr);
                QTest::mouseClick(host->popupController->closeButton(), Qt::LeftButton);
            }
            QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
            EXPECT_EQ(Server::Count(), c.serversLeft);
            StoreStack::shared().rollbackContext();
        }
    }
}

// A form that continues adding stays open after a save and takes a new row from the data controller.
TEST_F(FormLifecycleTest, continuingAddLoadsAFreshRow) {
    openWindow(kPhone, Device::Idiom::Phone);
    ConnectionForm::stayForNextRow = true;
    const ServerPtr first = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
    const ServerPtr next = savedServer(QStringLiteral("Next"), QStringLiteral("db9"));
    data->nextRow = next.get();
    ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(first.get()), 1);
    ASSERT_NE(form, nullptr);
    tap(form, "save");
    EXPECT_EQ(data->newRows, 1);
    EXPECT_EQ(navigation()->topViewController(), form);
    EXPECT_EQ(form->currentRow().value<QObject*>(), next.get());
    EXPECT_EQ(fieldOf(form, "name")->text(), QStringLiteral("Next"));
}

TEST_F(FormLifecycleTest, answersItsPrefixAndPopupHeights) {
    openWindow(kPad, Device::Idiom::Pad);
    ConnectionForm* form = openForm(QVariant(), 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getAddEditPrefix(), QStringLiteral("Add"));
    data->lastClickedButton = 2;
    EXPECT_EQ(form->getAddEditPrefix(), QStringLiteral("Edit"));
    data->lastClickedButton = 7;
    EXPECT_EQ(form->getAddEditPrefix(), QString());
    form->SetParentDirty();
    EXPECT_TRUE(hostRefresh());
    hostRefresh() = false;

    // Landscape tablet first, then a portrait one.
    EXPECT_EQ(QuickDetailViewController::calculateHeight(5), 400);
    EXPECT_EQ(QuickDetailViewController::calculateHeight(12), 480);
    EXPECT_EQ(QuickDetailViewController::calculateActualHeight(12), 675);
    Device::setOverrideForTesting(QSizeF(768, 1024), Device::Idiom::Pad);
    EXPECT_EQ(QuickDetailViewController::calculateHeight(12), 650);
    EXPECT_EQ(QuickDetailViewController::calculateActualHeight(20), 900);
}

} // namespace
